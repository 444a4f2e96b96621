// The file service's dialogs at both screens, and the frame's download and
// upload commands opening them.
#include <gtest/gtest.h>

#include "support/SharingFixture.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "datalink/DeviceNetNtripSetDlg.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

using namespace sharingtest;

namespace {

// Each parameter is a screen width and height. SetUp brings the app up at that size, and TearDown
// goes back to 480x640, so tests that run later start on the large screen. Screen() returns only
// the width, which keeps fixture and screenshot names apart for each size.
class NetFileScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Screen() const { return std::to_string(GetParam().first); }
};

// Checks are made inside each RunModal callback while the dialog is up. The callback ends the
// dialog with a click, and values needed afterwards are copied out first.
TEST_P(NetFileScreens, DownloadUploadAndAccountDialogs) {
  SharingFixture f("Sharing_Screens" + Screen());
  // The account starts as port 8081, user "surveyor", password "secret". The account dialog
  // changes only the port and the user, so the password is the one value expected to come through
  // unchanged.
  f.UseService(8081, "surveyor", "secret");
  CDeviceNetFileDownloadDlg download(f.context, nullptr);
  // Filled inside the callback and compared only after RunModal returns, so it holds the state
  // seen while the dialog was open.
  std::vector<bool> enabled;
  uitest::RunModal(download, [&] {
    EXPECT_EQ(CString(u"更新文件列表"), uitest::ComboText(&download, 1023));
    enabled = {download.GetDlgItem(1006)->IsWindowEnabled() != FALSE,
               download.GetDlgItem(1210)->IsWindowEnabled() != FALSE};
    uitest::SaveScreenshot(&download, "netfile_download_30387_" + Screen());
    uitest::Click(&download, IDCANCEL);
  });
  // The extra parentheses stop the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<bool>{true, false}), enabled) << "not connected: list yes, download no";

  CDeviceNetFileUploadDlg upload(f.context, nullptr);
  uitest::RunModal(upload, [&] {
    EXPECT_FALSE(upload.GetDlgItem(1023)->IsWindowVisible());
    uitest::SaveScreenshot(&upload, "netfile_upload_30388_" + Screen());
    uitest::Click(&upload, IDCANCEL);
  });

  // The account: shown, edited and saved with the store.
  CDeviceNetNtripSetDlg account(f.context, nullptr);
  // An ASSERT, so the stored-account checks below run only when the dialog ended with IDOK.
  ASSERT_EQ(IDOK, uitest::RunModal(account, [&] {
              EXPECT_EQ(CString(u"127.0.0.1"), [&] {
                CString s;
                account.GetDlgItemText(1019, s);
                return s;
              }());
              uitest::SaveScreenshot(&account, "netfile_account_30389_" + Screen());
              // The text has a trailing non-digit, and the test expects the stored port to be
              // 9090, its numeric prefix.
              account.SetDlgItemText(1074, u"9090x");
              account.SetDlgItemText(1026, u"新用户");
              uitest::Click(&account, IDOK);
            }));
  // Reads the account back from the fixture's config in memory. A fresh CGPSConfig then reads
  // GPS.cfg from the project's config folder, which shows that the port also reached the file.
  const NtripParameter saved = f.config.GetNetAppNtrip();
  EXPECT_EQ(9090, saved.TCPPar.Port);
  EXPECT_EQ(CString(u"新用户"), saved.AccountPar.User);
  EXPECT_EQ(CString(u"secret"), saved.AccountPar.Password);
  CGPSConfig onDisk;
  ASSERT_TRUE(onDisk.Read(f.project.GetConfigPath() + u"GPS.cfg"));
  EXPECT_EQ(9090, onDisk.GetNetAppNtrip().TCPPar.Port);
}

// Runs the suite at 480x640 and 240x320. The name generator turns each pair into an instance name
// such as "480x640".
INSTANTIATE_TEST_SUITE_P(Screens, NetFileScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// Re-exports OnFrameCommand as public so the test can call it directly.
class CommandFrame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
};

TEST(NetFileFrameCommands, DownloadAndUploadCommandsOpenTheDialogsForAllFiles) {
  uitest::EnsureApp();
  setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  CommandFrame frame;
  std::vector<int> types;
  // The first command is expected to open the download dialog and the other two the upload dialog.
  // OnNextDialog arms a handler for the next dialog of that type, which records its file type and
  // cancels it.
  for (UINT command : {33032u, 33058u, 33029u}) {
    bool opened = false;
    if (command == 33032u)
      uitest::OnNextDialog<CDeviceNetFileDownloadDlg>([&](CDeviceNetFileDownloadDlg& dlg) {
        opened = true;
        types.push_back(dlg.m_nFileType);
        uitest::Click(&dlg, IDCANCEL);
      });
    else
      uitest::OnNextDialog<CDeviceNetFileUploadDlg>([&](CDeviceNetFileUploadDlg& dlg) {
        opened = true;
        types.push_back(dlg.m_nFileType);
        uitest::Click(&dlg, IDCANCEL);
      });
    EXPECT_TRUE(frame.OnFrameCommand(command)) << command;
    EXPECT_TRUE(opened) << command;
  }
  // Each of the three dialogs opened by these commands is expected to carry file type -1.
  EXPECT_EQ((std::vector<int>{-1, -1, -1}), types);
  unsetenv("SUITE_DEFAULT_ROUTE");
}

}  // namespace

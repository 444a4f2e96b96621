/*
 * Sets up, for one sharing test, a project P1 in its own device-root folder, with a config, a
 * socket client and a share context that points at them. The statics drive a running dialog by
 * pumping its loop until a condition holds. WaitForNetwork waits until the connection is up;
 * GetDownloadList and Download wait until the status list's last line ends the step. The fixture
 * must outlive the dialogs, since context holds the addresses of its members.
 */
#include "support/SharingFixture.h"

#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "platform/DevicePath.h"
#include "support/UiHarness.h"

namespace sharingtest {

namespace fs = std::filesystem;

SharingFixture::SharingFixture(const std::string& name) : folder(name) {
  uitest::EnsureApp();
  setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  // The folder is emptied first, so files left by an earlier run cannot change the result.
  fs::remove_all(uitest::DeviceRoot() / folder);
  fs::create_directories(uitest::DeviceRoot() / folder / "Projects");
  fs::create_directories(uitest::DeviceRoot() / folder / "Program");
  ProjectInfo info;
  info.Name = u"P1";
  const CString root = CString(u"\\") + CString::FromUtf8(folder) + u"\\Projects";
  EXPECT_TRUE(project.Create(root, info));
  config.SetFolder(project.GetConfigPath());
  config.SetDefaultFolder(CString(u"\\") + CString::FromUtf8(folder) + u"\\Program");
  context.config = &config;
  context.project = &project;
  context.socketClient = &client;
  context.programFolder = CString(u"\\") + CString::FromUtf8(folder) + u"\\Program";
}

SharingFixture::~SharingFixture() {
  // The connection is closed and the variable set in the constructor is removed, so later tests do
  // not see it.
  client.CloseConnection();
  unsetenv("SUITE_DEFAULT_ROUTE");
}

void SharingFixture::UseService(int port, const char* user, const char* password) {
  // Only the stored account's host, port, user and password change; its other settings are kept.
  NtripParameter account = config.GetNetAppNtrip();
  account.TCPPar.Address = u"127.0.0.1";
  account.TCPPar.Port = port;
  account.AccountPar.User = CString::FromUtf8(user);
  account.AccountPar.Password = CString::FromUtf8(password);
  config.SetNetAppNtrip(account);
}

// Device paths written with backslashes are mapped onto the host's file system, so tests can check
// the files directly.
fs::path SharingFixture::ShareHost() const { return platform::MapDevicePath(project.GetSharePath().str()); }
fs::path SharingFixture::ProgramHost() const { return platform::MapDevicePath(context.programFolder.str()); }

std::vector<std::string> LogLines(const CDeviceNetFileDlg& dlg) {
  std::vector<std::string> lines;
  auto& list = const_cast<CListBox&>(dlg.m_listLog);
  for (int i = 0; i < list.GetCount(); ++i) {
    CString s;
    list.GetText(i, s);
    lines.push_back(s.ToUtf8());
  }
  return lines;
}

std::string SharingFixture::Log(const CDeviceNetFileDlg& dlg) const {
  std::string all;
  for (const std::string& l : LogLines(dlg)) all += l + "\n";
  return all;
}

bool SharingFixture::WaitForNetwork(CDeviceNetFileDlg& dlg) {
  return uitest::PumpUntil([&] { return dlg.m_Connection.GetLastStatus() == CONNMGR_STATUS_CONNECTED; }, 10000);
}

bool SharingFixture::GetDownloadList(CDeviceNetFileDownloadDlg& dlg) {
  if (!WaitForNetwork(dlg)) return false;
  uitest::Click(&dlg, 1006);
  return uitest::PumpUntil(
      [&] {
        const auto lines = LogLines(dlg);
        // The success text and each failure text all end the wait, so true means only that the
        // step finished; callers read the last line to tell which way it went.
        return !lines.empty() && (lines.back() == "文件列表获取完毕!" || lines.back() == "用户名或密码错误！" ||
                                  lines.back() == "下载失败!" || lines.back() == "连接失败!");
      },
      10000);
}

bool SharingFixture::Download(CDeviceNetFileDownloadDlg& dlg, const CString& name) {
  // Passing -1 searches the combo's whole list from its start.
  const int index = dlg.m_comboFile.FindStringExact(-1, name);
  if (index <= 0) return false;
  uitest::ChooseCombo(&dlg, 1023, index);
  // A fresh status list, so that the end of this transfer shows.
  dlg.m_listLog.ResetContent();
  uitest::Click(&dlg, 1210);
  return uitest::PumpUntil(
      [&] {
        const auto lines = LogLines(dlg);
        return !lines.empty() && (lines.back() == "下载完成" || lines.back() == "下载失败!");
      },
      // A deadline, not a pace: the 3 MiB file's thousands of blocks take
      // over 30 s when every core is busy.
      120000);
}

void TickBox(CWnd& dialog, int id) {
  auto* box = static_cast<CButton*>(dialog.GetDlgItem(id));
  // The tick is turned over before the click, so the parent's handler reads the new state.
  box->SetCheck(box->GetCheck() ? 0 : 1);
  uitest::Click(&dialog, id);
}

}  // namespace sharingtest

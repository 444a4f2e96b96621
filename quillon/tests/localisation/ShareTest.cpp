// The localisation screen's shared import (download list of control files)
// and its sharing (upload of the pair file under a typed name), driven from
// the screen's pop-up menus against the loopback file service, both ways
// with the files compared byte for byte.
#include <cstdlib>

#include "LocalisationFixture.h"
#include "coordsys/ConvertControlLibraryDlg.h"
#include "datalink/DeviceNetDataShareDlg.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/Project.h"
#include "res/LocalisationDialogs.h"
#include "support/FileService.h"
#include "support/SharingFixture.h"
#include "support/UiHarness.h"

using namespace sharingtest;

namespace {

using platform::testing::MessageBoxRecorder;

// Two pairs as the program writes them: Chinese names in GBK, CR LF.
std::string Lines(const std::vector<const char16_t*>& names) {
  std::string bytes;
  for (const char16_t* name : names)
    bytes += (CString(name) +
              u",4000000.0000,500000.0000,50.0000,36.0800000000,117.0000000000,55.0000,0.0000,"
              u"0.0000,Y,Y,\r\n")
                 .ToAnsi();
  return bytes;
}

class Share : public loctest::LocalisationFrame {
 protected:
  Share() : LocalisationFrame("loc_share") {}
  void SetUp() override {
    LocalisationFrame::SetUp();
    ASSERT_TRUE(service_.Ready());
    // The frame's receiver store holds the file service's account; the
    // network is the machine's own route.
    setenv("SUITE_DEFAULT_ROUTE", "1", 1);
    frame_.m_GPSConfig.SetFolder(frame_.m_Project.GetConfigPath());
    NtripParameter account = frame_.m_GPSConfig.GetNetAppNtrip();
    account.TCPPar.Address = u"127.0.0.1";
    account.TCPPar.Port = service_.Port();
    account.AccountPar.User = u"user";
    account.AccountPar.Password = u"pass";
    frame_.m_GPSConfig.SetNetAppNtrip(account);
  }
  void TearDown() override {
    frame_.m_SocketClientFile.CloseConnection();
    platform::SetPopupMenuRunner(nullptr);
    unsetenv("SUITE_DEFAULT_ROUTE");
  }
  // The screen's menu command chosen from the button's pop-up menu.
  static void ChooseFromMenu(CConvertControlLibraryDlg& dlg, int button, UINT command) {
    platform::SetPopupMenuRunner([command](CMenu&, POINT, UINT, CWnd*) -> UINT { return command; });
    uitest::Click(&dlg, button);
  }

  FileService service_;
};

TEST_F(Share, AControlFileOnTheServiceIsDownloadedWholeAndAppended) {
  const std::string stored = Lines({u"甲"});
  loctest::WriteBytes(Config("ConvertPoint.CP"), stored);
  const std::string shared = Lines({u"控制点一", u"B2"});
  service_.Put("站点.COT", shared);
  service_.Put("other.txt", "not listed");
  std::vector<std::string> listed;
  bool downloaded = false;
  CString localFile;
  uitest::OnNextDialog<CDeviceNetFileDownloadDlg>([&](CDeviceNetFileDownloadDlg& down) {
    EXPECT_EQ(down.m_nFileType, 0);
    EXPECT_TRUE(SharingFixture::GetDownloadList(down)) << LogLines(down).back();
    for (int i = 0; i < down.m_comboFile.GetCount(); ++i) {
      CString name;
      down.m_comboFile.GetLBText(i, name);
      listed.push_back(name.ToUtf8());
    }
    downloaded = SharingFixture::Download(down, u"站点.COT") && LogLines(down).back() == "下载完成";
    localFile = down.m_strLocalFile;
    uitest::Click(&down, IDCANCEL);
  });
  CConvertControlLibraryDlg dlg;
  std::vector<CString> names;
  uitest::RunModal(dlg, [&] {
    ChooseFromMenu(dlg, 1063, ID_CONVERT_IMPORT_SHARE);
    uitest::PumpUntil([&] { return dlg.m_List.GetItemCount() == 3; }, 30000);
    for (int row = 0; row < dlg.m_List.GetItemCount(); ++row) names.push_back(dlg.m_List.GetItemText(row, 1));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"更新文件列表", "站点.COT"}));
  EXPECT_TRUE(downloaded);
  EXPECT_EQ(localFile, frame_.m_Project.GetSharePath() + u"站点.COT");
  EXPECT_EQ(ReadBytes(platform::MapDevicePath(localFile.str())), shared);
  EXPECT_EQ(names, (std::vector<CString>{u"甲", u"控制点一", u"B2"}));
  // The pair file is the old lines and the shared ones, byte for byte.
  EXPECT_EQ(loctest::ReadBytes(Config("ConvertPoint.CP")), stored + shared);
}

TEST_F(Share, ThePairFileIsUploadedUnderTheTypedNameByteForByte) {
  const std::string stored = Lines({u"控制点一", u"P2"});
  loctest::WriteBytes(Config("ConvertPoint.CP"), stored);
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);  // the second upload replaces the first
  std::vector<std::string> ends;
  std::vector<CString> typedDefaults;
  auto upload = [&] {
    uitest::OnNextDialog<CDeviceNetFileUploadDlg>([&](CDeviceNetFileUploadDlg& up) {
      EXPECT_EQ(up.m_nFileType, 1);
      ASSERT_TRUE(SharingFixture::WaitForNetwork(up));
      uitest::OnNextDialog<CDeviceNetDataShareDlg>([&](CDeviceNetDataShareDlg& name) {
        EXPECT_EQ(name.m_nShareKind, 1);
        CString proposed;
        name.GetDlgItemText(1337, proposed);
        typedDefaults.push_back(proposed);
        name.SetDlgItemText(1337, u"工地控制");
        uitest::Click(&name, IDOK);
      });
      up.m_listLog.ResetContent();
      uitest::Click(&up, 1209);
      EXPECT_TRUE(uitest::PumpUntil([&] { return !up.m_bUploadPending && up.State() != 4; }, 30000));
      const auto log = LogLines(up);
      ends.push_back(log.empty() ? "" : log.back());
      uitest::Click(&up, IDCANCEL);
    });
  };
  CConvertControlLibraryDlg dlg;
  uitest::RunModal(dlg, [&] {
    upload();
    ChooseFromMenu(dlg, 1024, ID_CONVERT_EXPORT_SHARE);
    uitest::PumpUntil([&] { return ends.size() == 1; }, 30000);
    // A pair deleted in between: the second upload carries the change.
    dlg.m_List.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    uitest::Click(&dlg, 1045);
    upload();
    ChooseFromMenu(dlg, 1024, ID_CONVERT_EXPORT_SHARE);
    uitest::PumpUntil([&] { return ends.size() == 2; }, 30000);
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(ends, (std::vector<std::string>{"上传完成!", "上传完成!"}));
  ASSERT_EQ(typedDefaults.size(), 2u);
  EXPECT_TRUE(typedDefaults[0].Right(5) == CString(u"_转换参数")) << typedDefaults[0].ToUtf8();
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"上传文件重名，是否覆盖同名文件?"));
  // What the service holds is the pair file as saved before the upload.
  const std::string now = loctest::ReadBytes(Config("ConvertPoint.CP"));
  EXPECT_EQ(now, Lines({u"控制点一"}));
  EXPECT_EQ(ReadBytes(service_.Root() / "工地控制.CP"), now);
  EXPECT_EQ(Sha256(service_.Root() / "工地控制.CP"), Sha256(Config("ConvertPoint.CP")));
}

}  // namespace

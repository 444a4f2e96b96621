// The upload dialog against the loopback file service: files of every block
// boundary stored equal, the frames of a 1,500-byte file, an empty file
// refused, the same-name question, a refused upload and a lost
// acknowledgement, and a parameter share file sent under its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/FileService.h"
#include "support/SharingFixture.h"
#include "cartwell/CoordinateSystem.h"
#include "common/SelectFileDlg.h"
#include "datalink/DeviceNetDataShareDlg.h"
#include "datalink/DeviceNetFileUploadDlg.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/UiHarness.h"

using namespace sharingtest;

namespace {

namespace fs = std::filesystem;

// Written in binary mode, so bytes land unchanged. An empty string leaves an empty file.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

// Starts an upload and answers the chooser with the file; waits until the
// upload ends one way or the other (or stalls for lack of an acknowledgement).
bool Upload(CDeviceNetFileUploadDlg& dlg, const CString& devicePath, FileService& service,
            const std::string& waitFor = "") {
  // Returns false without clicking anything when the network never becomes ready.
  if (!SharingFixture::WaitForNetwork(dlg)) return false;
  // The chooser handler is registered before the click so it is in place when the upload opens
  // CSelectFileDlg. It selects devicePath and confirms.
  uitest::OnNextDialog<CSelectFileDlg>([devicePath](CSelectFileDlg& chooser) {
    EXPECT_TRUE(chooser.m_tree.SelectPath(devicePath)) << devicePath;
    uitest::Click(&chooser, IDOK);
  });
  // The log is cleared so that LogLines(dlg).back() reflects only this upload.
  dlg.m_listLog.ResetContent();
  uitest::Click(&dlg, 1209);
  // Pending from the tap until the upload ended, was refused or never began.
  return uitest::PumpUntil(
      [&] { return waitFor.empty() ? !dlg.m_bUploadPending && dlg.State() != 4 : service.Logged(waitFor); }, 30000);
}

TEST(NetFileUpload, FilesOfEveryBlockBoundaryAreStoredEqual) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_Upload");
  f.UseService(service.Port());
  struct Case {
    std::string name;
    size_t size;
  };
  const std::vector<Case> cases = {{"u1.txt", 1},       {"u1023.txt", 1023}, {"u1024.txt", 1024},
                                   {"u1025.txt", 1025}, {"u1500.txt", 1500}, {"big.bin", 3 * 1024 * 1024},
                                   {"参数.txt", 3000}};
  // Each file's pattern is seeded with 40 plus its index, so every file's bytes differ.
  for (size_t i = 0; i < cases.size(); ++i) WriteFile(f.ShareHost() / cases[i].name, PatternBytes(cases[i].size, 40 + i));
  CDeviceNetFileUploadDlg dlg(f.context, nullptr);
  uitest::RunModal(dlg, [&] {
    for (const Case& c : cases) {
      ASSERT_TRUE(Upload(dlg, f.project.GetSharePath() + CString::FromUtf8(c.name), service)) << c.name << "\n"
                                                                                            << f.Log(dlg);
      EXPECT_EQ("上传完成!", LogLines(dlg).back()) << c.name;
      EXPECT_EQ(Sha256(f.ShareHost() / c.name), Sha256(service.Root() / c.name)) << c.name;
    }
    uitest::Click(&dlg, IDCANCEL);
  });
  // 1,500 bytes: two frames of 1,042 and 494 bytes, each with the total 2.
  const std::string log = service.Log();
  // For 1,500 bytes the blocks are 1024 and 476, and the frames are 1042 and 494, so each frame
  // adds 18 bytes. A 1024-byte file is one 1042 frame. A 1025-byte file ends with a 1-byte block
  // in a 19-byte frame.
  EXPECT_NE(std::string::npos, log.find("got block 1/2 frame 1042 u1500.txt")) << log;
  EXPECT_NE(std::string::npos, log.find("got block 2/2 frame 494 u1500.txt")) << log;
  EXPECT_NE(std::string::npos, log.find("got block 1/1 frame 1042 u1024.txt"));
  EXPECT_NE(std::string::npos, log.find("got block 2/2 frame 19 u1025.txt"));
}

TEST(NetFileUpload, AnEmptyFileIsRefusedWithAMessage) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_UploadEmpty");
  f.UseService(service.Port());
  WriteFile(f.ShareHost() / "empty.txt", "");
  platform::testing::MessageBoxRecorder boxes;
  CDeviceNetFileUploadDlg dlg(f.context, nullptr);
  uitest::RunModal(dlg, [&] {
    EXPECT_TRUE(Upload(dlg, f.project.GetSharePath() + u"empty.txt", service));
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"文件为空，不能上传！"), boxes.Texts()[0]);
  // The refusal happens before any UPLOAD.FILE request, and the service stores nothing.
  EXPECT_EQ(std::string::npos, service.Log().find("UPLOAD.FILE"));
  EXPECT_FALSE(fs::exists(service.Root() / "empty.txt"));
}

TEST(NetFileUpload, AStoredNameIsReplacedOnlyWhenTheUserSaysYes) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  service.Put("same.txt", "stored");
  SharingFixture f("Sharing_UploadSame");
  f.UseService(service.Port());
  WriteFile(f.ShareHost() / "same.txt", "new bytes");
  platform::testing::MessageBoxRecorder boxes;
  // Answers are used in the order queued: the first question gets No and the second gets Yes.
  boxes.Answer(IDNO);
  boxes.Answer(IDYES);
  CDeviceNetFileUploadDlg dlg(f.context, nullptr);
  uitest::RunModal(dlg, [&] {
    EXPECT_TRUE(Upload(dlg, f.project.GetSharePath() + u"same.txt", service));
    // After No, the stored copy keeps its old bytes.
    EXPECT_EQ("stored", ReadBytes(service.Root() / "same.txt"));
    EXPECT_TRUE(Upload(dlg, f.project.GetSharePath() + u"same.txt", service));
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(2u, boxes.Shown().size());
  EXPECT_EQ(CString(u"上传文件重名，是否覆盖同名文件?"), boxes.Shown()[0].text);
  EXPECT_EQ(CString(u"警告"), boxes.Shown()[0].caption);
  EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes.Shown()[0].type);
  EXPECT_EQ("new bytes", ReadBytes(service.Root() / "same.txt"));
}

TEST(NetFileUpload, ARefusedUploadEndsWithAFailureAndAnotherGoesThrough) {
  // Only the first upload is refused. The second upload of the same file must then complete and
  // match.
  FileService service({"error-up"});
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_UploadRefused");
  f.UseService(service.Port());
  WriteFile(f.ShareHost() / "a.txt", PatternBytes(2000, 3));
  CDeviceNetFileUploadDlg dlg(f.context, nullptr);
  uitest::RunModal(dlg, [&] {
    ASSERT_TRUE(Upload(dlg, f.project.GetSharePath() + u"a.txt", service));
    EXPECT_EQ("上传失败!", LogLines(dlg).back());
    EXPECT_EQ(-1, dlg.State());
    ASSERT_TRUE(Upload(dlg, f.project.GetSharePath() + u"a.txt", service));
    EXPECT_EQ("上传完成!", LogLines(dlg).back());
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(Sha256(f.ShareHost() / "a.txt"), Sha256(service.Root() / "a.txt"));
}

TEST(NetFileUpload, ALostAcknowledgementLeavesTheTransferWaitingAndClosingEndsIt) {
  FileService service({"lose-ack"});
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_UploadLostAck");
  f.UseService(service.Port());
  // With the acknowledgement lost, the dialog stays in state 4 with two blocks sent. Cancelling
  // ends the transfer, and the service never stores the file.
  WriteFile(f.ShareHost() / "b.txt", PatternBytes(5000, 9));
  CDeviceNetFileUploadDlg dlg(f.context, nullptr);
  uitest::RunModal(dlg, [&] {
    ASSERT_TRUE(Upload(dlg, f.project.GetSharePath() + u"b.txt", service, "ack lost"));
    EXPECT_EQ(4, dlg.State());
    EXPECT_EQ(2, dlg.Session().m_nSentBlock);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_FALSE(fs::exists(service.Root() / "b.txt"));
}

TEST(NetFileUpload, AParameterShareFileGoesUnderItsOwnName) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_UploadKinds");
  f.UseService(service.Port());
  platform::testing::MessageBoxRecorder boxes;
  CCoordinateSystem cs;
  // The context is given a coordinate system for the share dialog to work with.
  f.context.coordinateSystem = &cs;
  for (int kind : {3}) {
    CDeviceNetFileUploadDlg dlg(f.context, nullptr);
    dlg.m_nFileType = kind;
    uitest::RunModal(dlg, [&] {
      ASSERT_TRUE(SharingFixture::WaitForNetwork(dlg));
      uitest::OnNextDialog<CDeviceNetDataShareDlg>([kind](CDeviceNetDataShareDlg& share) {
        // Box 1042 is ticked only for kind 3, and the name entered is stored with a ".par"
        // extension.
        if (kind == 3) TickBox(share, 1042);
        share.GetDlgItem(1337)->SetWindowText(kind == 3 ? u"参数一" : u"points");
        uitest::Click(&share, IDOK);
      });
      uitest::Click(&dlg, 1209);
      EXPECT_TRUE(uitest::PumpUntil([&] { return !LogLines(dlg).empty() && LogLines(dlg).back() == "上传完成!"; },
                                    20000))
          << f.Log(dlg);
      uitest::Click(&dlg, IDCANCEL);
    });
  }
  EXPECT_EQ(Sha256(f.ShareHost() / "参数一.par"), Sha256(service.Root() / "参数一.par"));
}

}  // namespace

namespace {

TEST(NetFileUpload, AControlPointListGoesUnderTheSharedNameOnceAndNotAgain) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_UploadCP");
  f.UseService(service.Port());
  // The control point file is written at the host path mapped from the project folder.
  WriteFile(platform::MapDevicePath((f.project.GetProjectPath() + u"ConvertPoint.CP").str()), "P1,1,2,3,30.3,114.15,10,0,0,Y,Y,\r\n");
  CDeviceNetFileUploadDlg dlg(f.context, nullptr);
  // With type 1 and a source file set, the share dialog opens with kind 1, and the typed name is
  // stored as "转换.CP".
  dlg.m_nFileType = 1;
  dlg.m_strSourceFile = f.project.GetProjectPath() + u"ConvertPoint.CP";
  int shareDialogs = 0;
  uitest::RunModal(dlg, [&] {
    ASSERT_TRUE(SharingFixture::WaitForNetwork(dlg));
    // Two rounds, each answering a share dialog and waiting for the upload to settle.
    for (int round = 0; round < 2; ++round) {
      uitest::OnNextDialog<CDeviceNetDataShareDlg>([&](CDeviceNetDataShareDlg& share) {
        ++shareDialogs;
        EXPECT_EQ(1, share.m_nShareKind);
        share.SetDlgItemText(1337, u"转换");
        uitest::Click(&share, IDOK);
      });
      uitest::Click(&dlg, 1209);
      EXPECT_TRUE(uitest::PumpUntil([&] { return !dlg.m_bUploadPending && dlg.State() != 4; }, 20000));
    }
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(2, shareDialogs) << service.Log();
  EXPECT_EQ(Sha256(platform::MapDevicePath((f.project.GetProjectPath() + u"ConvertPoint.CP").str())), Sha256(service.Root() / "转换.CP"))
      << service.Log();
  // The second round had no file left to send.
  const std::string log = service.Log();
  // The first and last occurrences coincide, so the upload request appears at most once. Together
  // with the stored file, this means the second round sent nothing.
  EXPECT_EQ(log.find("UPLOAD.FILE"), log.rfind("UPLOAD.FILE")) << log;
}

}  // namespace

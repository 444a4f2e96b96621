// The download dialog against the loopback file service, driven as a user
// does: files of every block boundary arrive equal, the type filters, the
// connection kept between dialogs, and under every scripted fault nothing
// lands outside the Share folder and an existing file keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "support/FileService.h"
#include "support/SharingFixture.h"
#include "datalink/DeviceNetFileDownloadDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "support/UiHarness.h"

using namespace sharingtest;

namespace {

namespace fs = std::filesystem;

// Gathers every entry below root, files and folders alike, as paths relative to root. Two
// snapshots then compare by name only, wherever root lies.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out.insert(fs::relative(e.path(), root).string());
  return out;
}

// Reads the file combo in display order, including its first entry.
std::vector<std::string> ComboNames(CDeviceNetFileDownloadDlg& dlg) {
  std::vector<std::string> names;
  for (int i = 0; i < dlg.m_comboFile.GetCount(); ++i) {
    CString s;
    dlg.m_comboFile.GetLBText(i, s);
    names.push_back(s.ToUtf8());
  }
  return names;
}

TEST(NetFileDownload, FilesOfEveryBlockBoundaryArriveEqualOneAfterAnotherInOneDialog) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_Download");
  f.UseService(service.Port());
  struct Case {
    std::string name;
    size_t size;
  };
  // The sizes sit on either side of 1024 bytes, with one multi-megabyte file and one non-ASCII
  // name.
  const std::vector<Case> cases = {{"one.CP", 1},        {"k1023.CP", 1023},     {"k1024.CP", 1024},
                                   {"k1025.CP", 1025},   {"k1500.CP", 1500},     {"big.CP", 3 * 1024 * 1024},
                                   {"控制点.CP", 2100}};
  // Each file's pattern is seeded with its index plus one, so no two files share bytes and a
  // mixed-up file fails its hash.
  for (size_t i = 0; i < cases.size(); ++i) service.Put(cases[i].name, PatternBytes(cases[i].size, i + 1));

  CDeviceNetFileDownloadDlg dlg(f.context, nullptr);
  std::vector<std::string> names;
  // All downloads run one after another in the same dialog, so whatever one transfer leaves behind
  // must not disturb the next. State() must be back at -1 after each one.
  uitest::RunModal(dlg, [&] {
    ASSERT_TRUE(SharingFixture::GetDownloadList(dlg)) << f.Log(dlg);
    names = ComboNames(dlg);
    for (const Case& c : cases) {
      ASSERT_TRUE(SharingFixture::Download(dlg, CString::FromUtf8(c.name))) << c.name << "\n" << f.Log(dlg);
      EXPECT_EQ(Sha256(service.Root() / c.name), Sha256(f.ShareHost() / c.name)) << c.name;
      EXPECT_EQ(f.project.GetSharePath() + CString::FromUtf8(c.name), dlg.m_strLocalFile) << c.name;
      EXPECT_EQ(-1, dlg.State());
    }
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_FALSE(names.empty());
  EXPECT_EQ("更新文件列表", names.front());
  // The combo holds the refresh entry and then one entry per stored file, so 7 files give 8
  // entries.
  EXPECT_EQ(cases.size() + 1, names.size());
  // Every download began again at block 1, and the first entry was never asked for.
  EXPECT_EQ(std::string::npos, service.Log().find("更新文件列表"));
  EXPECT_EQ(0, dlg.Session().GetCounters().repeatedBlocks);
  // Only the downloaded files are left in the Share folder: no temporary one.
  std::set<std::string> expected;
  for (const Case& c : cases) expected.insert(c.name);
  // Comparing name sets shows that no temporary or extra file remains beside the downloads.
  EXPECT_EQ(expected, FilesBelow(f.ShareHost()));
}

TEST(NetFileDownload, TheFirstEntryIsNeverRequested) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  service.Put("a.CP", "x");
  SharingFixture f("Sharing_FirstEntry");
  f.UseService(service.Port());
  platform::testing::MessageBoxRecorder boxes;
  CDeviceNetFileDownloadDlg dlg(f.context, nullptr);
  uitest::RunModal(dlg, [&] {
    ASSERT_TRUE(SharingFixture::GetDownloadList(dlg));
    // Index 0 is the refresh entry. Choosing it and clicking 1210 must raise exactly one message
    // box and send no DOWNLOAD.FILE request.
    uitest::ChooseCombo(&dlg, 1023, 0);
    uitest::Click(&dlg, 1210);
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(1u, boxes.Texts().size());
  EXPECT_EQ(CString(u"未选择要下载的文件！"), boxes.Texts()[0]);
  EXPECT_EQ(std::string::npos, service.Log().find("DOWNLOAD.FILE"));
}

TEST(NetFileDownload, TypeFiltersTakeTheLastThreeLettersInAnyCaseAndALaterDialogSkipsTheLogin) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  // Mixed-case extensions, one unrelated extension and "gcp" with no dot.
  for (const char* n : {"a.cp", "B.Cot", "c.Par", "d.pNt", "e.SeT", "f.txt", "gcp"}) service.Put(n, "data");
  SharingFixture f("Sharing_Filters");
  f.UseService(service.Port());
  struct Case {
    int type;
    std::vector<std::string> listed;
  };
  // Type 0 lists the cp and cot files, 2 the par file, 4 the pnt file and 6 the set file. Both -1
  // and 9 list all seven, and "gcp" is never taken for a cp file.
  const std::vector<Case> cases = {
      {0, {"B.Cot", "a.cp"}},
      {2, {"c.Par"}},
      {4, {"d.pNt"}},
      {6, {"e.SeT"}},
      {-1, {"B.Cot", "a.cp", "c.Par", "d.pNt", "e.SeT", "f.txt", "gcp"}},
      {9, {"B.Cot", "a.cp", "c.Par", "d.pNt", "e.SeT", "f.txt", "gcp"}},
  };
  for (const Case& c : cases) {
    // Each case opens a fresh dialog on the same fixture, so the connection held by f.client
    // carries from one dialog to the next.
    CDeviceNetFileDownloadDlg dlg(f.context, nullptr);
    dlg.m_nFileType = c.type;
    std::vector<std::string> names;
    uitest::RunModal(dlg, [&] {
      EXPECT_TRUE(SharingFixture::GetDownloadList(dlg)) << c.type;
      names = ComboNames(dlg);
      uitest::Click(&dlg, IDCANCEL);
    });
    std::vector<std::string> expected = {"更新文件列表"};
    expected.insert(expected.end(), c.listed.begin(), c.listed.end());
    EXPECT_EQ(expected, names) << c.type;
  }
  // One connection and one login served every dialog.
  const std::string log = service.Log();
  size_t logins = 0;
  // Counts every occurrence of the login command in the service log. Each search resumes one
  // character past the last hit.
  for (size_t at = log.find("NETAPP.LOGIN"); at != std::string::npos; at = log.find("NETAPP.LOGIN", at + 1)) ++logins;
  EXPECT_EQ(1u, logins);
  EXPECT_TRUE(f.client.IsConnected());
}

TEST(NetFileDownload, AWrongPasswordIsToldAndNothingIsListed) {
  FileService service;
  ASSERT_TRUE(service.Ready());
  SharingFixture f("Sharing_Password");
  f.UseService(service.Port(), "user", "wrong");
  CDeviceNetFileDownloadDlg dlg(f.context, nullptr);
  std::vector<std::string> log;
  uitest::RunModal(dlg, [&] {
    SharingFixture::GetDownloadList(dlg);
    log = LogLines(dlg);
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_FALSE(log.empty());
  // The first log line is the connecting text and the last is the bad-credentials text, after
  // which the dialog is back at State -1.
  EXPECT_EQ("开始连接...", log.front());
  EXPECT_EQ("用户名或密码错误！", log.back());
  EXPECT_EQ(-1, dlg.State());
}

// One scripted fault, the combo name to download and whether the service's bytes should replace
// the old target.
struct FaultCase {
  const char* fault;
  const char* name;  // the file asked for
  bool arrives;
};

class NetFileDownloadFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(NetFileDownloadFaults, NothingLandsOutsideTheShareFolderAndAnOldFileKeepsItsBytes) {
  const FaultCase c = GetParam();
  // The service is built with the fault name, which scripts how it misbehaves during the transfer.
  FileService service({c.fault});
  ASSERT_TRUE(service.Ready());
  const std::string payload = PatternBytes(2500, 7);
  service.Put("target.CP", payload);
  // Every non-alphanumeric character of the instance name, including the '/' before the index,
  // becomes '_'. Each instance thus gets its own folder.
  std::string folder = std::string("Sharing_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& ch : folder)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  SharingFixture f(folder);
  f.UseService(service.Port());
  // The target exists already with other bytes.
  const std::string old = "old bytes of the target\r\n";
  {
    std::ofstream out(f.ShareHost() / "target.CP", std::ios::binary);
    out << old;
  }
  // A snapshot of the whole device tree before the transfer, compared by name at the end.
  const std::set<std::string> before = FilesBelow(uitest::DeviceRoot());
  const std::string oldSum = Sha256(f.ShareHost() / "target.CP");

  CDeviceNetFileDownloadDlg dlg(f.context, nullptr);
  bool ended = false;
  std::string log;
  std::set<std::string> shared;
  uitest::RunModal(dlg, [&] {
    ASSERT_TRUE(SharingFixture::GetDownloadList(dlg)) << f.Log(dlg);
    // A match must lie past index 0, which holds the refresh entry. When the name is not listed,
    // no download is started and ended stays false.
    if (dlg.m_comboFile.FindStringExact(-1, CString::FromUtf8(c.name)) > 0)
      ended = SharingFixture::Download(dlg, CString::FromUtf8(c.name));
    log = f.Log(dlg);
    // What the Share folder holds while the dialog is still open.
    shared = FilesBelow(f.ShareHost());
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(std::set<std::string>{"target.CP"}, shared) << c.fault << ": no partial file beside the target";
  // ended is required even for faults where the bytes never arrive. It therefore reports that the
  // transfer reached an end, not that it succeeded.
  EXPECT_TRUE(ended) << c.fault << "\n" << log;
  if (c.arrives) {
    EXPECT_EQ(Sha256(service.Root() / "target.CP"), Sha256(f.ShareHost() / "target.CP")) << c.fault;
  } else {
    // On failure the old bytes survive unchanged, the log ends with the failure text and no local
    // file name is kept.
    EXPECT_EQ(oldSum, Sha256(f.ShareHost() / "target.CP")) << c.fault;
    EXPECT_NE(std::string::npos, log.rfind("下载失败!\n")) << c.fault << "\n" << log;
    EXPECT_TRUE(dlg.m_strLocalFile.IsEmpty());
  }
  // The fault was met where it was meant to be.
  const CNetFileSession::Counters& n = dlg.Session().GetCounters();
  const std::string fault = c.fault;
  if (fault == "repeat") {
    EXPECT_EQ(1, n.repeatedBlocks);
  }
  if (fault == "long-line") {
    EXPECT_EQ(1, n.longLines);
  }
  if (fault == "stray-at") {
    // At least two bytes were discarded for the stray data.
    EXPECT_GE(n.droppedBytes, 2);
  }
  if (fault == "badxor") {
    EXPECT_EQ(1, n.badChecksums);
  }
  // All three frame-length faults count as one bad frame.
  if (fault == "length5" || fault == "length5000" || fault == "total0") {
    EXPECT_EQ(1, n.badFrames);
  }
  if (fault == "cut") {
    EXPECT_TRUE(service.Logged("cut at block 2/3")) << service.Log();
    // The dialog logs the disconnect and then the failure, in that order.
    EXPECT_NE(std::string::npos, log.find("连接断开!\n下载失败!\n")) << log;
  }
  // Names like "..\\evil.CP" or "C:x.CP" must not have created anything anywhere under the device
  // root. Only the target's content may differ.
  EXPECT_EQ(before, FilesBelow(uitest::DeviceRoot())) << c.fault << ": no file was added or left behind";
  EXPECT_EQ(-1, dlg.State());
}

// Instances are named Case0 to Case13 by index, because the fault strings hold characters a test
// name cannot.
INSTANTIATE_TEST_SUITE_P(
    Faults, NetFileDownloadFaults,
    ::testing::Values(FaultCase{"split", "target.CP", true}, FaultCase{"repeat", "target.CP", true},
                      FaultCase{"long-line", "target.CP", true}, FaultCase{"stray-at", "target.CP", true},
                      FaultCase{"error-down", "target.CP", false}, FaultCase{"length5", "target.CP", false},
                      FaultCase{"length5000", "target.CP", false}, FaultCase{"total0", "target.CP", false},
                      FaultCase{"badxor", "target.CP", false}, FaultCase{"name:..\\evil.CP", "..\\evil.CP", false},
                      FaultCase{"name:\\Windows\\x.CP", "\\Windows\\x.CP", false},
                      FaultCase{"name:../up.CP", "../up.CP", false}, FaultCase{"name:C:x.CP", "C:x.CP", false},
                      FaultCase{"cut", "target.CP", false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace

// The mount point retrieval: the receiver passes a recorded source table
// through in odd blocks with mixed line ends; the streams equal Python's
// parse of its "STR;" lines, the cache is written, the progress and replies
// become status rows. Pictures at both screens.
#include <gtest/gtest.h>

#include "FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "datalink/DeviceDataLinkNetworkNtripMountpointDlg.h"
#include "datalink/ReceiverLineBuffer.h"
#include "platform/DevicePath.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "satwire/GPSParse_Norvo.h"
#include "shell/FrameMessages.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// Collects the first column of each status row, top to bottom.
std::vector<CString> Rows(CDeviceDataLinkNetworkNtripMountpointDlg& dlg) {
  std::vector<CString> rows;
  for (int i = 0; i < dlg.m_listStatus.GetItemCount(); ++i) rows.push_back(dlg.m_listStatus.GetItemText(i, 0));
  return rows;
}

// SendMessage is synchronous, so the string's bytes stay valid while the dialog handles them. The
// length travels in the LPARAM, so the bytes need not end in a NUL.
void Send(CWnd& dlg, const std::string& bytes) {
  ::SendMessage(dlg.GetSafeHwnd(), WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(bytes.data()),
                static_cast<LPARAM>(bytes.size()));
}

// The progress record lives on this stack frame. That is enough only because SendMessage returns
// after the dialog has handled it.
void Progress(CWnd& dlg, int done, int total, const char16_t* text, int failed = 0) {
  CommandProgress p;
  p.Done = done;
  p.Total = total;
  p.Text = text;
  p.Failed = failed;
  ::SendMessage(dlg.GetSafeHwnd(), WM_GPS_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&p), 0);
}

// The recorded table with its lines ended by CR LF, LF and CR in turn.
std::string MixedTable(const fs::path& log) {
  std::istringstream in(Slurp(log));
  std::string out, line;
  int n = 0;
  const char* ends[] = {"\r\n", "\n", "\r"};
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("#", 0) == 0) continue;
    out += line + ends[n++ % 3];
  }
  return out;
}

class MountpointScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_P(MountpointScreens, OddBlocksGiveEveryStreamAndTheCache) {
  const fs::path log = platform::testing::SharedData() / "gpsd" / "ntrip_sourcetable.log";
  REQUIRE_DATA(log);
  const std::string screen = std::to_string(GetParam().first);
  // Each screen width gets its own program folder, as in "\Mountpoint480", which is wiped and
  // recreated so the cache check below sees only this run's file.
  const CString program = CString(u"\\Mountpoint") + CString::FromUtf8(screen);
  const fs::path host = platform::MapDevicePath(program.str());
  fs::remove_all(host);
  fs::create_directories(host);
  // Python's reading of the table: the mount point of each "STR;" line.
  std::istringstream python(platform::testing::RunCommand(
      "python3 -c \"import sys\nfor l in open(sys.argv[1], encoding='latin-1'):\n  f = l.rstrip('\\r\\n').split(';')\n"
      "  if f[0] == 'STR': print(f[1] + '/' + f[3] + '/' + f[6] + '/' + f[7])\" '" + log.string() + "'"));
  // Each expected line joins fields 1, 3, 6 and 7 of a STR line with slashes, the form the stream
  // list rows are compared in. Reading as latin-1 lets any byte through.
  std::vector<std::string> expected;
  for (std::string line; std::getline(python, line);) expected.push_back(line);
  ASSERT_FALSE(expected.empty());

  CGPSManage manage;
  HWND slot = nullptr;
  ReceiverLinkContext context;
  context.manage = &manage;
  context.receiverDataWindow = &slot;
  context.programFolder = program;
  CDeviceDataLinkNetworkNtripMountpointDlg dlg(context, nullptr);
  ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
              // While open, the dialog stores its window in the receiver data slot. OK stays
              // hidden until the table is complete.
              EXPECT_EQ(slot, dlg.GetSafeHwnd());
              EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
              EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowVisible());
              // The same step three times: one row counting up.
              for (int i = 0; i < 3; ++i) Progress(dlg, 1, 6, u"设置网络模式");
              // A progress message with a total of 0 adds no status row.
              Progress(dlg, 0, 0, u"ignored");
              // One block carrying two replies yields two rows. The reply codes 431 and 6 are
              // shown through CGPSParse_Norvo::GetStatus.
              Send(dlg, "@GNSS,GET,NETWORK.STATUS,OK,0431*5A\r\n@GNSS,SET,NETWORK.RECONNECT,ERROR,6*00\r\n");
              Send(dlg, "@GNSS,GET,NETWORK.STATUS,OK,77777*00\r\n");
              const std::vector<CString> rows = Rows(dlg);
              ASSERT_EQ(rows.size(), 4u);
              EXPECT_EQ(rows[0], CString(u"设置网络模式2"));
              EXPECT_EQ(rows[1], CString(u"网络状态") + CGPSParse_Norvo::GetStatus(431));
              EXPECT_EQ(rows[2], CString(u"重新连接错误") + CGPSParse_Norvo::GetStatus(6));
              EXPECT_EQ(rows[3], CString(u"网络状态77777")) << "a code without text shows the number";
              // The table in blocks of 1, 2, 3, ... bytes.
              const std::string table = MixedTable(log);
              size_t at = 0;
              // Block n is n bytes long, so a 10-byte table arrives as 1, 2, 3 and 4 bytes. The
              // last substr is clipped at the end of the table.
              for (size_t n = 1; at < table.size(); ++n) {
                Send(dlg, table.substr(at, n));
                at += n;
              }
              EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
              EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->IsWindowVisible());
              // The stream list holds one more entry than the table has streams: the 更新接入点 entry
              // at the top.
              ASSERT_EQ(dlg.m_listStreams.GetCount(), static_cast<int>(expected.size()) + 1);
              CString first;
              dlg.m_listStreams.GetText(0, first);
              EXPECT_EQ(first, CString(u"更新接入点"));
              for (size_t i = 0; i < expected.size(); ++i) {
                CString row;
                dlg.m_listStreams.GetText(static_cast<int>(i) + 1, row);
                EXPECT_EQ(row.ToUtf8(), expected[i]) << i;
              }
              CString total;
              total.Format(u"获取完毕，接入点总数:%d。", static_cast<int>(expected.size()));
              EXPECT_EQ(Rows(dlg).back(), total);
              uitest::SaveScreenshot(&dlg, "network_mountpoint_30195_" + screen);
              uitest::Click(&dlg, IDOK);
            }));
  // After the dialog closes, the slot is empty again.
  EXPECT_EQ(slot, nullptr) << "closing unregisters";
  // The cache file is written into the program folder and contains the table's end line.
  const std::string cache = Slurp(host / "sourcetable.dat");
  EXPECT_NE(cache.find("ENDSOURCETABLE"), std::string::npos);
  EXPECT_EQ(static_cast<int>(dlg.m_SourceTable.m_arrStream.GetSize()), static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Screens, MountpointScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// A manager without a port and a program folder of the test's own.
struct MountpointRig {
  // The context points at this rig's own members, so a copy of the rig would still point at the
  // original.
  explicit MountpointRig(const char16_t* folder) {
    context.manage = &manage;
    context.receiverDataWindow = &slot;
    context.programFolder = folder;
    fs::create_directories(platform::MapDevicePath(CString(folder).str()));
  }
  CGPSManage manage;
  HWND slot = nullptr;
  ReceiverLinkContext context;
};

TEST(MountpointDialog, FailedSequenceRedRowsAndAnEmptyTable) {
  uitest::EnsureApp(480, 640);
  MountpointRig rig(u"\\MountpointEmpty");
  CDeviceDataLinkNetworkNtripMountpointDlg dlg(rig.context, nullptr);
  uitest::RunModal(dlg, [&] {
    // A last step reported as failed gets a red status row, and OK stays hidden.
    Progress(dlg, 6, 6, u"获取接入点列表超时", 1);
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(IDCANCEL)->IsWindowVisible());
    EXPECT_EQ(dlg.m_listStatus.GetItemBkColor(0), RGB(255, 0, 0));
    // A table without streams; binary without line ends and NUL bytes first.
    Send(dlg, std::string(9000, '\x7f'));
    // The length 39 is given so the NUL byte inside is kept. The table has a header and an end
    // line but no STR lines, which leaves only the update entry and a total of 0.
    Send(dlg, std::string("SOURCETABLE 200 OK\r\n\0\r\nENDSOURCETABLE\r\n", 39));
    EXPECT_EQ(dlg.m_listStreams.GetCount(), 1);
    EXPECT_EQ(Rows(dlg).back(), CString(u"获取完毕，接入点总数:0。"));
    uitest::Click(&dlg, IDCANCEL);
  });
}

// At most 1,000 lines a block, the rest with the next; a table that stops
// arriving times out after 20 ticks and takes no more entries.
TEST(MountpointDialog, ThousandLinesABlockAndTheTableTimeout) {
  uitest::EnsureApp(480, 640);
  MountpointRig rig(u"\\MountpointLines");
  CDeviceDataLinkNetworkNtripMountpointDlg dlg(rig.context, nullptr);
  uitest::RunModal(dlg, [&] {
    // With the dialog's own timer stopped, only the OnTimer calls below count as ticks.
    dlg.KillTimer(CDeviceDataLinkNetworkNtripMountpointDlg::kTimerId);
    std::string block = "SOURCETABLE 200 OK\r\n";
    // The header plus 1004 STR lines make 1005 lines. The first block takes 1000 of them, the
    // header and 999 entries, and the empty send picks up the remaining 5.
    for (int i = 0; i < 1004; ++i) block += "STR;M" + std::to_string(i) + ";x;RTCM 3;;2;GPS;NET;DEU;50;8;0;0;x;none;B;N;9600;\r\n";
    Send(dlg, block);
    EXPECT_EQ(dlg.m_SourceTable.m_arrStream.GetSize(), 999) << "the header and 999 entries";
    Send(dlg, std::string());
    EXPECT_EQ(dlg.m_SourceTable.m_arrStream.GetSize(), 1004) << "the rest with the next block";
    // Twenty ticks leave the table in state 2. The twenty-first moves it to state 4, after which
    // later STR lines and even the end line add nothing.
    for (int i = 0; i < 20; ++i) dlg.OnTimer(CDeviceDataLinkNetworkNtripMountpointDlg::kTimerId);
    EXPECT_EQ(dlg.m_SourceTable.GetState(), 2) << "20 ticks without the end line";
    dlg.OnTimer(CDeviceDataLinkNetworkNtripMountpointDlg::kTimerId);
    EXPECT_EQ(dlg.m_SourceTable.GetState(), 4);
    Send(dlg, "STR;LATE;x;RTCM 3;;2;GPS;NET;DEU;50;8;0;0;x;none;B;N;9600;\r\nENDSOURCETABLE\r\n");
    EXPECT_EQ(dlg.m_SourceTable.m_arrStream.GetSize(), 1004);
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowVisible()) << "still waiting";
    uitest::Click(&dlg, IDCANCEL);
  });
}

TEST(ReceiverLineBuffer, CutsAtTheEarliestLineEndDropsNulAndCaps) {
  ReceiverLineBuffer any;
  // The length 10 is given so the NUL between "d" and "e" is kept.
  const std::string bytes("a\rb\r\nc\nd\0e", 10);
  any.Append(bytes.data(), static_cast<long>(bytes.size()));
  std::vector<std::string> lines;
  for (std::string l; any.Next(l);) lines.push_back(l);
  // Each line ends at the earliest CR, CR LF or LF and keeps that end. A CR directly followed by
  // LF counts as one end.
  EXPECT_EQ(lines, (std::vector<std::string>{"a\r", "b\r\n", "c\n"}));
  EXPECT_EQ(any.Pending(), 2u) << "\"de\" without the NUL";
  // In LineFeed mode a lone CR does not end a line, so "x\ry\r\n" comes out as a single line.
  ReceiverLineBuffer lf(ReceiverLineBuffer::LineEnds::LineFeed);
  lf.Append("x\ry\r\n", 5);
  std::string l;
  ASSERT_TRUE(lf.Next(l));
  EXPECT_EQ(l, "x\ry\r\n");
  const std::string flood(ReceiverLineBuffer::kMaxPending + 1, 'z');
  lf.Append(flood.data(), static_cast<long>(flood.size()));
  // After Cap, a buffer holding more than kMaxPending bytes is emptied, while 100 pending bytes
  // are kept.
  lf.Cap();
  EXPECT_EQ(lf.Pending(), 0u);
  lf.Append(flood.data(), 100);
  lf.Cap();
  EXPECT_EQ(lf.Pending(), 100u);
}

}  // namespace

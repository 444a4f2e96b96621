// The NTRIP source dialog and its caster settings and stream browser, driven
// as a user does: against RTKLIB's caster (str2str) on 127.0.0.1 fed from a
// recording, and against a scripted caster replaying a recorded source table
// with mixed line ends. Pictures at both screens.
#include <gtest/gtest.h>

#include "FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripStreamDlg.h"
#include "platform/DevicePath.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSManage.h"
#include "shell/FrameMessages.h"
#include "SourceRig.h"
#include "support/LoopbackProcess.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

CString NtripDialogText(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

std::vector<CString> Status(CDeviceDataLinkExtendSourceNtripDlg& dlg) {
  std::vector<CString> lines;
  for (int i = 0; i < dlg.m_listStatus.GetCount(); ++i) {
    CString s;
    dlg.m_listStatus.GetText(i, s);
    lines.push_back(s);
  }
  return lines;
}

bool Shows(CDeviceDataLinkExtendSourceNtripDlg& dlg, const CString& line) {
  for (const CString& s : Status(dlg))
    if (s == line) return true;
  return false;
}

std::vector<CString> ComboEntries(CComboBox& combo) {
  std::vector<CString> out;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString s;
    combo.GetLBText(i, s);
    out.push_back(s);
  }
  return out;
}

NtripParameter CasterParameter(int port, const char16_t* password = u"pass") {
  NtripParameter p;
  p.TCPPar.Address = u"127.0.0.1";
  p.TCPPar.Port = port;
  p.AccountPar.User = u"user";
  p.AccountPar.Password = password;
  return p;
}

class NtripScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
  std::string Screen() const { return std::to_string(GetParam().first); }
};

TEST_P(NtripScreens, CasterSettingsSeedTheHistoryAndDeleteAtOnce) {
  platform::WriteProfileString(u"NtripIP", nullptr, nullptr);
  platform::WriteProfileString(u"NtripPort", nullptr, nullptr);
  // The user's own entries from earlier runs, newest first.
  const char16_t* own[] = {u"caster.example", u"10.1.1.1", u"10.1.1.2", u"10.1.1.3", u"10.1.1.4"};
  for (int i = 0; i < 5; ++i) {
    CString key;
    key.Format(u"HistoryItem%d", i);
    platform::WriteProfileString(u"NtripIP", key, own[i]);
  }
  platform::WriteProfileString(u"NtripPort", u"HistoryItem0", u"7777");
  platform::WriteProfileString(u"NtripPort", u"HistoryItem1", u"7778");
  platform::WriteProfileString(u"NtripPort", u"HistoryItem2", u"7779");

  CDeviceDataLinkExtendSourceNtripSettingDlg dlg;
  dlg.m_NtripPar = CasterParameter(2101, u"pw");
  dlg.m_NtripPar.AccountPar.User = u"  ";
  dlg.m_NtripPar.MountPoint = u"KEEP";
  std::vector<CString> addresses, ports;
  ASSERT_EQ(IDOK, uitest::RunModal(dlg, [&] {
              addresses = ComboEntries(dlg.m_comboAddress);
              ports = ComboEntries(dlg.m_comboPort);
              EXPECT_EQ(CString(u"127.0.0.1"), NtripDialogText(dlg, 1086));
              EXPECT_EQ(CString(u"2101"), NtripDialogText(dlg, 1087));
              EXPECT_EQ(CString(u"guest"), NtripDialogText(dlg, 1026));
              uitest::SaveScreenshot(&dlg, "ntrip_setting_30291_" + Screen());
              // The delete picture takes the shown entry in any letter case,
              // saved at once.
              dlg.m_comboAddress.SetWindowText(u"CASTER.Example");
              uitest::Click(&dlg, 1169);
              EXPECT_EQ(-1, dlg.m_comboAddress.FindStringExact(-1, u"caster.example"));
              dlg.m_comboPort.SetWindowText(u"x12");
              uitest::Click(&dlg, IDOK);
            }));
  // Seven presets on top, three of the user's below; eight and two ports.
  ASSERT_EQ(addresses.size(), 10u);
  EXPECT_EQ(addresses[0], CString(u"127.0.0.1"));
  EXPECT_EQ(addresses[6], CString(u"203.0.113.50"));
  EXPECT_EQ(addresses[7], CString(u"caster.example"));
  EXPECT_EQ(addresses[9], CString(u"10.1.1.2"));
  ASSERT_EQ(ports.size(), 10u);
  EXPECT_EQ(ports[0], CString(u"8000"));
  EXPECT_EQ(ports[7], CString(u"2012"));
  EXPECT_EQ(ports[8], CString(u"7777"));
  EXPECT_EQ(ports[9], CString(u"7778"));
  EXPECT_EQ(dlg.m_NtripPar.TCPPar.Port, 0) << "no leading digits";
  EXPECT_EQ(dlg.m_NtripPar.MountPoint, CString(u"KEEP"));
  EXPECT_EQ(dlg.m_NtripPar.AccountPar.User, CString(u"guest"));
  EXPECT_EQ(dlg.m_NtripPar.AccountPar.Password, CString(u"pw"));
  for (int i = 0; i < 10; ++i) {
    CString key;
    key.Format(u"HistoryItem%d", i);
    EXPECT_NE(platform::GetProfileString(u"NtripIP", key, u"").CompareNoCase(u"caster.example"), 0) << i;
  }
  EXPECT_EQ(platform::GetProfileString(u"NtripPort", u"HistoryItem0", u""), CString(u"x12"));

  // Deleting and then cancelling keeps the deletion.
  CDeviceDataLinkExtendSourceNtripSettingDlg again;
  uitest::RunModal(again, [&] {
    again.m_comboPort.SetWindowText(u"X12");
    uitest::Click(&again, 1170);
    uitest::Click(&again, IDCANCEL);
  });
  for (int i = 0; i < 10; ++i) {
    CString key;
    key.Format(u"HistoryItem%d", i);
    EXPECT_NE(platform::GetProfileString(u"NtripPort", key, u""), CString(u"x12")) << i;
  }
}

TEST_P(NtripScreens, SourceDialogAndStreamBrowserArePictured) {
  SourceRig rig("Ntrip_Screens" + Screen());
  const fs::path table = platform::testing::SharedData() / "gpsd" / "ntrip_sourcetable.log";
  REQUIRE_DATA(table);
  // A cache from the recorded table, as an earlier fetch leaves it.
  std::string bytes = Slurp(table);
  bytes = bytes.substr(bytes.find("SOURCETABLE 200 OK"));
  std::ofstream(rig.programHost / "sourcetable.dat", std::ios::binary) << bytes;
  CDeviceDataLinkExtendSourceNtripDlg dlg(rig.context, nullptr);
  dlg.m_NtripPar = CasterParameter(2101);
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(rig.slot, dlg.GetSafeHwnd());
    EXPECT_EQ(CString(u"更新接入点"), NtripDialogText(dlg, 1023));
    EXPECT_GT(dlg.m_comboMountPoint.GetCount(), 2);
    uitest::SaveScreenshot(&dlg, "ntrip_30292_" + Screen());
    dlg.m_comboMountPoint.SetCurSel(2);
    uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripStreamDlg>([&](CDeviceDataLinkExtendSourceNtripStreamDlg& b) {
      EXPECT_EQ(b.m_list.GetItemCount(), 19);
      EXPECT_EQ(b.m_list.GetItemText(0, 1), CString(u"2/") + [&] {
        CString n;
        n.Format(u"%d", static_cast<int>(b.m_SourceTable.m_arrStream.GetSize()));
        return n;
      }());
      uitest::SaveScreenshot(&b, "ntrip_stream_30290_" + Screen());
      uitest::Click(&b, IDCANCEL);
    });
    uitest::Click(&dlg, 1030);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(rig.slot, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, NtripScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

// RTKLIB's caster on loopback, fed the recorded RTCM 3 again and again.
struct RtklibCaster {
  RtklibCaster() {
    const fs::path log = platform::testing::SharedData() / "gpsd" / "rtcm3.log";
    have = fs::exists(log) && platform::testing::HaveProgram("str2str") && platform::testing::HaveProgram("socat");
    if (!have) return;
    feedPort = FreeLoopbackPort();
    port = FreeLoopbackPort();
    caster = std::make_unique<LoopbackProcess>(std::vector<std::string>{
        "timeout", "60", "str2str", "-in", "tcpsvr://:" + std::to_string(feedPort) + "#rtcm3", "-out",
        "ntripc://user:pass@:" + std::to_string(port) + "/MNT:Test;RTCM 3;1004(1);2;GPS;NET;DEU;50.00;8.00;0;0;x;none;B;N;9600;"});
    feeder = std::make_unique<LoopbackProcess>(std::vector<std::string>{
        "timeout", "60", "bash", "-c",
        "while true; do cat '" + log.string() + "'; sleep 0.2; done | socat -u - TCP:127.0.0.1:" +
            std::to_string(feedPort) + ",retry=100,interval=0.1"});
  }
  // The caster's own answer to a source-table request.
  std::string SourceTable() const {
    return platform::testing::RunCommand(
        "printf 'GET / HTTP/1.0\\r\\nUser-Agent: NTRIP test\\r\\n\\r\\n' | timeout 5 socat -t 2 - TCP:127.0.0.1:" +
        std::to_string(port));
  }
  bool have = false;
  int feedPort = 0, port = 0;
  std::unique_ptr<LoopbackProcess> caster, feeder;
};

TEST(NtripDialog, FetchesTheTableThenStreamsAndShowsARefusal) {
  uitest::EnsureApp(480, 640);
  RtklibCaster caster;
  if (!caster.have) SKIP_OR_FAIL_UNDER_CI() << "str2str (rtklib), socat and gpsd/rtcm3.log are needed";
  ASSERT_TRUE(uitest::PumpUntil([&] { return caster.SourceTable().find("ENDSOURCETABLE") != std::string::npos; }, 10000));
  SourceRig rig("Ntrip_Rtklib");
  MessageBoxRecorder boxes;

  CDeviceDataLinkExtendSourceNtripDlg dlg(rig.context, nullptr);
  dlg.m_NtripPar = CasterParameter(caster.port);
  uitest::RunModal(dlg, [&] {
    // No cache, no stored mount point: the first start fetches the table.
    EXPECT_EQ(CString(u"更新接入点"), NtripDialogText(dlg, 1023));
    EXPECT_EQ(dlg.m_comboMountPoint.GetCount(), 1);
    uitest::Click(&dlg, 1006);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"接入点获取完毕!"); }, 10000));
    EXPECT_TRUE(Shows(dlg, u"开始获取接入点..."));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"获取完毕，接入点总数:1。"));
    EXPECT_EQ(CString(u"MNT"), NtripDialogText(dlg, 1023));
    EXPECT_FALSE(rig.manage.GetGPSExtendSource()->IsStart());
    EXPECT_TRUE(dlg.GetDlgItem(1006)->IsWindowEnabled());

    // The mount point: bytes counted, progress wrapping every 2,000.
    uitest::Click(&dlg, 1006);
    EXPECT_FALSE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1010)->IsWindowEnabled());
    ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.m_nReceived > 2500; }, 15000)) << dlg.m_nReceived;
    EXPECT_EQ(dlg.m_progress.GetPos(), dlg.m_nReceived % 2000);
    EXPECT_EQ(NtripDialogText(dlg, 1019), [&] {
      CString n;
      n.Format(u"%d", dlg.m_nReceived);
      return n;
    }());
    EXPECT_EQ(dlg.m_NtripPar.MountPoint, CString(u"MNT"));
    uitest::Click(&dlg, 1010);
    EXPECT_EQ(Status(dlg).back(), CString(u"停止!"));

    // A wrong password, set through the caster settings.
    uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripSettingDlg>([](CDeviceDataLinkExtendSourceNtripSettingDlg& s) {
      s.SetDlgItemText(1027, u"nope");
      uitest::Click(&s, IDOK);
    });
    uitest::Click(&dlg, 1011);
    EXPECT_EQ(dlg.m_NtripPar.AccountPar.Password, CString(u"nope"));
    uitest::Click(&dlg, 1006);
    EXPECT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"密码错误"); }, 10000));
    uitest::Click(&dlg, IDCANCEL);
  });
  // The cache is the caster's reply from its status line to its end line.
  const std::string reply = caster.SourceTable();
  const auto from = reply.find("SOURCETABLE 200 OK");
  const auto to = reply.find("ENDSOURCETABLE");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // Each reply has its own time: the Date line is left out of the comparison.
  const auto withoutDate = [](std::string text) {
    const auto at = text.find("\r\nDate: ");
    if (at != std::string::npos) text.erase(at, text.find("\r\n", at + 2) - at);
    return text;
  };
  const std::string expected = withoutDate(reply.substr(from, to + 14 - from));
  const std::string cache = withoutDate(Slurp(rig.programHost / "sourcetable.dat"));
  EXPECT_EQ(cache.substr(0, expected.size()), expected);
  // Closing leaves the source to the manager.
  EXPECT_EQ(rig.slot, nullptr);
  ASSERT_NE(rig.manage.GetGPSExtendSource(), nullptr);
}

// The dialog and a second client of the same caster, RTKLIB's own, both on
// the mount point before the feed starts: the recording fed once reaches
// both whole, and the dialog counts exactly what the other client wrote.
TEST(NtripDialog, CountsTheBytesASecondClientReceives) {
  uitest::EnsureApp(480, 640);
  const fs::path log = platform::testing::SharedData() / "gpsd" / "rtcm3.log";
  if (!fs::exists(log) || !platform::testing::HaveProgram("str2str") || !platform::testing::HaveProgram("socat"))
    SKIP_OR_FAIL_UNDER_CI() << "str2str (rtklib), socat and gpsd/rtcm3.log are needed";
  platform::testing::TempDir dir;
  const int feedPort = FreeLoopbackPort();
  const int port = FreeLoopbackPort();
  LoopbackProcess caster({"timeout", "60", "str2str", "-in", "tcpsvr://:" + std::to_string(feedPort) + "#rtcm3", "-out",
                          "ntripc://user:pass@:" + std::to_string(port) + "/MNT:Test;RTCM 3;1004(1);2;GPS;NET;DEU;50.00;8.00;0;0;x;none;B;N;9600;"});
  const fs::path got = dir / "got.bin";
  const fs::path clientLog = dir / "client.err";
  const std::string table = "printf 'GET / HTTP/1.0\\r\\nUser-Agent: NTRIP test\\r\\n\\r\\n' | timeout 5 socat -t 2 - TCP:127.0.0.1:" + std::to_string(port);
  ASSERT_TRUE(uitest::PumpUntil([&] { return platform::testing::RunCommand(table).find("ENDSOURCETABLE") != std::string::npos; }, 10000));
  LoopbackProcess client({"bash", "-c",
                          "exec timeout 60 str2str -in ntrip://user:pass@127.0.0.1:" + std::to_string(port) + "/MNT -out file://" +
                              got.string() + " 2>'" + clientLog.string() + "'"});
  SourceRig rig("Ntrip_SecondClient");
  CDeviceDataLinkExtendSourceNtripDlg dlg(rig.context, nullptr);
  dlg.m_NtripPar = CasterParameter(port);
  dlg.m_NtripPar.MountPoint = u"MNT";
  const auto size = [](const fs::path& p) { return fs::exists(p) ? static_cast<long long>(fs::file_size(p)) : -1LL; };
  const long long total = size(log);
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1006);
    // str2str reports its input "C"onnected in its status line once the
    // caster has taken it on the mount point.
    ASSERT_TRUE(uitest::PumpUntil([&] { return rig.manage.GetGPSExtendSource()->IsConnected() && Slurp(clientLog).find("[CC") != std::string::npos; },
                                  20000))
        << Slurp(clientLog);
    // Before the feed the dialog has counted only the caster's answer line.
    const int answer = dlg.m_nReceived;
    EXPECT_EQ(answer, static_cast<int>(std::string("ICY 200 OK\r\n").size()));
    LoopbackProcess feeder({"timeout", "30", "socat", "-u", "FILE:" + log.string(), "TCP:127.0.0.1:" + std::to_string(feedPort)});
    ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.m_nReceived - answer >= total && size(got) >= total; }, 20000))
        << dlg.m_nReceived << " " << size(got) << " of " << total;
    EXPECT_EQ(dlg.m_nReceived - answer, size(got));
    EXPECT_EQ(size(got), total);
    EXPECT_EQ(Slurp(got), Slurp(log));
    uitest::Click(&dlg, 1010);
    uitest::Click(&dlg, IDCANCEL);
  });
}

// A caster that ends its lines with CR LF, LF and CR in turn and sends the
// table in odd pieces: the mount points are Python's, the browser shows the
// first stream's 18 fields in order.
TEST(NtripDialog, MixedLineEndsGiveEveryMountPoint) {
  uitest::EnsureApp(480, 640);
  const fs::path table = platform::testing::SharedData() / "gpsd" / "ntrip_sourcetable.log";
  REQUIRE_DATA(table);
  platform::testing::TempDir dir;
  const fs::path log = dir / "caster.log";
  LoopbackProcess caster({"timeout", "60", "python3", std::string(SUITE_SOURCE_DIR) + "/tools/ntrip_table_caster/ntrip_table_caster.py",
                          "--table", table.string(), "--log", log.string()});
  ASSERT_TRUE(uitest::PumpUntil([&] { return Slurp(log).find("ready ") != std::string::npos; }, 10000));
  std::vector<CString> mounts, fields;
  int port = 0;
  {
    std::istringstream in(Slurp(log));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("mount ", 0) == 0) mounts.push_back(CString::FromAnsi(line.substr(6)));
      if (line.rfind("field ", 0) == 0) fields.push_back(CString::FromAnsi(line.substr(6)));
      if (line.rfind("ready ", 0) == 0) port = std::atoi(line.c_str() + 6);
    }
  }
  ASSERT_GT(port, 0);
  ASSERT_FALSE(mounts.empty());
  ASSERT_EQ(fields.size(), 18u);
  SourceRig rig("Ntrip_Mixed");
  MessageBoxRecorder boxes;
  CDeviceDataLinkExtendSourceNtripDlg dlg(rig.context, nullptr);
  dlg.m_NtripPar = CasterParameter(port);
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1006);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"接入点获取完毕!"); }, 10000));
    std::vector<CString> listed = ComboEntries(dlg.m_comboMountPoint);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), CString(u"更新接入点"));
    listed.erase(listed.begin());
    EXPECT_EQ(listed, mounts);
    EXPECT_EQ(NtripDialogText(dlg, 1023), mounts.front());
    uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripStreamDlg>([&](CDeviceDataLinkExtendSourceNtripStreamDlg& b) {
      ASSERT_EQ(b.m_list.GetItemCount(), 19);
      // Coded fields are shown in words (carrier, NMEA, solution,
      // authentication, charges); the others as the caster sent them.
      const std::set<int> coded = {5, 11, 12, 15, 16};
      for (int row = 1; row < 19; ++row) {
        EXPECT_EQ(b.m_list.GetItemText(row, 0), CString(CDeviceDataLinkExtendSourceNtripStreamDlg::kRowNames[row]));
        if (coded.count(row)) {
          EXPECT_FALSE(b.m_list.GetItemText(row, 1).IsEmpty()) << row;
          continue;
        }
        EXPECT_EQ("[" + b.m_list.GetItemText(row, 1).ToUtf8() + "]", "[" + fields[row - 1].ToUtf8() + "]") << row;
      }
      EXPECT_EQ(b.m_list.GetItemText(5, 1), CString(u"RTK(L1 & L2)")) << "carrier 2";
      EXPECT_EQ(b.m_list.GetItemText(16, 1), CString(u"Usage is charged")) << "charges Y";
      EXPECT_FALSE(b.GetDlgItem(1024)->IsWindowEnabled());
      EXPECT_EQ(b.GetDlgItem(1127)->IsWindowEnabled() != FALSE, mounts.size() > 1);
      uitest::Click(&b, 1127);
      EXPECT_TRUE(b.GetDlgItem(1024)->IsWindowEnabled());
      uitest::Click(&b, IDOK);
    });
    uitest::Click(&dlg, 1030);
    ASSERT_GT(mounts.size(), 1u);
    EXPECT_EQ(NtripDialogText(dlg, 1023), mounts[1]);
    EXPECT_EQ(dlg.m_NtripPar.MountPoint, mounts[1]);
    uitest::Click(&dlg, IDCANCEL);
  });
}

}  // namespace

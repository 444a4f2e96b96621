// The controller's NTRIP server upload against a scripted caster on
// 127.0.0.1 that also takes RTKLIB's server (its request logged as the
// reference form): the request byte for byte, the scripted receiver's stream
// relayed whole and in order with one GGA a second between its blocks (read
// by gpsdecode), as a second RTKLIB client receives it; a dropped caster and
// the reconnect countdown with the timer pumped by hand. Pictures at both
// screens.
#include <gtest/gtest.h>

#include "FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include <QTest>
#include <QTimer>

#include "datalink/DeviceDataLinkNetworkCORSDlg.h"
#include "datalink/DeviceDatalinkExtendsourceNtripHandDlg.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "satwire/GPSManage.h"
#include "satwire/GPSPositionData.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "ReceiverRig.h"
#include "common/InputDlg.h"
#include "receiver/KeyboardTyping.h"
#include "support/FakeReceiver.h"
#include "support/LoopbackProcess.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

std::vector<CString> Status(CDeviceDatalinkExtendsourceNtripHandDlg& dlg) {
  std::vector<CString> rows;
  for (int i = 0; i < dlg.m_listStatus.GetCount(); ++i) {
    CString s;
    dlg.m_listStatus.GetText(i, s);
    rows.push_back(s);
  }
  return rows;
}

bool Shows(CDeviceDatalinkExtendsourceNtripHandDlg& dlg, const char16_t* text) {
  for (const CString& s : Status(dlg))
    if (s == text) return true;
  return false;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// The scripted caster with its log and the bytes its servers sent.
struct Caster {
  explicit Caster(std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"timeout", "120", "python3",
                                     std::string(SUITE_SOURCE_DIR) + "/tools/ntrip_server_caster/ntrip_server_caster.py",
                                     "--log", (dir / "caster.log").string(), "--got", (dir / "got.bin").string()};
    args.insert(args.end(), options.begin(), options.end());
    process = std::make_unique<LoopbackProcess>(args);
    uitest::PumpUntil([&] { return Log().find("ready ") != std::string::npos; }, 10000);
    const std::string log = Log();
    const auto at = log.find("ready ");
    if (at != std::string::npos) port = std::atoi(log.c_str() + at + 6);
  }
  std::string Log() const { return Slurp(dir / "caster.log"); }
  std::vector<std::string> Lines(const std::string& prefix) const {
    std::vector<std::string> out;
    std::istringstream in(Log());
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  std::string Got() const { return Slurp(dir / "got.bin"); }
  platform::testing::TempDir dir;
  std::unique_ptr<LoopbackProcess> process;
  int port = 0;
};

// A fix as the frame keeps it, for the GGA sentences.
CGPSPositionData Fix() {
  CGPSPositionData fix;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.SatellitesLocked = 12;
  fix.SatellitesTracked = 12;
  fix.HDOP = 0.7;
  fix.Position = BLHCoord{31.250123456, 121.480987654, 12.5};
  fix.UTCDate = DateData{2026, 12, 13};
  fix.UTCTime = TimeData{2, 3, 4.0};
  return fix;
}

NtripParameter Server(int port) {
  NtripParameter p;
  p.TCPPar = {u"127.0.0.1", port};
  p.AccountPar = {u"ignored", u"pass"};
  p.MountPoint = u"MNT";
  return p;
}

TEST(NtripUpload, RequestIsExactAndTheStreamReachesAClientWholeWithOneGgaASecond) {
  uitest::EnsureApp(480, 640);
  const fs::path data = platform::testing::SharedData() / "gpsd" / "rtcm3.2.log";
  REQUIRE_DATA(data);
  if (!platform::testing::HaveProgram("str2str") || !platform::testing::HaveProgram("gpsdecode"))
    SKIP_OR_FAIL_UNDER_CI() << "str2str (rtklib) and gpsdecode (gpsd-tools) are needed";
  Caster caster;
  ASSERT_GT(caster.port, 0) << caster.Log();
  const std::string port = std::to_string(caster.port);
  // RTKLIB's own server first: the caster logs its form as the reference.
  platform::testing::RunCommand("timeout 5 str2str -in file://" + data.string() + " -out ntrips://:pass@127.0.0.1:" +
                                port + "/REF >/dev/null 2>&1");
  ASSERT_TRUE(uitest::PumpUntil([&] { return !caster.Lines("closed 1").empty(); }, 10000)) << caster.Log();
  const std::string reference = caster.Lines("source 1")[0];
  EXPECT_NE(reference.find("pass=pass mount=REF request=" + Hex("SOURCE pass REF\r\n")), std::string::npos)
      << reference;
  const size_t referenceBytes = caster.Got().size();
  ASSERT_EQ(referenceBytes, fs::file_size(data));

  ReceiverRig rig("Upload");
  rig.position = Fix();
  ASSERT_TRUE(rig.ok) << "socat pty pair: " << rig.pair.error();
  ASSERT_TRUE(rig.Open());
  platform::testing::TempDir dir;
  const fs::path clientFile = dir / "client.bin";
  CDeviceDatalinkExtendsourceNtripHandDlg dlg(rig.context, nullptr, nullptr);
  dlg.m_NtripPar = Server(caster.port);
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  std::unique_ptr<FakeReceiver> receiver;
  std::unique_ptr<LoopbackProcess> client;
  size_t clientFrom = 0;  // what the caster had got when the client joined
  // The frame's fix moves on with the clock from the start, so that each GGA
  // carries the second it went out in, whatever the test waits for meanwhile.
  const DWORD t0 = GetTickCount();
  QTimer clockTimer;
  QObject::connect(&clockTimer, &QTimer::timeout, [&] {
    const DWORD s = 2 * 3600 + 3 * 60 + 4 + (GetTickCount() - t0) / 1000;
    rig.position.UTCTime = TimeData{static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60), double(s % 60)};
  });
  clockTimer.start(20);
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(rig.slot, dlg.GetSafeHwnd());
    // Receiver bytes before the caster is up are neither counted nor sent.
    const std::string early = "early bytes";
    ::SendMessage(rig.slot, WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(early.data()), static_cast<LPARAM>(early.size()));
    EXPECT_EQ(dlg.m_nSent, 0);
    uitest::Click(&dlg, 1006);
    EXPECT_FALSE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(1011)->IsWindowEnabled());
    ASSERT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"基站挂载成功!"); }, 10000)) << caster.Log();
    EXPECT_EQ(Status(dlg), (std::vector<CString>{u"开始连接...", u"连接成功!", u"基站挂载成功!"}));
    // A second client of the caster, RTKLIB's, on the mount point.
    client = std::make_unique<LoopbackProcess>(std::vector<std::string>{
        "timeout", "60", "str2str", "-in", "ntrip://127.0.0.1:" + port + "/MNT", "-out", "file://" + clientFile.string()});
    ASSERT_TRUE(uitest::PumpUntil([&] { return !caster.Lines("client MNT").empty(); }, 10000));
    // A GGA may reach the caster before the client is there.
    const std::string joined = caster.Lines("client MNT")[0];
    ASSERT_NE(joined.find(" at="), std::string::npos) << joined;
    clientFrom = std::stoul(joined.substr(joined.find(" at=") + 4));
    ASSERT_GE(clientFrom, referenceBytes);
    receiver = std::make_unique<FakeReceiver>(rig.pair.PeerDevice(), std::vector<std::string>{
        "--stream", data.string(), "--block-max", "97", "--block-pause", "0.01"});
    ASSERT_TRUE(receiver->Ready()) << receiver->Error();
    ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.m_nSent >= static_cast<int>(fs::file_size(data)); }, 20000))
        << dlg.m_nSent;
    EXPECT_EQ(dlg.m_nSent, static_cast<int>(fs::file_size(data)));
    EXPECT_EQ(dlg.m_progress.GetPos(), dlg.m_nSent % 2000);
    CString shown;
    dlg.GetDlgItemText(1205, shown);
    EXPECT_EQ(shown.ToUtf8(), std::to_string(dlg.m_nSent));
    // One more GGA after the stream, then what the caster got reaches the client.
    const size_t had = caster.Got().size();
    ASSERT_TRUE(uitest::PumpUntil([&] { return caster.Got().size() > had; }, 3000));
    ASSERT_TRUE(uitest::PumpUntil(
        [&] { return fs::exists(clientFile) && Slurp(clientFile).size() + clientFrom == caster.Got().size(); }, 10000));
    uitest::SaveScreenshot(&dlg, "ntrip_upload_30384_480");
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(rig.slot, nullptr);
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"关闭窗口将退出基站发射,确定要退出吗？"}));
  // The request byte for byte.
  const auto sources = caster.Lines("source 2");
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_NE(sources[0].find("request=" + Hex("SOURCE pass /MNT \r\n\r\n Source-Agent: NTRIP Ntrip-Server 1.3.1\r\n\r\n")),
            std::string::npos)
      << sources[0];
  const std::string relayed = caster.Got().substr(referenceBytes);
  EXPECT_EQ(Slurp(clientFile), caster.Got().substr(clientFrom)) << "the client receives what the caster got";
  // Without the GGA sentences the receiver's stream stands whole and in order.
  const std::regex gga("\\$G[NP]GGA,[^\\r\\n$]*\\*[0-9A-F]{2}\\r\\n");
  std::string stream;
  std::string sentences;
  size_t count = 0;
  // A timer tick late under load can give two sentences the same second.
  size_t newSeconds = 0;
  std::string lastTime;
  std::sregex_iterator it(relayed.begin(), relayed.end(), gga), end;
  size_t from = 0;
  for (; it != end; ++it) {
    stream += relayed.substr(from, static_cast<size_t>(it->position()) - from);
    sentences += it->str();
    from = static_cast<size_t>(it->position() + it->length());
    ++count;
    const std::string sentence = it->str();
    const size_t comma = sentence.find(',');
    const std::string time = sentence.substr(comma + 1, sentence.find(',', comma + 1) - comma - 1);
    if (count > 1 && time != lastTime) ++newSeconds;
    lastTime = time;
  }
  stream += relayed.substr(from);
  EXPECT_EQ(stream, Slurp(data));
  // The stream took a few seconds; a sentence a second went between its blocks.
  EXPECT_GE(count, 3u);
  const fs::path nmea = dir / "gga.nmea";
  std::ofstream(nmea, std::ios::binary) << sentences;
  int status = -1;
  const std::string json = platform::testing::RunCommand("gpsdecode -d < '" + nmea.string() + "'", &status);
  ASSERT_EQ(status, 0);
  size_t reports = 0;
  std::istringstream lines(json);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"class\":\"TPV\"") == std::string::npos) continue;
    ++reports;
    EXPECT_NE(line.find("\"lat\":31.250123"), std::string::npos) << line;
    EXPECT_NE(line.find("\"lon\":121.480987"), std::string::npos) << line;
  }
  // gpsd ends a report at least whenever the second changes, and never on
  // the first sentence, which only teaches it the cycle.
  EXPECT_GE(reports, newSeconds) << json;
  EXPECT_LT(reports, count) << json;
}

class UploadScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_P(UploadScreens, NoNetworkRefusesTheStartAndNoKeepsItOpen) {
  ReceiverRig rig("Upload");
  rig.position = Fix();
  setenv("SUITE_DEFAULT_ROUTE", "0", 1);
  MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  boxes.Answer(IDNO);
  boxes.Answer(IDYES);
  CDeviceDatalinkExtendsourceNtripHandDlg dlg(rig.context, nullptr, nullptr);
  dlg.m_NtripPar = Server(9);
  EXPECT_EQ(IDCANCEL, uitest::RunModal(dlg, [&] {
              uitest::SaveScreenshot(&dlg, "ntrip_upload_30384_" + std::to_string(GetParam().first));
              uitest::Click(&dlg, 1006);
              EXPECT_TRUE(dlg.GetDlgItem(1006)->IsWindowEnabled());
              uitest::Click(&dlg, IDCANCEL);
              EXPECT_EQ(rig.slot, dlg.GetSafeHwnd()) << "No keeps the upload";
              uitest::Click(&dlg, IDCANCEL);
            }));
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"网络没准备好!", u"关闭窗口将退出基站发射,确定要退出吗？",
                                                 u"关闭窗口将退出基站发射,确定要退出吗？"}));
}

// Taps a box of the caster page and types on the keyboard that opens, key by
// visible key: the number pad for digits, Shift for capitals.
bool TypeInto(CWnd* page, int id, const std::u16string& text) {
  constexpr int kClear = 1130, kNumbers = 1112, kLetters = 1114;
  bool typed = false;
  uitest::KeyboardWatch watch([&](CInputDlg* kb) {
    if (typed) {  // the focus coming back: nothing more to type
      uitest::Click(kb, IDCANCEL);
      return;
    }
    receivertest::PressKey(*kb, kClear);
    for (char16_t ch : text) {
      int key = receivertest::KeyFor(*kb, ch);
      if (!key) {
        receivertest::PressKey(*kb, (ch >= u'0' && ch <= u'9') ? kNumbers : kLetters);
        key = receivertest::KeyFor(*kb, ch);
      }
      if (!key) {
        receivertest::PressKey(*kb, CInputDlg::kLetterIds[19]);  // Shift
        key = receivertest::KeyFor(*kb, ch);
      }
      ASSERT_NE(0, key) << "no key for " << static_cast<int>(ch);
      receivertest::PressKey(*kb, key);
    }
    receivertest::PressKey(*kb, IDOK);
    typed = true;
  });
  QTest::mouseClick(page->GetDlgItem(id)->GetWidget(), Qt::LeftButton);
  return uitest::PumpUntil([&] { return typed && !uitest::ActiveKeyboard() && CWnd::GetActiveWindow() == page; }, 3000);
}

// After a restart the receiver has not told its serial number yet, so the
// base has no identity: the caster page shows the mount point that GPS.cfg
// holds and 确定 keeps it; an upload without a mount point is refused before
// it connects, and the one after it logs in with the mount point.
TEST_P(UploadScreens, AfterARestartTheStoredMountPointIsShownKeptAndSent) {
  ASSERT_TRUE(platform::testing::HaveProgram("xmllint")) << "xmllint reads GPS.cfg";
  Caster caster;
  ASSERT_GT(caster.port, 0) << caster.Log();
  ReceiverRig rig("UploadRestart");
  ASSERT_TRUE(rig.manage.m_ReplyParser.deviceInfo.serial.IsEmpty());
  Config_WorkingMode mode = rig.config.GetWorkingMode();
  mode.Mode = 1;
  mode.DataLink.Network.Ntrip.TCPPar = {u"127.0.0.1", caster.port};
  mode.DataLink.Network.Ntrip.AccountPar = {u"user", u"pw42x"};
  mode.DataLink.Network.Ntrip.MountPoint = u"MNT42";
  ASSERT_TRUE(rig.config.SetWorkingMode(mode));
  const fs::path cfg = rig.programHost / "GPS.cfg";
  EXPECT_EQ("MNT42\n", platform::testing::RunCommand("xmllint --xpath 'string(/HEAD/GPSConfig/DataLink/Network/"
                                                     "Ntrip_MountPoint)' '" + cfg.string() + "'"));
  // The restart: a new store reads the file, and the base set-up hands its
  // caster record to the upload.
  CGPSConfig restarted;
  restarted.SetFolder(rig.context.programFolder + u"\\");
  restarted.SetDefaultFolder(rig.context.programFolder + u"\\");
  ASSERT_TRUE(restarted.Load());
  rig.context.config = &restarted;
  CDeviceDatalinkExtendsourceNtripHandDlg dlg(rig.context, nullptr, nullptr);
  dlg.m_NtripPar = restarted.GetWorkingMode().DataLink.Network.Ntrip;
  MessageBoxRecorder boxes;
  boxes.Answer(IDOK);
  boxes.Answer(IDYES);
  const std::string screen = std::to_string(GetParam().first);
  struct Shown {
    CString address, port, mountPoint, password;
  };
  std::vector<Shown> shown;
  // Opens the caster page, notes what it shows, types a mount point when one
  // is given and taps 确定.
  const auto settings = [&](const std::u16string* mountPoint) {
    uitest::OnNextDialog<CDeviceDataLinkNetworkCORSDlg>([&](CDeviceDataLinkNetworkCORSDlg& page) {
      Shown s;
      page.GetDlgItemText(1086, s.address);
      page.GetDlgItemText(1087, s.port);
      page.GetDlgItemText(1088, s.mountPoint);
      page.GetDlgItemText(1027, s.password);
      shown.push_back(s);
      if (shown.size() == 1) uitest::SaveScreenshot(&page, "ntrip_upload_caster_30256_" + screen);
      if (mountPoint) EXPECT_TRUE(TypeInto(&page, 1088, *mountPoint));
      uitest::Click(&page, IDOK);
    });
    uitest::Click(&dlg, 1011);
  };
  const std::u16string none, mount = u"MNT42";
  uitest::RunModal(dlg, [&] {
    settings(nullptr);
    EXPECT_EQ(dlg.m_NtripPar.MountPoint, CString(u"MNT42"));
    settings(&none);
    EXPECT_TRUE(dlg.m_NtripPar.MountPoint.IsEmpty());
    uitest::Click(&dlg, 1006);
    EXPECT_TRUE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(1011)->IsWindowEnabled());
    EXPECT_TRUE(Status(dlg).empty()) << "nothing started";
    settings(&mount);
    uitest::Click(&dlg, 1006);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"基站挂载成功!"); }, 10000)) << caster.Log();
    uitest::Click(&dlg, 1010);
    uitest::Click(&dlg, IDCANCEL);
  });
  ASSERT_EQ(shown.size(), 3u);
  const CString port = CString::FromUtf8(std::to_string(caster.port));
  EXPECT_EQ(shown[0].address, CString(u"127.0.0.1"));
  EXPECT_EQ(shown[0].port, port);
  EXPECT_EQ(shown[0].mountPoint, CString(u"MNT42")) << "the stored mount point after the restart";
  EXPECT_EQ(shown[0].password, CString(u"pw42x"));
  EXPECT_TRUE(shown[2].mountPoint.IsEmpty()) << "the emptied one stays empty";
  EXPECT_EQ(boxes.Texts(), (std::vector<CString>{u"接入点不能为空，请检查！", u"关闭窗口将退出基站发射,确定要退出吗？"}));
  // One login only, the refused start's never reached the caster.
  const auto sources = caster.Lines("source ");
  ASSERT_EQ(sources.size(), 1u) << caster.Log();
  EXPECT_NE(sources[0].find("pass=pw42x mount=MNT42 request=" +
                            Hex("SOURCE pw42x /MNT42 \r\n\r\n Source-Agent: NTRIP Ntrip-Server 1.3.1\r\n\r\n")),
            std::string::npos)
      << sources[0];
}

INSTANTIATE_TEST_SUITE_P(Screens, UploadScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

TEST(NtripUpload, ADroppedCasterCountsDownAndConnectsAgainAndSplitIcyIsReadOnce) {
  uitest::EnsureApp(480, 640);
  Caster caster({"--split-icy", "--drop-after", "100"});
  ASSERT_GT(caster.port, 0) << caster.Log();
  ReceiverRig rig("Upload");
  rig.position = Fix();
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  CDeviceDatalinkExtendsourceNtripHandDlg dlg(rig.context, nullptr, nullptr);
  dlg.m_NtripPar = Server(caster.port);
  const std::string block(60, 'x');
  const auto feed = [&] {
    ::SendMessage(rig.slot, WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(block.data()), static_cast<LPARAM>(block.size()));
  };
  uitest::RunModal(dlg, [&] {
    uitest::Click(&dlg, 1006);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"基站挂载成功!"); }, 10000));
    const std::vector<CString> mounted = Status(dlg);
    EXPECT_EQ(std::count(mounted.begin(), mounted.end(), CString(u"基站挂载成功!")), 1) << "the split answer is read once";
    feed();
    feed();  // past the caster's 100 bytes: it drops the line
    ASSERT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"连接断开!"); }, 10000));
    EXPECT_EQ(dlg.m_nSent, 120);
    feed();
    EXPECT_EQ(dlg.m_nSent, 120) << "nothing counted while the line is down";
    // The dialog's own one-second timer counts down and tries again; the
    // socket's threads finish with the old line meanwhile, as in the field.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !caster.Lines("source 2").empty() && dlg.m_Socket.IsConnected(); }, 40000))
        << caster.Log();
    const std::vector<CString> rows = Status(dlg);
    const size_t before = static_cast<size_t>(std::find(rows.begin(), rows.end(), CString(u"连接断开!")) - rows.begin()) + 1;
    ASSERT_GE(rows.size(), before + 22);
    for (int i = 0; i < 20; ++i) {
      CString expected;
      expected.Format(u"重新连接(%d)", 20 - i);
      EXPECT_EQ(rows[before + static_cast<size_t>(i)], expected);
    }
    EXPECT_EQ(rows[before + 20], CString(u"正在连接..."));
    EXPECT_EQ(rows[before + 21], CString(u"连接成功!"));
    feed();
    EXPECT_EQ(dlg.m_nSent, 180) << "the count goes on across connections";
    uitest::Click(&dlg, 1010);
    EXPECT_EQ(Status(dlg).back(), CString(u"停止!"));
    EXPECT_TRUE(dlg.GetDlgItem(1006)->IsWindowEnabled());
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_GE(caster.Lines("closed 1").size(), 1u);
}

// A caster that stops answering after the drop: an attempt that neither
// connects nor fails is followed by five silent seconds and a new countdown,
// so attempts come 26 seconds apart.
TEST(NtripUpload, AttemptsWithoutAnAnswerCome26SecondsApart) {
  uitest::EnsureApp(480, 640);
  Caster caster({"--drop-after", "10", "--stall-after-drop"});
  ASSERT_GT(caster.port, 0) << caster.Log();
  ReceiverRig rig("Upload");
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  CDeviceDatalinkExtendsourceNtripHandDlg dlg(rig.context, nullptr, nullptr);
  dlg.m_NtripPar = Server(caster.port);
  const std::string block(20, 'x');
  std::vector<int> attempts;
  uitest::RunModal(dlg, [&] {
    dlg.KillTimer(CDeviceDatalinkExtendsourceNtripHandDlg::kTimerId);
    uitest::Click(&dlg, 1006);
    ASSERT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"基站挂载成功!"); }, 10000));
    ::SendMessage(rig.slot, WM_RECEIVER_DATA, reinterpret_cast<WPARAM>(block.data()), static_cast<LPARAM>(block.size()));
    ASSERT_TRUE(uitest::PumpUntil([&] { return Shows(dlg, u"连接断开!") && !caster.Lines("stalled").empty(); }, 10000));
    for (int t = 1; t <= 50; ++t) {
      const size_t rows = Status(dlg).size();
      dlg.OnTimer(CDeviceDatalinkExtendsourceNtripHandDlg::kTimerId);
      const std::vector<CString> now = Status(dlg);
      if (now.size() > rows && now.back() == CString(u"正在连接...")) attempts.push_back(t);
      EXPECT_FALSE(dlg.m_Socket.IsConnected()) << t;
    }
    uitest::Click(&dlg, 1010);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(attempts, (std::vector<int>{21, 47}));
}

TEST(NtripUpload, SettingsComeFromTheBasePageOfTheStoredNetwork) {
  uitest::EnsureApp(480, 640);
  ReceiverRig rig("Upload");
  rig.position = Fix();
  setenv("SATWIRE_GPS_BOARD_ID", "20001", 1);
  rig.manage.m_ReplyParser.deviceInfo.serial = u"BASE01";
  MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  CDeviceDatalinkExtendsourceNtripHandDlg dlg(rig.context, nullptr, nullptr);
  dlg.m_NtripPar = Server(2101);
  uitest::RunModal(dlg, [&] {
    uitest::OnNextDialog<CDeviceDataLinkNetworkCORSDlg>([](CDeviceDataLinkNetworkCORSDlg& page) {
      EXPECT_EQ(page.m_nWorkingMode, 1);
      EXPECT_EQ(page.m_nRecordMode, 3);
      EXPECT_FALSE(page.GetDlgItem(1013)->IsWindowVisible());
      page.SetDlgItemText(1027, u"newpass");
      uitest::Click(&page, IDOK);
    });
    uitest::Click(&dlg, 1011);
    uitest::Click(&dlg, IDCANCEL);
  });
  unsetenv("SATWIRE_GPS_BOARD_ID");
  EXPECT_EQ(dlg.m_NtripPar.AccountPar.Password, CString(u"newpass"));
  EXPECT_EQ(dlg.m_NtripPar.MountPoint, CString(u"BASE01")) << "a base's mount point is its identity";
}

}  // namespace

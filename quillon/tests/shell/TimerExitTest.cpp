// The one-second tick, the exit prompt and the about box.
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>

#include <fstream>
#include <regex>
#include <sstream>
#include <ctime>

#include "common/PromptDlg.h"
#include "satwire/SocketClient.h"

#include "ShellTestSupport.h"
#include "common/DeviceRootFixture.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Pump.h"
#include "project/Project.h"
#include "project/ProjectManageDlg.h"
#include "receiver/GPSConfig.h"
#include "res/ShellResources.h"
#include "shell/AboutBox.h"
#include "shell/ExitDlg.h"
#include "shell/MainFrame.h"

namespace {

class TimerTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
  }
};

TEST_F(TimerTest, FirstTickRunsTheStartWorkOnce) {
  CMainFrame frame;
  EXPECT_EQ(frame.m_nStartTicks, 0);
  frame.m_strWorkTotalPath = u"\\Projects";
  int managers = 0;
  CString closeText;
  // The handler runs inside the manager's modal loop and has to end the dialog, or TimerHeartbeat
  // would not return.
  shelltest::OnNextDialog<CProjectManageDlg>([&](CProjectManageDlg& d) {
    ++managers;
    d.GetDlgItemText(IDCANCEL, closeText);
    d.EndDialog(IDOK);  // as after opening a project
  });
  frame.TimerHeartbeat();
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(closeText, CString(u"退出"));  // at start-up closing it ends the program
  // Once the start work is done the counter sits at 11. Later tests set it to 11 to skip start-up;
  // a second tick neither moves it nor opens another manager.
  EXPECT_EQ(frame.m_nStartTicks, 11);
  frame.TimerHeartbeat();
  EXPECT_EQ(frame.m_nStartTicks, 11);
  EXPECT_EQ(managers, 1);
}

TEST_F(TimerTest, SilenceIsReportedAtSevenAndElevenTicks) {
  CMainFrame frame;
  shelltest::FixRecorder view;
  frame.m_hWndView = view.GetSafeHwnd();
  // Start-up is marked as done. With no OnReceiverData call the silence count grows by one on each
  // tick.
  frame.m_nStartTicks = 11;
  frame.m_CurrentPosition.Valid = 1;
  // Six silent ticks change nothing: the position stays valid and the view gets no update.
  for (int tick = 1; tick <= 6; ++tick) frame.TimerHeartbeat();
  EXPECT_EQ(frame.m_CurrentPosition.Valid, 1);
  EXPECT_TRUE(view.order.empty());
  // On the seventh silent tick the status text changes, the current position is marked invalid and
  // one update reaches the view.
  frame.TimerHeartbeat();  // 7
  EXPECT_EQ(frame.m_StatusText[PositionStatusText::Solution], CString(u"无数据"));
  EXPECT_EQ(frame.m_CurrentPosition.Valid, 0);
  EXPECT_EQ(view.order.size(), 1u);
  for (int tick = 8; tick <= 10; ++tick) frame.TimerHeartbeat();
  EXPECT_EQ(view.order.size(), 1u);  // reported once per silent period
  // On the eleventh tick a second text and a second update follow. Ticks 12 to 30 post nothing
  // more.
  frame.TimerHeartbeat();            // 11
  EXPECT_EQ(frame.m_StatusText[PositionStatusText::Solution], CString(u"无效数据"));
  EXPECT_EQ(view.order.size(), 2u);
  for (int tick = 12; tick <= 30; ++tick) frame.TimerHeartbeat();
  EXPECT_EQ(view.order.size(), 2u);
}

TEST_F(TimerTest, BytesEverySecondKeepTheCounterLow) {
  CMainFrame frame;
  frame.m_nStartTicks = 11;
  for (int tick = 0; tick < 20; ++tick) {
    // With the count cleared before each tick it never passes 1, so the no-data text never shows.
    frame.m_nNoDataSeconds = 0;  // what OnReceiverData does
    frame.TimerHeartbeat();
    EXPECT_LE(frame.m_nNoDataSeconds, 1);
  }
  EXPECT_NE(frame.m_StatusText[PositionStatusText::Solution], CString(u"无数据"));
}

TEST_F(TimerTest, ClockIsSetOnceAndNeverFor2011Or2050) {
  CMainFrame frame;
  frame.m_nStartTicks = 11;
  for (int year : {2011, 2050}) {
    // Dates in these two years are refused, so the clock stays unset.
    frame.m_CurrentPosition.UTCDate = DateData{year, 6, 1};
    frame.TimerHeartbeat();
    EXPECT_FALSE(frame.m_bClockSet) << year;
  }
  // The real time is saved first so the end of the test can put it back.
  SYSTEMTIME before{};
  GetSystemTime(&before);
  frame.m_CurrentPosition.UTCDate = DateData{2019, 4, 12};
  frame.m_CurrentPosition.UTCTime = TimeData{0, 39, 56.0};
  frame.TimerHeartbeat();
  EXPECT_TRUE(frame.m_bClockSet);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  EXPECT_EQ(now.wYear, 2019);
  EXPECT_EQ(now.wMonth, 4);
  // m_bClockSet already holds, so this later date is ignored and the year stays 2019.
  frame.m_CurrentPosition.UTCDate = DateData{2020, 1, 1};
  frame.TimerHeartbeat();
  GetSystemTime(&now);
  EXPECT_EQ(now.wYear, 2019);  // once only
  SetSystemTime(&before);      // the process clock back for the other tests
}

// A receiver of the program's own family on a pty, as the exit prompt and
// the meridian check see it.
class OpenReceiverTest : public TimerTest {
 protected:
  void SetUp() override {
    TimerTest::SetUp();
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    // The name carries COM9, matching Port 9 below, and points at the pty's port end. It is set
    // before the frame is built or the port opened.
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    frame = std::make_unique<CMainFrame>();
    Config_GPSParameter par;
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort.Port = 9;
    par.CommunicatePar.SerialPort.Baud = 115200;
    frame->m_GPSConfig.SetGPSParameter(par);
    ASSERT_EQ(frame->m_GPSManage.SetGPSPar(par), 1);
    // The fake receiver starts with no scripted lines on the peer end. Open is only tried once it
    // runs.
    receiver = std::make_unique<shelltest::FakeReceiver>(pair.PeerDevice(), std::vector<std::string>{});
    ASSERT_TRUE(receiver->Started()) << receiver->Error();
    ASSERT_EQ(frame->m_GPSManage.Open(), 1);
  }
  void TearDown() override {
    // The port is closed before the frame goes, and the variable is removed so later tests don't
    // inherit the mapping.
    if (frame) frame->m_GPSManage.Close(1, 0);
    frame.reset();
    receiver.reset();
    unsetenv("SUITE_PORT_COM9");
    TimerTest::TearDown();
  }
  platform::testing::PtyPair pair;
  std::unique_ptr<CMainFrame> frame;
  std::unique_ptr<shelltest::FakeReceiver> receiver;
};

TEST_F(OpenReceiverTest, SwitchOffBoxIsOfferedWhileTheReceiverSpokeLessThanTenSecondsAgo) {
  for (auto size : {std::pair{480, 640}, std::pair{240, 320}}) {
    // Both the platform size and the metrics are changed so the dialog lays out at this size.
    platform::SetScreenSize(size.first, size.second);
    FillScreenMetrics(size.first, size.second);
    for (int silent : {9, 10}) {
      // The silence count is set before each DoModal. 9 seconds must show the checkbox and 10 must
      // hide it; it starts unchecked in both cases.
      frame->m_nNoDataSeconds = silent;
      CExitDlg dlg;
      bool shown = true;
      int checked = -1;
      shelltest::OnNextDialog<CExitDlg>([&](CExitDlg& d) {
        shown = d.GetDlgItem(1077)->IsWindowVisible();
        checked = static_cast<int>(d.IsDlgButtonChecked(1077));
        // The file name carries the width and the silence, for example exit_240_9.
        shelltest::Screenshot(&d, "exit_" + std::to_string(size.first) + "_" + std::to_string(silent));
        shelltest::Click(&d, IDCANCEL);
      });
      EXPECT_EQ(dlg.DoModal(), IDCANCEL);
      EXPECT_EQ(shown, silent == 9) << silent;
      EXPECT_EQ(checked, 0);
    }
  }
  // The default size is put back for whatever runs next in this process.
  platform::SetScreenSize(480, 640);
  FillScreenMetrics(480, 640);
}

TEST_F(OpenReceiverTest, TickedExitSendsThePowerOffTextTwiceBeforeThePortCloses) {
  // A receiver that has just spoken, so the switch-off box is offered.
  frame->m_nNoDataSeconds = 0;
  shelltest::OnNextDialog<CExitDlg>([](CExitDlg& d) {
    d.CheckDlgButton(1077, BST_CHECKED);
    shelltest::Click(&d, IDOK);
  });
  const auto start = std::chrono::steady_clock::now();
  frame->OnExitPrompt();
  // Measures OnExitPrompt alone, which includes the pause between the two texts.
  const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The port closes on its worker.
  EXPECT_TRUE(platform::testing::PumpUntil([&] { return !frame->m_GPSManage.IsOpen(); }, 5000));
  ASSERT_TRUE(platform::testing::PumpUntil(
      [&] {
        const std::string log = receiver->LineLog();
        // find and rfind give different positions only when the text is in the line log at least
        // twice. The raw log must also hold both texts back to back, each ending in CRLF.
        return log.find("SET,DEVICE.POWEROFF") != log.rfind("SET,DEVICE.POWEROFF") &&
               receiver->RawLog().find("SET,DEVICE.POWEROFF\r\nSET,DEVICE.POWEROFF\r\n") != std::string::npos;
      },
      15000))
      << receiver->LineLog();
  const std::string log = receiver->LineLog();
  // Each logged line starts with a seconds timestamp. Exactly two power-off lines must match.
  std::regex line(R"((\d+\.\d+) SET,DEVICE\.POWEROFF)");
  std::vector<double> times;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    times.push_back(std::stod((*it)[1]));
  ASSERT_EQ(times.size(), 2u) << log;
  // The texts leave 200 ms apart; the close then lets the second reach the
  // line instead of waiting. On the wire a loaded machine may bunch them
  // (the first waits for the write thread), so the pause is checked where it
  // is made: a lower bound that load can only lengthen.
  EXPECT_GE(spent, 0.2);
  // The raw log is checked once more after the timing, so both texts arrived whole and in order.
  EXPECT_NE(receiver->RawLog().find("SET,DEVICE.POWEROFF\r\nSET,DEVICE.POWEROFF\r\n"), std::string::npos);
}

TEST_F(TimerTest, AboutBoxAtBothSizes) {
  CMainFrame frame;
  for (auto size : {std::pair{480, 640}, std::pair{240, 320}}) {
    platform::SetScreenSize(size.first, size.second);
    FillScreenMetrics(size.first, size.second);
    CAboutDlg about;
    CString version, date;
    // The handler reads both texts and saves a picture before pressing OK, which ends the modal
    // loop.
    shelltest::OnNextDialog<CAboutDlg>([&](CAboutDlg& d) {
      d.GetDlgItemText(1080, version);
      d.GetDlgItemText(1113, date);
      shelltest::Screenshot(&d, "about_" + std::to_string(size.first));
      shelltest::Click(&d, IDOK);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    EXPECT_EQ(version, CString(u"Bellaro 2.0"));
    EXPECT_EQ(date, CString(u"编译日期:2015-1-4"));
  }
  // Restored so later tests in this process start from the default size.
  platform::SetScreenSize(480, 640);
  FillScreenMetrics(480, 640);
}

}  // namespace

namespace {

TEST_F(OpenReceiverTest, MeridianFarFromThePositionIsPromptedOncePerProject) {
  {
    // A minimal project file, written in the host folder that the device path \P1.GSW below is
    // opened from.
    std::ofstream gsw(Host("P1.GSW"));
    gsw << "<WORK><HEAD/></WORK>";
  }
  ASSERT_TRUE(frame->m_Project.Open(u"\\P1.GSW"));
  CoordinateSystem_Parameter cs = frame->m_CoordinateSystem.GetCoordinateSystemPar();
  // 114 degrees in radians. The fix's longitude of 120.5 lies 6.5 degrees away from it.
  cs.ProjectPar.CentralMeridian = 114.0 * 0.017453292519943295;
  frame->m_CoordinateSystem.SetCoordinateSystemPar(cs);
  frame->m_nStartTicks = 11;
  // The silence count is cleared before each tick so every tick sees a receiver that has just
  // spoken.
  frame->m_nNoDataSeconds = 0;
  CGPSPositionData& fix = frame->m_CurrentPosition;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.Position.L = 120.5;
  frame->TimerHeartbeat();
  EXPECT_EQ(frame->m_pPromptDlg, nullptr);  // checked only after a project was opened
  // 6.5 degrees from the meridian raises the prompt on this tick and marks it open.
  frame->m_bMeridianChecked = FALSE;        // what creating or opening a project does
  frame->m_nNoDataSeconds = 0;
  frame->TimerHeartbeat();
  EXPECT_TRUE(frame->m_bMeridianPromptOpen);
  ASSERT_NE(frame->m_pPromptDlg, nullptr);
  CPromptDlg* first = frame->m_pPromptDlg;
  frame->m_nNoDataSeconds = 0;
  frame->TimerHeartbeat();
  EXPECT_EQ(frame->m_pPromptDlg, first);  // no second prompt
  fix.Position.L = 119.9;                 // within 6 degrees
  frame->m_bMeridianChecked = FALSE;
  frame->m_bMeridianPromptOpen = FALSE;
  frame->m_nNoDataSeconds = 0;
  // 119.9 is 5.9 degrees from 114, so even with both flags cleared no prompt opens.
  frame->TimerHeartbeat();
  EXPECT_FALSE(frame->m_bMeridianPromptOpen);
}

TEST_F(OpenReceiverTest, WorkingModeReplyAsksATiltSensorForOneOutputPerSecondWithCrLf) {
  frame->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  // With a sensor present, the reply handler asks for one output per second. SetSensorFrequency(5)
  // then sends its own request, and both reach the raw log ending in CRLF.
  frame->OnWorkingModeReply();
  EXPECT_TRUE(frame->SetSensorFrequency(5));
  ASSERT_TRUE(platform::testing::PumpUntil(
      [&] { return receiver->RawLog().find("SET,SENSOR.FREQUENCY,5\r\n") != std::string::npos; }, 3000))
      << receiver->RawLog();
  EXPECT_NE(receiver->RawLog().find("SET,SENSOR.FREQUENCY,1\r\n"), std::string::npos);
  frame->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 0;
  // With no sensor the request is refused and returns false.
  EXPECT_FALSE(frame->SetSensorFrequency(1));
}

// Python's datetime is the peer; the host's zone must not matter.
TEST(UtcToLocalPeer, AgreesWithPythonUnderTwoHostZones) {
  // Each row holds year, month, day, hour, minute, seconds and the zone offset in hours. For
  // example, 2014-12-31 20:00 with +8 becomes 2015-01-01 04:00, which crosses a year; 2016-02-29
  // 23:59 with +8 checks a leap day.
  const std::string cases = "2014 12 31 20 0 0.5 8\n2015 1 1 3 0 0 -5\n2016 2 29 23 59 59.9 8\n"
                            "2015 6 30 16 30 12.2 8\n2015 3 1 2 0 0 -5\n2020 12 31 23 0 0 1\n";
  const std::string script =
      "import sys,datetime\n"
      "for l in sys.stdin:\n"
      " y,mo,d,h,mi,s,z=l.split()\n"
      " t=datetime.datetime(int(y),int(mo),int(d),int(h),int(mi),int(float(s)))\n"
      " t=t+datetime.timedelta(hours=int(z)) if int(z)>=1 else t-datetime.timedelta(hours=abs(int(z)))\n"
      " print(t.year,t.month,t.day,t.hour,t.minute,t.second)\n";
  int status = -1;
  const std::string expected = shelltest::RunCommand(
      "printf '" + cases + "' | python3 -c '" + script + "'", &status);
  ASSERT_EQ(status, 0) << "python3 is needed";
  // TZ is saved here, then restored and re-read with tzset at the end, so the zones set below
  // don't leak into later tests.
  const char* saved = std::getenv("TZ");
  const std::string old = saved ? saved : "";
  for (const char* tz : {"Asia/Shanghai", "America/New_York"}) {
    setenv("TZ", tz, 1);
    tzset();
    std::istringstream in(cases), want(expected);
    int y, mo, d, h, mi, z;
    double s;
    while (in >> y >> mo >> d >> h >> mi >> s >> z) {
      LocalDateOut date;
      LocalTimeOut time;
      // Only the offset z decides the shift. The result must be the same under both host zones.
      ASSERT_EQ(CMainFrame::UtcToLocal(y, mo, d, h, mi, s, date, time, z, 0, 0.0), 1);
      int ey, emo, ed, eh, emi, es;
      want >> ey >> emo >> ed >> eh >> emi >> es;
      EXPECT_EQ(date.Year, ey) << tz;
      EXPECT_EQ(date.Month, emo) << tz;
      EXPECT_EQ(date.Day, ed) << tz;
      EXPECT_EQ(time.Hour, eh) << tz;
      EXPECT_EQ(time.Minute, emi) << tz;
      EXPECT_EQ(time.Second, es) << tz;
    }
  }
  if (old.empty())
    unsetenv("TZ");
  else
    setenv("TZ", old.c_str(), 1);
  tzset();
}

}  // namespace

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// A TCP listener on 127.0.0.1 that the test polls from its loop.
struct Listener {
  // Port 0 lets the system choose a free port, which getsockname reads back. The listening socket
  // is made non-blocking so Poll never stalls the loop that pumps the frame.
  int fd = -1;
  int client = -1;
  int port = 0;
  std::string received;
  Listener() {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    port = ntohs(a.sin_port);
    listen(fd, 4);
    fcntl(fd, F_SETFL, O_NONBLOCK);
  }
  ~Listener() {
    if (client >= 0) close(client);
    if (fd >= 0) close(fd);
  }
  // Accepts at most one client, then drains whatever is readable. The non-blocking read stops the
  // loop when no data is waiting or the peer has closed.
  void Poll() {
    if (client < 0) {
      client = accept(fd, nullptr, nullptr);
      if (client >= 0) fcntl(client, F_SETFL, O_NONBLOCK);
    }
    if (client >= 0) {
      char buffer[1024];
      ssize_t n;
      while ((n = read(client, buffer, sizeof buffer)) > 0) received.append(buffer, static_cast<size_t>(n));
    }
  }
};

TEST_F(OpenReceiverTest, GgaGoesToTheCallbackLinkEveryIntervalPlusOneTicksAfterItReconnects) {
  Listener server;
  CallbackPar callback;
  callback.AutoConn = 1;
  callback.bGGACallback = 1;
  callback.Network.Ntrip.TCPPar.Address = u"127.0.0.1";
  callback.Network.Ntrip.TCPPar.Port = server.port;
  callback.Network.UploadGGAInterval = 5;
  frame->m_GPSConfig.SetCallbackPar(callback);
  frame->m_nStartTicks = 11;
  CGPSPositionData& fix = frame->m_CurrentPosition;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.SatellitesLocked = 12;
  fix.SatellitesTracked = 12;  // the sentence's count; gpsd takes none as no fix
  fix.HDOP = 0.64;
  fix.Position = BLHCoord{-45.877567167, 170.500111333, 16.0};
  fix.UTCDate = DateData{2019, 4, 12};
  fix.UTCTime = TimeData{0, 39, 56.0};
  // The clock is already marked as set, so the tick does not try to set it from this position.
  frame->m_bClockSet = TRUE;
  // Both counters are cleared so every tick sees fresh data. The UTC second moves on after each
  // tick, so each sentence sent carries a new second.
  auto tick = [&] {
    frame->m_nNoDataSeconds = 0;
    frame->m_nNoFixSeconds = 0;
    frame->TimerHeartbeat();
    // One fix a second, the clock carried as the receiver's is.
    if ((fix.UTCTime.Second += 1.0) >= 60.0) {
      fix.UTCTime.Second -= 60.0;
      ++fix.UTCTime.Minute;
    }
  };
  for (int i = 1; i <= 9; ++i) tick();
  EXPECT_FALSE(frame->m_SocketClientGGA.IsConnected());
  tick();  // the tenth tick asks for the connection
  ASSERT_TRUE(platform::testing::PumpUntil(
      [&] {
        server.Poll();
        return frame->m_SocketClientGGA.IsConnected() && server.client >= 0;
      },
      5000));
  for (int i = 0; i < 13; ++i) tick();  // sends on the 1st, 7th and 13th
  ASSERT_TRUE(platform::testing::PumpUntil(
      [&] {
        server.Poll();
        size_t count = 0;
        // Pumps until at least three GGA texts have arrived. The exact count of three is checked
        // below.
        for (size_t p = server.received.find("GGA"); p != std::string::npos; p = server.received.find("GGA", p + 1))
          ++count;
        return count >= 3;
      },
      3000))
      << server.received;
  size_t count = 0;
  for (size_t p = server.received.find("GGA"); p != std::string::npos; p = server.received.find("GGA", p + 1))
    ++count;
  EXPECT_EQ(count, 3u) << server.received;
  // Each sentence carries the fix and a checksum that an NMEA reader accepts.
  std::istringstream lines(server.received);
  std::string line;
  int sentences = 0;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++sentences;
    const size_t star = line.find('*');
    ASSERT_NE(star, std::string::npos) << line;
    unsigned sum = 0;
    // The NMEA checksum is the XOR of every byte between the leading $ and the *, compared with
    // the hex digits after the star.
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    EXPECT_EQ(std::stoul(line.substr(star + 1), nullptr, 16), sum) << line;
    // The position's -45.877567167 and 170.500111333 are written as degrees and minutes: 45 deg
    // 52.65403 min S and 170 deg 30.00668 min E.
    EXPECT_NE(line.find(",4552.65403,S,17030.00668,E,"), std::string::npos) << line;
  }
  EXPECT_EQ(sentences, 3);
  // gpsd ends a fix when a sentence of the next second arrives, so three
  // sentences of three seconds give two reports (one of one second, none).
  const std::string log = ::testing::TempDir() + "callback_" + std::to_string(::getpid()) + ".nmea";
  std::ofstream(log, std::ios::binary) << server.received;
  int status = 0;
  // gpsdecode -d turns the NMEA into JSON with one object per line. Only TPV objects are counted.
  const std::string json = shelltest::RunCommand("gpsdecode -d < " + log, &status);
  ASSERT_EQ(status, 0) << "gpsd's gpsdecode is needed (gpsd-tools)";
  std::vector<std::string> reports;
  std::istringstream jsonLines(json);
  while (std::getline(jsonLines, line))
    if (line.find("\"class\":\"TPV\"") != std::string::npos) reports.push_back(line);
  ASSERT_EQ(reports.size(), 2u) << json;
  for (const std::string& r : reports) {
    EXPECT_NE(r.find("\"lat\":-45.877567"), std::string::npos) << r;
    EXPECT_NE(r.find("\"lon\":170.500111"), std::string::npos) << r;
  }
}

}  // namespace

#include "satwire/GPSObjectFactory.h"

namespace {

// A correction source that only keeps the GGA the frame hands it.
class GgaKeepingSource : public CGPSExtendSource {
 public:
  // Every lifecycle call succeeds and does nothing, so the source always reports itself as
  // started.
  int GetType() override { return 1; }
  int Start(int) override { return 1; }
  void Stop() override {}
  int IsStart() override { return 1; }
  void Process_OnTimer() override {}
  // Reads the GGA text held in m_strGGA and empties it, so a non-empty result means a new
  // hand-over since the last take.
  CString TakeGGA() {
    CString gga = m_strGGA;
    m_strGGA.Empty();
    return gga;
  }
};

class GgaKeepingFactory : public CGPSObjectFactory {
 public:
  // Hands out a new GgaKeepingSource whatever type is asked for.
  CGPSExtendSource* CreateExtendSource(int) override { return new GgaKeepingSource; }
};

TEST_F(OpenReceiverTest, GgaGoesToTheControllersCorrectionSourceEveryElevenTicks) {
  frame->m_GPSManage.SetObjectFactory(std::make_unique<GgaKeepingFactory>());
  GPS_Difference_ExtendSource settings;
  settings.Type = 1;
  frame->m_GPSManage.SetExtendSource(settings, 1);  // drop the source the receiver came with
  frame->m_GPSManage.SetExtendSource(settings, 0);
  // The source now in use must be the one this factory made.
  auto* source = dynamic_cast<GgaKeepingSource*>(frame->m_GPSManage.GetGPSExtendSource());
  ASSERT_NE(source, nullptr);
  Config_WorkingMode mode = frame->m_GPSConfig.GetWorkingMode();
  mode.Mode = 2;           // rover
  mode.DataLink.Type = 4;  // corrections fetched by the controller
  frame->m_GPSConfig.SetWorkingMode(mode);
  frame->m_nStartTicks = 11;
  frame->m_bClockSet = TRUE;
  CGPSPositionData& fix = frame->m_CurrentPosition;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.SatellitesTracked = 9;
  fix.Position = BLHCoord{31.5, 121.25, 10.0};
  fix.UTCTime = TimeData{8, 5, 3.0};
  // The ticks run far faster than the receiver talks: keep the port's
  // 30-tick silence watchdog from closing the link under a loaded machine.
  frame->m_GPSManage.m_Port.SetAutoMode(0);
  std::vector<int> sentAt;
  // With the controller fetching corrections, the GGA is handed over on ticks 11, 22 and 33. Each
  // one equals what CompagesGGA builds from the current position.
  for (int t = 1; t <= 34; ++t) {
    frame->m_nNoDataSeconds = 0;
    frame->m_nNoFixSeconds = 0;
    frame->TimerHeartbeat();
    const CString gga = source->TakeGGA();
    if (gga.IsEmpty()) continue;
    sentAt.push_back(t);
    EXPECT_EQ(gga, frame->m_GPSManage.CompagesGGA(fix)) << t;
  }
  EXPECT_EQ(sentAt, (std::vector<int>{11, 22, 33}));

  // Another data link: the source hears nothing.
  mode.DataLink.Type = 1;
  frame->m_GPSConfig.SetWorkingMode(mode);
  // With data link type 1, twelve more ticks hand over no GGA.
  for (int t = 1; t <= 12; ++t) frame->TimerHeartbeat();
  EXPECT_TRUE(source->TakeGGA().IsEmpty());
}

}  // namespace

// The working-mode screen's set-ups sent to the scripted receiver on a pty:
// each logged sequence equals the command set's own steps for the same
// working mode, and the mode is stored only when every step was answered.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/FrameLink.h"
#include "common/ProgressDlg.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "receiver/DeviceModeBaseDlg.h"
#include "receiver/DeviceModeDlg.h"
#include "receiver/DeviceModeRoverDlg.h"
#include "receiver/DeviceModeStaticDlg.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSManage.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"

namespace {

const char kReadBack[] = "GETALL=@GNSS,GET,BLUETOOTH.MODEL,R4";

std::string Python(const std::string& expression) {
  std::string out;
  FILE* p = popen(("python3 -c 'print(" + expression + ", end=\"\")'").c_str(), "r");
  if (!p) return out;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

class WorkModeSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    std::filesystem::create_directories(uitest::DeviceRoot() / "WS" / "P");
    std::filesystem::create_directories(uitest::DeviceRoot() / "WS" / "Program");
    config.SetFolder(u"\\WS\\P");
    config.SetDefaultFolder(u"\\WS\\Program");
    Config_GPSParameter par = config.GetGPSParameter();
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort = {9, 57600};
    ASSERT_TRUE(config.SetGPSParameter(par));
    ASSERT_EQ(manage.SetGPSPar(par), 1);
    manage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    TheFrameLink().gpsManage = &manage;
    context.manage = &manage;
    context.config = &config;
  }
  void TearDown() override {
    TheFrameLink().gpsManage = nullptr;
    manage.Close(1, 0);
    unsetenv("SUITE_PORT_COM9");
  }
  // Opens the port and lets the manager send its own start-up commands
  // first, so that the set-ups' lines follow them undisturbed. They go out
  // on the 31st tick; the port's watchdog closes a silent port on the 30th
  // and, whenever its close thread gets there first, they would wait for
  // the reopening and fall among the set-up's lines: the watchdog is off
  // until they are out. The receiver logs them when it gets to run, which
  // under load can be late: a marker line written after them must be in
  // its log before the count may settle.
  void OpenSettled(const FakeReceiver& rx) {
    ASSERT_EQ(manage.Open(), 1);
    manage.m_Port.SetAutoMode(0);
    for (int i = 0; i < 35; ++i) manage.Process_OnTimer();
    ASSERT_EQ(manage.m_Port.WritePort(CString(u"#settled")), 1);
    manage.m_Port.SetAutoMode(1);
    ASSERT_TRUE(uitest::PumpUntil([&] { return rx.Marked("#settled"); }, 20000)) << rx.LineLog();
    size_t count = 0;
    uitest::PumpUntil([&] {
      const size_t now = rx.Lines().size();
      if (now == count && now > 0) return true;
      count = now;
      uitest::Pump(300);
      return false;
    });
  }
  void Store(const Config_WorkingMode& mode) { ASSERT_TRUE(config.SetWorkingMode(mode)); }
  std::string ProjectFile() const {
    std::ifstream in(uitest::DeviceRoot() / "WS" / "P" / "GPS.cfg", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // The working-mode screen: the set-up button pressed, its dialog confirmed
  // as `confirm` leaves it, the sequence run to its end; the user cancels it
  // once `giveUp` holds. Returns the screen's result.
  template <class Setup>
  INT_PTR RunSetup(int button, const std::function<void(Setup&)>& confirm,
                   const std::function<bool()>& giveUp = nullptr) {
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
    tick.start(100);
    CDeviceModeDlg dlg;
    dlg.m_Context = context;
    return uitest::RunModal(dlg, [&] {
      uitest::OnNextDialog<Setup>([&](Setup& s) {
        if (confirm) confirm(s);
        uitest::Click(&s, IDOK);
      });
      uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& p) {
        uitest::PumpUntil([&] { return !p.m_bRunning || !p.IsWindowVisible() || (giveUp && giveUp()); }, 20000);
        if (p.IsWindowVisible()) uitest::Click(&p, IDCANCEL);
      });
      uitest::Click(&dlg, button);
    });
  }
  // The lines logged from `from` on, resends and the manager's own reads left out.
  static std::vector<std::string> Sent(const FakeReceiver& rx, size_t from) {
    std::vector<std::string> out;
    const std::vector<std::string> all = rx.Lines();
    for (size_t i = from; i < all.size(); ++i) {
      if (all[i].rfind("GET,", 0) == 0) continue;
      if (!out.empty() && out.back() == all[i]) continue;
      out.push_back(all[i]);
    }
    return out;
  }
  // The command set's own steps for a set-up.
  static std::vector<std::string> Steps(const std::function<void(CGPSCommand_Norvo&)>& queue) {
    CGPSCommand_Norvo norvo;
    queue(norvo);
    std::vector<std::string> out;
    for (int i = 0; i < norvo.commandQueue.GetSize(); ++i) {
      CString line = norvo.commandQueue[i].command;
      line.TrimRight(u"\r\n");
      out.push_back(line.ToUtf8());
    }
    return out;
  }

  platform::testing::MessageBoxRecorder boxes;
  platform::testing::PtyPair pair;
  CGPSManage manage;
  CGPSConfig config;
  ReceiverLinkContext context;
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) manage.Process_RevData_GPS(w, l);
    return 0;
  }};
};

Config_WorkingMode NtripRover() {
  Config_WorkingMode w;
  w.Mode = 2;
  w.Option = {10, 0, 0, CString()};
  w.DataLink.Type = 1;
  w.DataLink.Network.ConnectionMode = 3;
  w.DataLink.Network.APN = {u"CMNET", u"", u""};
  w.DataLink.Network.Ntrip.TCPPar.Address = u"127.0.0.1";
  w.DataLink.Network.Ntrip.TCPPar.Port = 2101;
  w.DataLink.Network.Ntrip.MountPoint = u"RTCM32";
  w.DataLink.Network.Ntrip.AccountPar = {u"user", u"pass"};
  w.SatelliteSystem = {1, 1, 0, 1};
  w.Base.PDOPThreshold = 2.0;
  return w;
}

TEST_F(WorkModeSequence, RoverRoadOverTheNetworkLink) {
  FakeReceiver rx(pair.PeerDevice(), {"--reply", kReadBack});
  ASSERT_TRUE(rx.Ready());
  OpenSettled(rx);
  Store(NtripRover());
  Config_WorkingMode w = NtripRover();
  w.Option.ElevationMask = 15;

  // No switch changed: the rover's steps alone.
  size_t before = rx.Lines().size();
  EXPECT_EQ(IDOK, RunSetup<CDeviceModeRoverDlg>(1002, [](CDeviceModeRoverDlg& d) {
              d.m_pageOption.GetDlgItem(1042)->SetWindowText(u"15");
            }));
  const auto rover = Steps([&](CGPSCommand_Norvo& n) { n.Cmd_Set_Rover(w.Option, w.DataLink); });
  EXPECT_EQ(rover, Sent(rx, before));
  EXPECT_EQ("SET,DEVICE.SYS_MODE,ROVER", rover.front());
  EXPECT_EQ("GETALL", rover.back());
  EXPECT_EQ(15, config.GetWorkingMode().Option.ElevationMask);
  EXPECT_NE(std::string::npos, ProjectFile().find("<ElevationMask>15</ElevationMask>"));

  // One switch changed: all four satellite commands follow the rover's.
  before = rx.Lines().size();
  EXPECT_EQ(IDOK, RunSetup<CDeviceModeRoverDlg>(1002, [](CDeviceModeRoverDlg& d) {
              static_cast<CButton*>(d.m_pageSatellite.GetDlgItem(1079))->SetCheck(BST_CHECKED);
            }));
  w.SatelliteSystem.UseSBAS = 1;
  const auto withSystems = Steps([&](CGPSCommand_Norvo& n) {
    n.Cmd_Set_Rover(w.Option, w.DataLink);
    n.Cmd_Set_SatelliteSystem(w.SatelliteSystem, 0);
  });
  EXPECT_EQ(withSystems, Sent(rx, before));
  EXPECT_EQ(1, config.GetWorkingMode().SatelliteSystem.UseSBAS);
  EXPECT_EQ(1, manage.GetWorkingMode().SatelliteSystem.UseSBAS) << "a rover is handed over after success";
}

TEST_F(WorkModeSequence, BaseOnGivenCoordinatesWritesPythonsDigits) {
  FakeReceiver rx(pair.PeerDevice(), {"--reply", kReadBack});
  ASSERT_TRUE(rx.Ready());
  OpenSettled(rx);
  Config_WorkingMode w;
  w.Mode = 2;
  w.Base = {1, 0, {30.123456789012345, 114.98765432109876, 52.34567}, 2.5, 5, u"12"};
  w.Option = {10, 1, 0, CString()};
  w.DataLink.Type = 2;
  Store(w);
  const size_t before = rx.Lines().size();
  EXPECT_EQ(IDOK, RunSetup<CDeviceModeBaseDlg>(1073, nullptr));
  w.Mode = 1;
  const auto base = Steps([&](CGPSCommand_Norvo& n) { n.Cmd_Set_Base(w.Base, w.Option, w.DataLink); });
  EXPECT_EQ(base, Sent(rx, before));
  const std::string python =
      Python("\"SET,GPS.BASE.POSITION,REPEAT,%.16f|%.16f|%.4f\" % (114.98765432109876, 30.123456789012345, 52.34567)");
  ASSERT_FALSE(python.empty()) << "python3 is the oracle";
  EXPECT_TRUE(rx.Logged(python)) << python;
  EXPECT_EQ(1, config.GetWorkingMode().Mode);
}

TEST_F(WorkModeSequence, StaticAtFiveHertzStartsRecording) {
  FakeReceiver rx(pair.PeerDevice(), {"--reply", kReadBack});
  ASSERT_TRUE(rx.Ready());
  OpenSettled(rx);
  Config_WorkingMode w;
  w.Mode = 2;
  w.Static.SampleRate = 200;
  w.Static.AutoRecord = 0;
  w.Static.PDOPThreshold = 6;
  w.Static.CutAngle = 10;
  w.Static.PointName = u"BM01";
  Store(w);
  const size_t before = rx.Lines().size();
  CString interval;
  EXPECT_EQ(IDOK, RunSetup<CDeviceModeStaticDlg>(1000, [&](CDeviceModeStaticDlg& d) {
              interval = uitest::ComboText(&d.m_pagePar, 1011);
            }));
  EXPECT_EQ(CString(u"5Hz"), interval);
  w.Mode = 0;
  const auto steps = Steps([&](CGPSCommand_Norvo& n) { n.Cmd_Set_Static(w.Static); });
  EXPECT_EQ(steps, Sent(rx, before));
  EXPECT_TRUE(rx.Logged("SET,DEVICE.RECORD.INTERVAL,5Hz"));
  EXPECT_TRUE(rx.Logged("SET,DEVICE.RECORD.AUTO_REC,NO"));
  EXPECT_TRUE(rx.Logged("SET,DEVICE.RECORD.STARTRECORD"));
  EXPECT_EQ(0, config.GetWorkingMode().Mode);
}

TEST_F(WorkModeSequence, AnUnansweredStepStoresTheAntennaButNotTheMode) {
  FakeReceiver rx(pair.PeerDevice(), {"--ignore", "SET,DEVICE.SYS_MODE,ROVER", "--ignore",
                                      "SET,DEVICE.SYS_MODE,BASE", "--reply", kReadBack});
  ASSERT_TRUE(rx.Ready());
  OpenSettled(rx);
  Config_WorkingMode stored = NtripRover();
  Store(stored);
  manage.SetWorkingMode(stored);
  EXPECT_EQ(IDOK, RunSetup<CDeviceModeRoverDlg>(
                      1002,
                      [](CDeviceModeRoverDlg& d) {
                        d.m_pageOption.GetDlgItem(1042)->SetWindowText(u"20");
                        d.m_pageAntenna.GetDlgItem(1049)->SetWindowText(u"2.25");
                      },
                      [&] { return rx.Logged("SET,DEVICE.SYS_MODE,ROVER"); }))
      << "the screen closes whatever the sending gave";
  CGPSConfig reread;
  ASSERT_TRUE(reread.Read(CString(u"\\WS\\P\\GPS.cfg")));
  EXPECT_EQ(10, reread.GetWorkingMode().Option.ElevationMask) << "the mode is not stored";
  EXPECT_DOUBLE_EQ(2.25, reread.GetAntenna().MeasureHeight) << "the antenna is";
  EXPECT_EQ(10, manage.GetWorkingMode().Option.ElevationMask) << "a failed rover is not handed over";

  // A base is handed to the manager before the outcome.
  EXPECT_EQ(IDOK, RunSetup<CDeviceModeBaseDlg>(
                      1073, [](CDeviceModeBaseDlg& d) { d.m_pageStart.GetDlgItem(1043)->SetWindowText(u"77"); },
                      [&] { return rx.Logged("SET,DEVICE.SYS_MODE,BASE"); }));
  ASSERT_TRUE(reread.Read(CString(u"\\WS\\P\\GPS.cfg")));
  EXPECT_EQ(2, reread.GetWorkingMode().Mode);
  EXPECT_EQ(CString(u"77"), manage.GetWorkingMode().Base.BaseSiteID);
}

}  // namespace

// A working mode sent to the scripted receiver on a pty: the commands it
// logs, and what is stored when it acknowledges all or leaves one unanswered.
#include <gtest/gtest.h>

#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "common/FrameLink.h"
#include "common/ProgressDlg.h"
#include "platform/Message.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Paths.h"
#include "receiver/GPSConfig.h"
#include "receiver/WorkingModeSend.h"
#include "satwire/GPSManage.h"
#include "support/UiHarness.h"
#include "support/FakeReceiver.h"

namespace {

// The read-back that ends a set-up is answered with one of its reply lines.
const char kReadBack[] = "GETALL=@GNSS,GET,BLUETOOTH.MODEL,R4";

class WorkingModeSend : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
    setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
    std::filesystem::create_directories(uitest::DeviceRoot() / "WM" / "P");
    std::filesystem::create_directories(uitest::DeviceRoot() / "WM" / "Program");
    config.SetFolder(u"\\WM\\P");
    config.SetDefaultFolder(u"\\WM\\Program");
    Config_GPSParameter par = config.GetGPSParameter();
    par.InstrumentType = 0;
    par.CommunicatePar.SerialPort = {9, 57600};
    ASSERT_TRUE(config.SetGPSParameter(par));
    stored = config.GetWorkingMode();
    ASSERT_EQ(manage.SetGPSPar(par), 1);
    manage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    TheFrameLink().gpsManage = &manage;
  }
  void TearDown() override {
    TheFrameLink().gpsManage = nullptr;
    manage.Close(1, 0);
    unsetenv("SUITE_PORT_COM9");
  }
  // Runs the send as the user sees it: the manager ticks quickly, and a
  // failed sequence is closed with Cancel once it has ended.
  BOOL Send(const Config_WorkingMode& mode, WorkingModeKind kind, const WorkingModeSendRules& rules) {
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
    tick.start(100);
    uitest::OnNextDialog<CProgressDlg>([](CProgressDlg& dlg) {
      uitest::PumpUntil([&] { return !dlg.m_bRunning || !dlg.IsWindowVisible(); }, 20000);
      if (!dlg.IsWindowVisible()) return;
      // Failed: say which steps, for the record of the run.
      for (int i = 0; i < dlg.m_list.GetItemCount(); ++i)
        if (dlg.m_list.GetItemBkColor(i) == RGB(255, 0, 0)) std::printf("failed step: %s\n", dlg.m_list.GetItemText(i, 0).ToUtf8().c_str());
      uitest::Click(&dlg, IDCANCEL);
    });
    return SendWorkingMode(manage, config, mode, kind, rules);
  }
  std::string ProjectFile() const {
    std::ifstream in(uitest::DeviceRoot() / "WM" / "P" / "GPS.cfg", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  platform::testing::PtyPair pair;
  CGPSManage manage;
  CGPSConfig config;
  Config_WorkingMode stored;
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) manage.Process_RevData_GPS(w, l);
    return 0;
  }};
};

// The manager's own output, which falls anywhere into a sequence that runs
// long: its start-up lines on its 31st tick (the mask and difference type
// among them, which a sequence may also send) and its polling.
bool ManagersOwn(const std::string& line) {
  for (const char* start : {"LOG", "set,gps.command", "SET,GPS.ELE_MASK,", "SET,GPS.BASE.DIFF_TYPE,",
                            "GET,DEVICE.POWER_LEVEL", "GET,DEVICE.RTK.STATUS"})
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

// The lines from the given count on, the manager's own left out (only the
// ends of a sequence are compared) and a resend (the same line again) once.
std::vector<std::string> After(const std::vector<std::string>& all, size_t from) {
  std::vector<std::string> out;
  for (size_t i = from; i < all.size(); ++i)
    if (!ManagersOwn(all[i]) && (out.empty() || out.back() != all[i])) out.push_back(all[i]);
  return out;
}

TEST_F(WorkingModeSend, RoverGoesOutAndIsStoredOnlyWhenAcknowledged) {
  FakeReceiver rx(pair.PeerDevice(), {"--reply", kReadBack});
  ASSERT_TRUE(rx.Ready());
  ASSERT_EQ(manage.Open(), 1);
  Config_WorkingMode w = stored;
  w.Mode = 2;
  w.Option.ElevationMask = 12;
  w.DataLink.Type = 2;

  // Nothing changed among the satellite switches: no satellite commands.
  const std::vector<std::string> systems = {"SET,GPS.GPS,ENABLE", "SET,GPS.GLONASS,ENABLE", "SET,GPS.SBAS,DISABLE",
                                            "SET,GPS.BEIDOU,ENABLE"};
  size_t before = rx.Lines().size();
  WorkingModeSendRules unchanged{&w, TRUE};
  ASSERT_TRUE(Send(w, WorkingModeKind::Rover, unchanged));
  // Acknowledged, so logged; only the manager's own lines may come after.
  ASSERT_TRUE(uitest::PumpUntil([&] {
    const std::vector<std::string> lines = After(rx.Lines(), before);
    return !lines.empty() && lines.back() == "GETALL";
  }));
  const std::vector<std::string> rover = After(rx.Lines(), before);
  EXPECT_EQ("SET,DEVICE.SYS_MODE,ROVER", rover.front());
  for (const std::string& line : rover) EXPECT_EQ(std::string::npos, line.find("SET,GPS.GLONASS")) << line;

  // One switch changed: the rover lines, then all four switches.
  Config_WorkingMode w0 = w;
  w.SatelliteSystem.UseBeiDou = 1;
  before = rx.Lines().size();
  WorkingModeSendRules changed{&w0, TRUE};
  ASSERT_TRUE(Send(w, WorkingModeKind::Rover, changed));
  ASSERT_TRUE(uitest::PumpUntil([&] {
    const std::vector<std::string> lines = After(rx.Lines(), before);
    return !lines.empty() && lines.back() == systems.back();
  }));
  // The first send's read-back, repeated when its answer came late, may
  // still have been on the line when this one began.
  std::vector<std::string> sent = After(rx.Lines(), before);
  while (!sent.empty() && sent.front() == "GETALL") sent.erase(sent.begin());
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ("SET,DEVICE.SYS_MODE,ROVER", sent.front());
  EXPECT_EQ("GETALL", sent[sent.size() - 5]);
  EXPECT_EQ(systems, std::vector<std::string>(sent.end() - 4, sent.end()));
  EXPECT_EQ(1, config.GetWorkingMode().SatelliteSystem.UseBeiDou);
  EXPECT_EQ(12, config.GetWorkingMode().Option.ElevationMask);
  EXPECT_EQ(1, manage.GetWorkingMode().SatelliteSystem.UseBeiDou) << "a rover is handed over after success";
  EXPECT_NE(std::string::npos, ProjectFile().find("<UseBeiDou>1</UseBeiDou>"));
}

TEST_F(WorkingModeSend, AnUnansweredCommandStoresNothing) {
  FakeReceiver rx(pair.PeerDevice(), {"--ignore", "SET,GPS.BEIDOU,ENABLE", "--reply", kReadBack});
  ASSERT_TRUE(rx.Ready());
  ASSERT_EQ(manage.Open(), 1);
  const std::string file = ProjectFile();
  const Config_WorkingMode managerBefore = manage.GetWorkingMode();
  Config_WorkingMode w = stored;
  w.Mode = 2;
  w.SatelliteSystem.UseBeiDou = 1;
  EXPECT_FALSE(Send(w, WorkingModeKind::Rover, {}));
  EXPECT_EQ(file, ProjectFile()) << "GPS.cfg unchanged";
  EXPECT_EQ(0, config.GetWorkingMode().SatelliteSystem.UseBeiDou);
  EXPECT_EQ(managerBefore.SatelliteSystem.UseBeiDou, manage.GetWorkingMode().SatelliteSystem.UseBeiDou);

  // A base is handed over before the outcome: the manager keeps it.
  w.Mode = 1;
  w.Base.BaseSiteID = u"0007";
  EXPECT_FALSE(Send(w, WorkingModeKind::Base, {}));
  EXPECT_EQ(file, ProjectFile());
  EXPECT_EQ(CString(u"0007"), manage.GetWorkingMode().Base.BaseSiteID);
  // A configuration set never hands over, even when it fails.
  w.Base.BaseSiteID = u"0008";
  EXPECT_FALSE(Send(w, WorkingModeKind::Base, {nullptr, FALSE}));
  EXPECT_EQ(CString(u"0007"), manage.GetWorkingMode().Base.BaseSiteID);
}

TEST_F(WorkingModeSend, OtherMakesAreNotSent) {
  Config_GPSParameter par = config.GetGPSParameter();
  par.InstrumentType = 31;
  config.SetGPSParameter(par);
  const std::string file = ProjectFile();
  EXPECT_FALSE(SendWorkingMode(manage, config, stored, WorkingModeKind::Static, {}));
  EXPECT_EQ(file, ProjectFile());
}

}  // namespace

// The frame's receiver and data-link commands against the scripted receiver
// on a socat pty: repositioning by receiver type, the tilt sensor's rate
// around each calibration, the working-mode screens of other makes, and
// the correction-source dialog, whose values are stored whichever way it
// closes.
#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ProgressDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripDlg.h"
#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "receiver/DeviceBlisterDlg.h"
#include "receiver/DeviceCalibrateDlg.h"
#include "receiver/DeviceMagneticDeclinationDlg.h"
#include "receiver/DeviceModeOptionDlg.h"
#include "receiver/GPSConfig.h"
#include "receiver/HandDeviceModeDlg.h"
#include "shell/MainFrame.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

class CommandFrame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
};

constexpr int kMask = 15;

Config_GPSParameter OnCom5(int type) {
  Config_GPSParameter p;
  p.InstrumentType = type;
  p.CommunicatePar.Type = 0;
  p.CommunicatePar.SerialPort = {5, 115200};
  p.CommunicatePar.Bluetooth = {u"", -1};
  p.DifferentialSerialPort = {3, 38400};
  return p;
}

Config_WorkingMode Rover(int linkType, int sourceType) {
  Config_WorkingMode w;
  w.Mode = 2;
  w.Option.ElevationMask = kMask;
  w.DataLink.Type = linkType;
  w.DataLink.ExtendSource.Type = sourceType;
  w.DataLink.ExtendSource.NtripPar.TCPPar = {u"192.0.2.7", 2101};
  w.DataLink.ExtendSource.NtripPar.AccountPar = {u"olduser", u"oldpass"};
  w.DataLink.ExtendSource.NtripPar.MountPoint = u"RTCM32";
  return w;
}

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// One received line with the receiver's clock (seconds) when it arrived.
struct Received {
  double at;
  std::string line;
};
std::vector<Received> Timed(const FakeReceiver& rx) {
  std::vector<Received> out;
  std::istringstream in(rx.LineLog());
  for (std::string l; std::getline(in, l);) {
    const size_t space = l.find(' ');
    if (space == std::string::npos) continue;
    std::string text = l.substr(space + 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    out.push_back({std::atof(l.substr(0, space).c_str()), text});
  }
  return out;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, const std::string& head) {
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (l.rfind(head, 0) == 0) out.push_back(l);
  return out;
}

// Closes the next dialog of the type with its Cancel button.
template <class T>
void CancelNext(bool* seen = nullptr) {
  uitest::OnNextDialog<T>([seen](T& d) {
    if (seen) *seen = true;
    d.EndDialog(IDCANCEL);
  });
}

class ReceiverCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    for (const char* f : {"RxCmd/Program", "RxCmd/Project"}) {
      fs::remove_all(uitest::DeviceRoot() / f);
      fs::create_directories(uitest::DeviceRoot() / f);
    }
    frame.m_GPSConfig.SetFolder(u"\\RxCmd\\Project");
    frame.m_GPSConfig.SetDefaultFolder(u"\\RxCmd\\Program");
    frame.m_strProgramFolder = u"\\RxCmd\\Program";
    frame.m_GPSManage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    QObject::connect(&tick, &QTimer::timeout, [this] { frame.m_GPSManage.Process_OnTimer(); });
    tick.start(100);
  }
  void TearDown() override {
    tick.stop();
    frame.m_GPSManage.Close(1, 0);
    unsetenv("SUITE_PORT_COM5");
    unsetenv("SATWIRE_GPS_BOARD_ID");
  }

  // The stored receiver and mode, without a connection.
  void Store(int type, const Config_WorkingMode& mode) {
    ASSERT_TRUE(frame.m_GPSConfig.SetGPSParameter(OnCom5(type)));
    ASSERT_TRUE(frame.m_GPSConfig.SetWorkingMode(mode));
  }

  // The receiver of the type connected on a pty, the scripted receiver on
  // the other end; options are the scripted receiver's.
  void Connect(int type, const Config_WorkingMode& mode, std::vector<std::string> options = {}) {
    ASSERT_TRUE(pair.ok()) << pair.error();
    setenv("SUITE_PORT_COM5", pair.PortDevice().c_str(), 1);
    options.insert(options.begin(), "--checksum");
    rx = std::make_unique<FakeReceiver>(pair.PeerDevice(), options);
    ASSERT_TRUE(rx->Ready()) << rx->Error();
    Store(type, mode);
    frame.m_GPSManage.SetGPSPar(OnCom5(type));
    frame.m_GPSManage.SetWorkingMode(mode);
    ASSERT_EQ(1, frame.m_GPSManage.Open());
    ASSERT_NE(nullptr, frame.m_GPSManage.GetGPSCommand());
    // Connected earlier: the start-up commands count as sent.
    frame.m_GPSManage.GetGPSCommand()->initialized = 1;
  }

  // Everything written before has reached the receiver once a line
  // written after it has.
  void Flush() {
    frame.m_GPSManage.GetGPSCommand()->Send(CString(u"FLUSH\r\n"));
    ASSERT_TRUE(uitest::PumpUntil([&] { return rx->Logged("FLUSH"); }, 5000)) << rx->LineLog();
  }

  fs::path ProjectFile(const char* name) const { return uitest::DeviceRoot() / "RxCmd/Project" / name; }

  CommandFrame frame;
  QTimer tick;
  pt::PtyPair pair;
  std::unique_ptr<FakeReceiver> rx;
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) frame.OnReceiverData(w, l);
    return 0;
  }};
};

TEST_F(ReceiverCommands, RepositioningTheOwnReceiverSendsTheResetAfterYesOnly) {
  ASSERT_NO_FATAL_FAILURE(Connect(0, Rover(2, 0)));
  pt::MessageBoxRecorder boxes;
  boxes.Answer(IDNO);
  EXPECT_TRUE(frame.OnFrameCommand(ID_REPOSITION));
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ(CString(u"使用该功能会导致接收机重新定位，是否继续?"), boxes.Texts()[0]);
  EXPECT_EQ(CString(u"Warning"), CString(boxes.Shown()[0].caption));
  EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes.Shown()[0].type);
  boxes.Answer(IDYES);
  EXPECT_TRUE(frame.OnFrameCommand(ID_REPOSITION));
  ASSERT_TRUE(uitest::PumpUntil([&] { return rx->Logged("SET,GPS.RTKRESET"); }, 5000));
  EXPECT_EQ(1u, Starting(rx->Lines(), "SET,GPS.RTKRESET").size()) << "No sent nothing";
}

// Another make drops every satellite under a cut-off of 89 and tracks
// again once the configured mask is back, about a second later.
TEST_F(ReceiverCommands, RepositioningAnotherMakeLiftsTheCutOffForASecond) {
  ASSERT_NO_FATAL_FAILURE(Connect(2, Rover(2, 0)));
  pt::MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  EXPECT_TRUE(frame.OnFrameCommand(ID_REPOSITION));
  const std::string mask = "ecutoff," + std::to_string(kMask);
  ASSERT_TRUE(uitest::PumpUntil([&] { return Starting(rx->Lines(), mask).size() >= 1; }, 5000))
      << rx->LineLog();
  const std::vector<Received> log = Timed(*rx);
  double cut = -1, back = -1;
  for (const Received& r : log) {
    if (r.line.rfind("ecutoff,89", 0) == 0 && cut < 0) cut = r.at;
    if (cut >= 0 && back < 0 && r.line.rfind(mask, 0) == 0) back = r.at;
  }
  ASSERT_GE(cut, 0) << rx->LineLog();
  ASSERT_GE(back, 0) << rx->LineLog();
  EXPECT_GE(back - cut, 0.9);
  EXPECT_LT(back - cut, 3.0);
  EXPECT_TRUE(Starting(rx->Lines(), "SET,GPS.RTKRESET").empty());
}

TEST_F(ReceiverCommands, RepositioningIsRefusedToAReceiverOfType1) {
  ASSERT_NO_FATAL_FAILURE(Connect(1, Rover(2, 0)));
  pt::MessageBoxRecorder boxes;
  boxes.Answer(IDYES);
  EXPECT_TRUE(frame.OnFrameCommand(ID_REPOSITION));
  EXPECT_TRUE(boxes.Shown().empty());
  ASSERT_NO_FATAL_FAILURE(Flush());
  EXPECT_TRUE(Starting(rx->Lines(), "$JMASK,89").empty()) << rx->LineLog();
  EXPECT_TRUE(Starting(rx->Lines(), "SET,GPS.RTKRESET").empty()) << rx->LineLog();
}

// The sensor reports five times a second while each calibration screen is
// open and once a second after it; the declination is read back with the
// receiver's configuration.
TEST_F(ReceiverCommands, CalibrationsRunTheSensorFastOnlyWhileTheirScreenIsOpen) {
  const fs::path replies = pt::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt";
  ASSERT_NO_FATAL_FAILURE(Connect(0, Rover(2, 0), {"--getall", replies.string()}));
  frame.m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  const auto rates = [&] { return Starting(rx->Lines(), "SET,SENSOR.FREQUENCY,"); };
  int opened = 0;
  // Inside each screen the fast rate has arrived and the slow one not yet.
  const auto check = [&] {
    ++opened;
    EXPECT_TRUE(uitest::PumpUntil([&] { return rates().size() == static_cast<size_t>(2 * opened - 1); }, 5000));
    const std::vector<std::string> r = rates();
    if (!r.empty()) {
      EXPECT_EQ("SET,SENSOR.FREQUENCY,5", r.back());
    }
  };
  uitest::OnNextDialog<CDeviceBlisterDlg>([&](CDeviceBlisterDlg& d) {
    check();
    d.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_SENSOR_HORIZONTAL));
  uitest::OnNextDialog<CDeviceCalibrateDlg>([&](CDeviceCalibrateDlg& d) {
    check();
    d.EndDialog(IDCANCEL);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_SENSOR_AZIMUTH));
  uitest::OnNextDialog<CDeviceMagneticDeclinationDlg>([&](CDeviceMagneticDeclinationDlg& d) {
    check();
    d.EndDialog(IDCANCEL);
    // The configuration read follows; its window stays until closed.
    uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& progress) {
      EXPECT_TRUE(uitest::PumpUntil([&] { return !progress.m_bRunning; }, 30000));
      EXPECT_TRUE(progress.IsWindowVisible()) << "kept open after the sequence";
      uitest::Click(&progress, IDOK);
    });
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_SENSOR_DECLINATION));
  EXPECT_EQ(3, opened);
  ASSERT_TRUE(uitest::PumpUntil([&] { return rates().size() >= 6u && rx->Logged("GETALL"); }, 5000))
      << rx->LineLog();
  const std::vector<std::string> r = rates();
  EXPECT_EQ((std::vector<std::string>{"SET,SENSOR.FREQUENCY,5", "SET,SENSOR.FREQUENCY,1", "SET,SENSOR.FREQUENCY,5",
                                      "SET,SENSOR.FREQUENCY,1", "SET,SENSOR.FREQUENCY,5", "SET,SENSOR.FREQUENCY,1"}),
            std::vector<std::string>(r.begin(), r.begin() + 6));
  // The configuration read follows the slow rate. The working mode it
  // reads back sets the slow rate once more: the sensor never goes fast
  // again after the screens.
  for (size_t i = 6; i < r.size(); ++i) EXPECT_EQ("SET,SENSOR.FREQUENCY,1", r[i]) << rx->LineLog();
  const std::vector<std::string> lines = rx->Lines();
  const auto getall = std::find(lines.begin(), lines.end(), "GETALL");
  long sixth = -1;
  for (long i = 0, seen = 0; i < static_cast<long>(lines.size()) && sixth < 0; ++i)
    if (lines[i].rfind("SET,SENSOR.FREQUENCY,", 0) == 0 && ++seen == 6) sixth = i;
  ASSERT_NE(lines.end(), getall);
  ASSERT_GE(sixth, 0);
  EXPECT_LT(sixth, getall - lines.begin()) << rx->LineLog();
}

TEST_F(ReceiverCommands, ACalibrationOnAnotherMakeSendsNoRateAtAll) {
  ASSERT_NO_FATAL_FAILURE(Connect(2, Rover(2, 0)));
  frame.m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent = 1;
  bool seen = false;
  CancelNext<CDeviceBlisterDlg>(&seen);
  EXPECT_TRUE(frame.OnFrameCommand(ID_SENSOR_HORIZONTAL));
  EXPECT_TRUE(seen);
  ASSERT_NO_FATAL_FAILURE(Flush());
  EXPECT_TRUE(Starting(rx->Lines(), "SET,SENSOR").empty()) << rx->LineLog();
}

// The working mode of another make: the built-in board's screen for boards
// "184…" and "188…", else the options screen, whose OK sends the mask and
// the differential mode at the second port's rate.
TEST_F(ReceiverCommands, WorkingModeOfAnotherMakeFollowsTheBoard) {
  ASSERT_NO_FATAL_FAILURE(Connect(2, Rover(2, 0)));
  for (const char* board : {"1881234", "1840001"}) {
    setenv("SATWIRE_GPS_BOARD_ID", board, 1);
    bool hand = false;
    CancelNext<CHandDeviceModeDlg>(&hand);
    EXPECT_TRUE(frame.OnFrameCommand(ID_WORK_MODE));
    EXPECT_TRUE(hand) << board;
  }
  setenv("SATWIRE_GPS_BOARD_ID", "1770001", 1);
  const size_t before = rx->Lines().size();
  uitest::OnNextDialog<CDeviceModeOption2Dlg>([](CDeviceModeOption2Dlg& d) {
    d.SetDlgItemText(1042, u"12");
    uitest::Click(&d, IDOK);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_WORK_MODE));
  EXPECT_EQ(12, frame.m_GPSConfig.GetWorkingMode().Option.ElevationMask);
  // The lines reach the receiver one by one after the handler returns:
  // wait for the last of them, the port's rate.
  const auto after = [&] {
    const std::vector<std::string> lines = rx->Lines();
    return std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end());
  };
  ASSERT_TRUE(uitest::PumpUntil([&] { return !Starting(after(), "COM,COM2,").empty(); }, 5000)) << rx->LineLog();
  const std::vector<std::string> sent = after();
  const auto at = [&](const std::string& head) {
    return std::find_if(sent.begin(), sent.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; }) -
           sent.begin();
  };
  EXPECT_EQ(1u, Starting(sent, "ecutoff,12").size()) << rx->LineLog();
  EXPECT_EQ(1u, Starting(sent, "interfacemode,com2,").size()) << rx->LineLog();
  EXPECT_EQ((std::vector<std::string>{"COM,COM2,38400"}), Starting(sent, "COM,COM2,")) << "the second port's rate";
  EXPECT_LT(at("ecutoff,12"), at("interfacemode,com2,")) << "the mask first, then the differential mode";
}

// The NTRIP source dialog that the data-link commands open has no visible
// OK: 关闭 is the way out on a touch screen, Enter its hidden OK. Either way
// the caster, port, account and mount point typed there are stored, and the
// next opening shows them.
struct SourceCase {
  const char* name;
  int type;
  int linkType;
  int sourceType;
  UINT command;
};

class SourceDialogs : public ReceiverCommands, public ::testing::WithParamInterface<SourceCase> {};

void PressSourceDialogEnter(CDialog& dlg) {
  MSG msg{};
  msg.hwnd = dlg.GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  dlg.PreTranslateMessage(&msg);
}

TEST_P(SourceDialogs, TheTypedCasterIsStoredWhicheverWayTheDialogCloses) {
  const SourceCase& c = GetParam();
  for (const char* way : {"close", "enter"}) {
    SCOPED_TRACE(way);
    Store(c.type, Rover(c.linkType, c.sourceType));
    const std::string before = ReadBytes(ProjectFile("GPS.cfg"));
    bool seen = false;
    uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripDlg>([&, way](CDeviceDataLinkExtendSourceNtripDlg& d) {
      seen = true;
      uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripSettingDlg>(
          [](CDeviceDataLinkExtendSourceNtripSettingDlg& s) {
            s.m_comboAddress.SetWindowText(u"198.51.100.4");
            s.m_comboPort.SetWindowText(u"27330");
            s.SetDlgItemText(1026, u"u2");
            s.SetDlgItemText(1027, u"pw2");
            uitest::Click(&s, IDOK);
          });
      uitest::Click(&d, 1011);
      d.m_comboMountPoint.SetWindowText(u"MP2/RTCM 3.2");
      if (std::string(way) == "close")
        uitest::Click(&d, IDCANCEL);
      else
        PressSourceDialogEnter(d);
    });
    EXPECT_TRUE(frame.OnFrameCommand(c.command));
    ASSERT_TRUE(seen);
    EXPECT_TRUE(before != ReadBytes(ProjectFile("GPS.cfg"))) << "GPS.cfg not rewritten";
    CGPSConfig onDisk;
    onDisk.SetFolder(u"\\RxCmd\\Project");
    ASSERT_TRUE(onDisk.Read(u"\\RxCmd\\Project\\GPS.cfg"));
    const GPS_Difference_ExtendSource source = onDisk.GetWorkingMode().DataLink.ExtendSource;
    EXPECT_EQ(1, source.Type);
    EXPECT_EQ(CString(u"198.51.100.4"), source.NtripPar.TCPPar.Address);
    EXPECT_EQ(27330, source.NtripPar.TCPPar.Port);
    EXPECT_EQ(CString(u"u2"), source.NtripPar.AccountPar.User);
    EXPECT_EQ(CString(u"pw2"), source.NtripPar.AccountPar.Password);
    EXPECT_EQ(CString(u"MP2"), source.NtripPar.MountPoint);
    const std::string lint = pt::RunCommand("xmllint --noout '" + ProjectFile("GPS.cfg").string() + "' 2>&1");
    EXPECT_TRUE(lint.empty()) << lint;

    // Opened again, the settings show what was typed.
    CString port, user, mount;
    uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripDlg>([&](CDeviceDataLinkExtendSourceNtripDlg& d) {
      d.GetDlgItemText(1023, mount);
      uitest::OnNextDialog<CDeviceDataLinkExtendSourceNtripSettingDlg>(
          [&](CDeviceDataLinkExtendSourceNtripSettingDlg& s) {
            port = uitest::ComboText(&s, 1087);
            s.GetDlgItemText(1026, user);
            uitest::Click(&s, IDCANCEL);
          });
      uitest::Click(&d, 1011);
      uitest::Click(&d, IDCANCEL);
    });
    EXPECT_TRUE(frame.OnFrameCommand(c.command));
    EXPECT_EQ(CString(u"27330"), port);
    EXPECT_EQ(CString(u"u2"), user);
    EXPECT_EQ(CString(u"MP2"), mount);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SourceDialogs,
    ::testing::Values(SourceCase{"StateOfAnotherMake", 2, 1, 1, ID_DATALINK_STATE},
                      SourceCase{"StateOfTheOwnReceiverOnControllerCorrections", 0, 4, 1, ID_DATALINK_STATE},
                      SourceCase{"SettingOfAnotherMake", 2, 1, 0, ID_DATALINK_SETTING}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

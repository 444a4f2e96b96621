// The frame's data-link settings and radio defaults on the maker's own
// receiver, against the scripted receiver on a socat pty: the dialog opens
// on the stored link with the receiver's role, OK stores the working mode
// before the receiver hears anything, the command set's sequence reaches
// the receiver step by step, a cancelled progress window stops it, and a
// cancelled dialog leaves the receiver files and the line alone.
#include <gtest/gtest.h>

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ProgressDlg.h"
#include "datalink/DeviceDataLinkDlg.h"
#include "datalink/DeviceDataLinkUHFDefaultSetDlg.h"
#include "platform/Message.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSCommand_Norvo.h"
#include "shell/MainFrame.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"

// Named, not anonymous: the test program's sources share objects, and
// their anonymous namespaces with them.
namespace ownlinktest {

namespace fs = std::filesystem;
namespace pt = platform::testing;

class LinkFrame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
};

Config_GPSParameter OwnReceiverOnCom5() {
  Config_GPSParameter p;
  p.InstrumentType = 0;
  p.CommunicatePar.Type = 0;
  p.CommunicatePar.SerialPort = {5, 115200};
  p.CommunicatePar.Bluetooth = {u"", -1};
  p.DifferentialSerialPort = {3, 38400};
  return p;
}

// A rover on its internal radio, channel 3 of a SOUTH table.
Config_WorkingMode RadioRover() {
  Config_WorkingMode w;
  w.Mode = 2;
  w.Option.ElevationMask = 10;
  w.DataLink.Type = 2;
  w.DataLink.UHF.Protocol = 4;
  w.DataLink.UHF.ChannelNumber = 3;
  for (int i = 0; i < 8; ++i) w.DataLink.UHF.FrequencyofChannel[i] = 450.125 + i;
  return w;
}

// The caster the rover is moved to.
Config_DataLink_Network Caster() {
  Config_DataLink_Network n;
  n.ConnectionMode = 3;
  n.APN = {u"CMNET", u"", u""};
  n.Ntrip.TCPPar = {u"192.0.2.40", 2101};
  n.Ntrip.AccountPar = {u"rover7", u"secret"};
  n.Ntrip.MountPoint = u"RTCM32";
  return n;
}

std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::string WithoutLineEnd(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// The lines a command set queued, as the receiver logs them.
std::vector<std::string> QueuedLines(const CGPSCommand_Norvo& command) {
  std::vector<std::string> out;
  for (int i = 0; i < command.commandQueue.GetSize(); ++i)
    out.push_back(WithoutLineEnd(command.commandQueue[i].command.ToUtf8()));
  return out;
}

// The receiver's lines from `from` on, without the manager's own lines
// (its start-up commands, the mask and differential mode it sends a few
// seconds after opening, the battery poll), sent whenever they are due, and
// with a resend (the same line again) counted once.
std::vector<std::string> SequenceHeard(const FakeReceiver& rx, size_t from) {
  static const std::set<std::string> manager = {"LOGALL",
                                                "LOG,QVSNR,ONTIME,5S",
                                                "LOG,QVREF,ONTIME,5S",
                                                "set,gps.command,\"LOG BESTPOSA ONTIME 1\"",
                                                "GET,DEVICE.POWER_LEVEL",
                                                "FLUSH"};
  const auto managers = [](const std::string& line) {
    return manager.count(line) || line.rfind("SET,GPS.ELE_MASK,", 0) == 0 ||
           line.rfind("SET,GPS.BASE.DIFF_TYPE,", 0) == 0;
  };
  const std::vector<std::string> lines = rx.Lines();
  std::vector<std::string> out;
  for (size_t i = from; i < lines.size(); ++i)
    if (!managers(lines[i]) && (out.empty() || out.back() != lines[i])) out.push_back(lines[i]);
  return out;
}

Config_WorkingMode StoredOnDisk() {
  CGPSConfig onDisk;
  onDisk.SetFolder(u"\\OwnLink\\Project");
  EXPECT_TRUE(onDisk.Read(u"\\OwnLink\\Project\\GPS.cfg"));
  return onDisk.GetWorkingMode();
}

class OwnReceiverLinkCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    for (const char* f : {"OwnLink/Program", "OwnLink/Project"}) {
      fs::remove_all(uitest::DeviceRoot() / f);
      fs::create_directories(uitest::DeviceRoot() / f);
    }
    frame.m_GPSConfig.SetFolder(u"\\OwnLink\\Project");
    frame.m_GPSConfig.SetDefaultFolder(u"\\OwnLink\\Program");
    frame.m_strProgramFolder = u"\\OwnLink\\Program";
    frame.m_GPSManage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    QObject::connect(&tick, &QTimer::timeout, [this] { frame.m_GPSManage.Process_OnTimer(); });
    tick.start(100);
  }
  void TearDown() override {
    tick.stop();
    frame.m_GPSManage.Close(1, 0);
    unsetenv("SUITE_PORT_COM5");
  }

  // The own receiver connected on a pty with the stored mode, everything
  // written so far through to the scripted receiver; options are its.
  void Connect(const Config_WorkingMode& mode, std::vector<std::string> options = {}) {
    ASSERT_TRUE(pair.ok()) << pair.error();
    setenv("SUITE_PORT_COM5", pair.PortDevice().c_str(), 1);
    options.insert(options.begin(), "--checksum");
    rx = std::make_unique<FakeReceiver>(pair.PeerDevice(), options);
    ASSERT_TRUE(rx->Ready()) << rx->Error();
    ASSERT_TRUE(frame.m_GPSConfig.SetGPSParameter(OwnReceiverOnCom5()));
    ASSERT_TRUE(frame.m_GPSConfig.SetWorkingMode(mode));
    frame.m_GPSManage.SetGPSPar(OwnReceiverOnCom5());
    frame.m_GPSManage.SetWorkingMode(mode);
    ASSERT_EQ(1, frame.m_GPSManage.Open());
    ASSERT_NE(nullptr, dynamic_cast<CGPSCommand_Norvo*>(frame.m_GPSManage.GetGPSCommand()));
    // Connected earlier: the start-up commands count as sent.
    frame.m_GPSManage.GetGPSCommand()->initialized = 1;
    ASSERT_NO_FATAL_FAILURE(Flush());
    start = rx->Lines().size();
  }

  // Everything written before has reached the receiver once a line
  // written after it has.
  void Flush() {
    frame.m_GPSManage.GetGPSCommand()->Send(CString(u"FLUSH\r\n"));
    ASSERT_TRUE(uitest::PumpUntil([&] { return rx->Logged("FLUSH"); }, 5000)) << rx->LineLog();
  }

  fs::path ProjectFile(const char* name) const { return uitest::DeviceRoot() / "OwnLink/Project" / name; }

  LinkFrame frame;
  QTimer tick;
  pt::PtyPair pair;
  std::unique_ptr<FakeReceiver> rx;
  size_t start = 0;
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) frame.OnReceiverData(w, l);
    return 0;
  }};
};

// OK on an external radio at 19200 baud: the working mode is stored with it
// before the sequence starts, and the receiver hears exactly the data-link
// steps and the read-back of its configuration.
TEST_F(OwnReceiverLinkCommands, DataLinkSettingStoresTheLinkAndSendsItsSequence) {
  const fs::path replies = pt::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt";
  ASSERT_NO_FATAL_FAILURE(Connect(RadioRover(), {"--getall", replies.string()}));
  bool opened = false, progressed = false;
  Config_DataLink chosen;
  uitest::OnNextDialog<CDeviceDataLink2Dlg>([&](CDeviceDataLink2Dlg& d) {
    opened = true;
    EXPECT_EQ(2, d.m_DataLink.Type) << "the stored link";
    EXPECT_EQ(3, d.m_DataLink.UHF.ChannelNumber);
    EXPECT_EQ(2, d.m_nWorkingMode) << "a rover";
    EXPECT_TRUE(d.m_bTestAllowed) << "the network page may test its connection";
    uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& progress) {
      progressed = true;
      // Stored before the receiver was told.
      const Config_WorkingMode stored = StoredOnDisk();
      EXPECT_EQ(3, stored.DataLink.Type);
      EXPECT_EQ(19200, stored.DataLink.External.Baud);
      EXPECT_EQ(3, stored.DataLink.UHF.ChannelNumber) << "the radio settings stay";
      // The window closes itself when the sequence ends without failure.
      EXPECT_TRUE(uitest::PumpUntil([&] { return !progress.m_bRunning; }, 30000));
      EXPECT_FALSE(progress.m_bFailedSeen);
      if (progress.IsWindowVisible()) uitest::Click(&progress, IDCANCEL);
    });
    d.m_DataLink.External = {2, 19200};
    uitest::ChooseCombo(&d, 1041, 3);
    chosen = d.m_DataLink;
    chosen.Type = 3;
    uitest::Click(&d, IDOK);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_DATALINK_SETTING));
  ASSERT_TRUE(opened);
  ASSERT_TRUE(progressed);
  CGPSCommand_Norvo expected;
  expected.Cmd_Set_DataLink(chosen, 1);
  const std::vector<std::string> steps = QueuedLines(expected);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ((std::vector<std::string>{"SET,DEVICE.CUR_DATALINK,EXT", "SET,EXTERNAL.BAUD,19200", "GETALL"}), steps);
  ASSERT_TRUE(uitest::PumpUntil([&] { return SequenceHeard(*rx, start).size() >= steps.size(); }, 5000))
      << rx->LineLog();
  // The configuration read back may make the frame ask for more (the RTK
  // status of the mode it reports): the sequence is what comes first.
  const std::vector<std::string> heard = SequenceHeard(*rx, start);
  EXPECT_EQ(steps, std::vector<std::string>(heard.begin(), heard.begin() + static_cast<long>(steps.size())))
      << rx->LineLog();
}

// Cancel in the progress window while the receiver has not acknowledged
// the first step: nothing after it is sent.
TEST_F(OwnReceiverLinkCommands, ACancelledDataLinkSequenceStops) {
  ASSERT_NO_FATAL_FAILURE(Connect(RadioRover(), {"--ignore", "SET,DEVICE.CUR_DATALINK,NETWORK"}));
  bool progressed = false;
  uitest::OnNextDialog<CDeviceDataLink2Dlg>([&](CDeviceDataLink2Dlg& d) {
    uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& progress) {
      progressed = true;
      EXPECT_TRUE(uitest::PumpUntil([&] { return rx->Logged("SET,DEVICE.CUR_DATALINK,NETWORK"); }, 5000));
      uitest::Click(&progress, IDCANCEL);
    });
    d.m_DataLink.Network = Caster();
    uitest::ChooseCombo(&d, 1041, 1);
    uitest::Click(&d, IDOK);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_DATALINK_SETTING));
  ASSERT_TRUE(progressed);
  EXPECT_EQ(0, frame.m_GPSManage.GetGPSCommand()->commandQueue.GetSize()) << "the rest of the sequence dropped";
  // Nothing is left to send: the receiver has heard only the first step.
  ASSERT_NO_FATAL_FAILURE(Flush());
  for (const std::string& line : SequenceHeard(*rx, start))
    EXPECT_EQ("SET,DEVICE.CUR_DATALINK,NETWORK", line) << rx->LineLog();
  const Config_WorkingMode stored = StoredOnDisk();
  EXPECT_EQ(1, stored.DataLink.Type) << "the link was stored on OK";
  EXPECT_EQ(CString(u"192.0.2.40"), stored.DataLink.Network.Ntrip.TCPPar.Address);
}

// The radio defaults of an XDL radio: the TrimTalk table chosen is stored
// and sent as the command set's defaults sequence; Cancel before sends and
// stores nothing.
TEST_F(OwnReceiverLinkCommands, RadioDefaultsStoreAndSendTheChosenTable) {
  ASSERT_NO_FATAL_FAILURE(Connect(RadioRover()));
  frame.m_GPSManage.m_ReplyParser.deviceInfo.radio.model = u"XDL";
  const std::string gps = FileBytes(ProjectFile("GPS.cfg"));
  const std::string gpsd = FileBytes(ProjectFile("GPSD.cfg"));
  ASSERT_FALSE(gps.empty());
  bool cancelled = false;
  uitest::OnNextDialog<CDeviceDataLinkUHFDefaultSetDlg>([&](CDeviceDataLinkUHFDefaultSetDlg& d) {
    cancelled = true;
    EXPECT_EQ(4, d.m_UHF.Protocol) << "the stored protocol";
    uitest::ChooseCombo(&d, 1030, 0);
    uitest::Click(&d, IDCANCEL);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_RADIO_DEFAULTS));
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(gps, FileBytes(ProjectFile("GPS.cfg")));
  EXPECT_EQ(gpsd, FileBytes(ProjectFile("GPSD.cfg")));

  bool progressed = false;
  uitest::OnNextDialog<CDeviceDataLinkUHFDefaultSetDlg>([&](CDeviceDataLinkUHFDefaultSetDlg& d) {
    uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& progress) {
      progressed = true;
      const Config_WorkingMode stored = StoredOnDisk();
      EXPECT_EQ(3, stored.DataLink.UHF.Protocol);
      EXPECT_DOUBLE_EQ(441.0, stored.DataLink.UHF.FrequencyofChannel[0]);
      EXPECT_DOUBLE_EQ(448.0, stored.DataLink.UHF.FrequencyofChannel[7]);
      EXPECT_EQ(3, stored.DataLink.UHF.ChannelNumber) << "the channel stays";
      EXPECT_EQ(2, stored.DataLink.Type);
      EXPECT_TRUE(uitest::PumpUntil([&] { return !progress.m_bRunning; }, 30000));
      EXPECT_FALSE(progress.m_bFailedSeen);
      if (progress.IsWindowVisible()) uitest::Click(&progress, IDCANCEL);
    });
    uitest::ChooseCombo(&d, 1030, 0);
    uitest::Click(&d, IDOK);
  });
  EXPECT_TRUE(frame.OnFrameCommand(ID_RADIO_DEFAULTS));
  ASSERT_TRUE(progressed);
  Config_DataLink_UHF uhf = RadioRover().DataLink.UHF;
  uhf.Protocol = 3;
  for (int i = 0; i < 8; ++i) uhf.FrequencyofChannel[i] = 441.0 + i;
  CGPSCommand_Norvo expected;
  expected.Cmd_Set_DataLink_UHF_Default(uhf, 1);
  const std::vector<std::string> steps = QueuedLines(expected);
  EXPECT_EQ((std::vector<std::string>{"SET,DEVICE.CUR_DATALINK,UHF",
                                      "SET,RADIO.FREQUENCY,441.000|442.000|443.000|444.000|445.000|446.000|447.000|"
                                      "448.000",
                                      "SET,RADIO.MODE,3"}),
            steps);
  ASSERT_TRUE(uitest::PumpUntil([&] { return SequenceHeard(*rx, start).size() >= steps.size(); }, 5000))
      << rx->LineLog();
  EXPECT_EQ(steps, SequenceHeard(*rx, start)) << rx->LineLog();
}

}  // namespace ownlinktest

// The frame's receiver commands: the connection setting stored on IDOK, and
// connecting the last receiver, which swaps it with the current one and
// reads the receiver back.
#include <gtest/gtest.h>

#include <QTimer>
#include <filesystem>

#include "common/FrameLink.h"
#include "common/ProgressDlg.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "support/FakeReceiver.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/LastGPSConfig.h"
#include "shell/MainFrame.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;

// Only port and baud vary between tests. Bluetooth is cleared, and the differential port is fixed
// at 3/57600.
Config_GPSParameter Serial(int port, int baud) {
  Config_GPSParameter p;
  p.InstrumentType = 0;
  p.CommunicatePar.Type = 0;
  p.CommunicatePar.SerialPort = {port, baud};
  p.CommunicatePar.Bluetooth = {u"", -1};
  p.DifferentialSerialPort = {3, 57600};
  return p;
}

// The frame as its menu reaches it: commands by id through its table.
class CommandFrame : public CMainFrame {
 public:
  using CMainFrame::OnFrameCommand;
};

// The frame's two stores use separate FrameCmd folders under the device root. LastGPS.cfg is
// deleted each time, so the "no last receiver" case always starts clean.
class FrameCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    for (const char* f : {"FrameCmd/Program", "FrameCmd/Project"}) fs::create_directories(uitest::DeviceRoot() / f);
    fs::remove(uitest::DeviceRoot() / "FrameCmd/Program/LastGPS.cfg");
    frame.m_LastGPSConfig.SetFolder(u"\\FrameCmd\\Program");
    frame.m_GPSConfig.SetFolder(u"\\FrameCmd\\Project");
    frame.m_GPSConfig.SetDefaultFolder(u"\\FrameCmd\\Program");
    // Incoming data is posted as WM_GPS_RECEIVE_DATA to the window, which passes it to
    // OnReceiverData. The 100 ms timer drives Process_OnTimer. A connection only advances while
    // both run under a dialog's message pump.
    frame.m_GPSManage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
    QObject::connect(&tick, &QTimer::timeout, [this] { frame.m_GPSManage.Process_OnTimer(); });
    tick.start(100);
  }
  void TearDown() override {
    tick.stop();
    // The port is closed and the COM5 mapping removed, so neither leaks into later tests.
    frame.m_GPSManage.Close(1, 0);
    unsetenv("SUITE_PORT_COM5");
  }

  CommandFrame frame;
  QTimer tick;
  // window is declared after frame, so it is built after the frame its lambda calls into.
  platform::MessageWindow window{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) frame.OnReceiverData(w, l);
    return 0;
  }};
};

TEST_F(FrameCommands, CommunicationSettingStoresTheDialogsChoiceOnClose) {
  ASSERT_TRUE(frame.m_GPSConfig.SetGPSParameter(Serial(5, 115200)));
  // This handler runs once the dialog is up. After IDOK the choice must reach memory and also
  // GPS.cfg in the project folder, which a separate CGPSConfig reads back.
  uitest::OnNextDialog<CGPSSetting_CommunicateDlg>([](CGPSSetting_CommunicateDlg& dlg) {
    uitest::ChooseCombo(&dlg, 1008, 4);  // NMEA
    uitest::Click(&dlg, IDOK);
  });
  EXPECT_TRUE(frame.OnFrameCommand(32799));
  EXPECT_EQ(33, frame.m_GPSConfig.GetGPSParameter().InstrumentType);
  EXPECT_EQ(4, frame.m_GPSConfig.GetGPSParameter().InstrumentSelectType);
  CGPSConfig onDisk;
  onDisk.SetFolder(u"\\FrameCmd\\Project");
  ASSERT_TRUE(onDisk.Read(u"\\FrameCmd\\Project\\GPS.cfg"));
  EXPECT_EQ(33, onDisk.GetGPSParameter().InstrumentType);
}

TEST_F(FrameCommands, ConnectLastSwapsTheReceiversAndReadsTheLastOneBack) {
  // This runs the frame's update handler for command 32947 through a CCmdUI and reports whether it
  // enabled the command.
  const auto enabled = [this] {
    CCmdUI ui;
    ui.m_nID = 32947;
    ui.DoUpdate(&frame);
    return ui.m_bEnabled;
  };
  EXPECT_FALSE(enabled()) << "no last receiver yet";
  platform::testing::MessageBoxRecorder boxes;
  // With no LastGPS.cfg the command still returns TRUE, but it shows one error box and opens
  // nothing.
  EXPECT_TRUE(frame.OnFrameCommand(32947));
  ASSERT_EQ(1u, boxes.Shown().size());
  EXPECT_EQ(CString(u"读取上一台GPS配置错误!"), boxes.Texts()[0]);
  EXPECT_FALSE(frame.m_GPSManage.IsOpen());

  platform::testing::PtyPair pair;
  ASSERT_TRUE(pair.ok()) << pair.error();
  // SUITE_PORT_COM5 maps port 5 to the pty, so a parameter with port 5 reaches the fake receiver.
  setenv("SUITE_PORT_COM5", pair.PortDevice().c_str(), 1);
  const fs::path getall = platform::testing::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt";
  FakeReceiver rx(pair.PeerDevice(), {"--checksum", "--getall", getall.string()});
  ASSERT_TRUE(rx.Ready());
  // The current receiver is on port 7, where no device answers, and the last one is on port 5. The
  // command must swap them and connect to port 5.
  ASSERT_TRUE(frame.m_GPSConfig.SetGPSParameter(Serial(7, 9600)));
  ASSERT_TRUE(frame.m_LastGPSConfig.SetGPSParameter(Serial(5, 115200)));
  EXPECT_TRUE(enabled()) << "\"LastGPS.cfg\" loads";
  bool progressSeen = false;
  // The handler waits up to 30 s for the read-back to stop or the dialog to hide. It then cancels
  // a dialog that is still showing, so the test cannot hang.
  uitest::OnNextDialog<CProgressDlg>([&](CProgressDlg& progress) {
    progressSeen = true;
    uitest::PumpUntil([&] { return !progress.m_bRunning || !progress.IsWindowVisible(); }, 30000);
    if (progress.IsWindowVisible()) uitest::Click(&progress, IDCANCEL);
  });
  EXPECT_TRUE(frame.OnFrameCommand(32947));
  EXPECT_TRUE(progressSeen);
  EXPECT_TRUE(frame.m_GPSManage.IsOpen());
  EXPECT_TRUE(rx.Logged("GETALL"));
  EXPECT_EQ(5, frame.m_GPSConfig.GetGPSParameter().CommunicatePar.SerialPort.Port);
  CLastGPSConfig last;
  last.SetFolder(u"\\FrameCmd\\Program");
  // A fresh store loads the swapped file from disk, not the frame's copy in memory.
  ASSERT_TRUE(last.Load());
  EXPECT_EQ(7, last.GetGPSParameter().CommunicatePar.SerialPort.Port) << "the one before is the last one now";
  EXPECT_EQ(CString(u"SN4711"), frame.m_GPSManage.m_ReplyParser.deviceInfo.serial);
}

}  // namespace

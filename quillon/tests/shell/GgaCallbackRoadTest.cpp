// The GGA call-back end to end: the settings stored by the dialog's connect
// button drive the frame's one-second tick, whose sentences reach a loopback
// listener and read as the frame's position in gpsd's gpsdecode.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "common/DeviceRootFixture.h"
#include "datalink/DeviceDataLinkGGACallbackSetingDlg.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/Pump.h"
#include "receiver/GPSConfig.h"
#include "satwire/SocketClient.h"
#include "shell/MainFrame.h"
#include "support/LoopbackProcess.h"
#include "ShellTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Sets SUITE_DEFAULT_ROUTE to "1" for every test. TearDown clears it together with
// SUITE_PORT_COM9, which the test body sets, so neither variable outlives the test, even when an
// assertion ends it early.
class GgaCallbackRoadTest : public DeviceRootTest {
 protected:
  void SetUp() override {
    DeviceRootTest::SetUp();
    shelltest::EnsureApp();
    setenv("SUITE_DEFAULT_ROUTE", "1", 1);
  }
  void TearDown() override {
    unsetenv("SUITE_DEFAULT_ROUTE");
    unsetenv("SUITE_PORT_COM9");
    DeviceRootTest::TearDown();
  }
};

TEST_F(GgaCallbackRoadTest, StoredSettingsSendTheFramesPositionEachIntervalPlusOne) {
  platform::testing::PtyPair pair;
  ASSERT_TRUE(pair.ok()) << "socat pty pair: " << pair.error();
  // Set before the manager opens at 280. The port-9 settings and the fake receiver on the pty's
  // peer end make up the rest of the pair.
  setenv("SUITE_PORT_COM9", pair.PortDevice().c_str(), 1);
  CMainFrame frame;
  Config_GPSParameter par;
  par.InstrumentType = 0;
  par.CommunicatePar.SerialPort.Port = 9;
  par.CommunicatePar.SerialPort.Baud = 115200;
  frame.m_GPSConfig.SetGPSParameter(par);
  ASSERT_EQ(frame.m_GPSManage.SetGPSPar(par), 1);
  shelltest::FakeReceiver receiver(pair.PeerDevice(), {});
  ASSERT_TRUE(receiver.Started()) << receiver.Error();
  ASSERT_EQ(frame.m_GPSManage.Open(), 1);

  // A listener that keeps what every connection brings; a probe connection
  // brings nothing.
  platform::testing::TempDir dir;
  const fs::path received = dir / "received.nmea";
  const int port = FreeLoopbackPort();
  // With fork, socat serves each connection in its own child, and every child appends to the same
  // file, so the probes and the frame's socket all write into received. The timeout ends the
  // listener after 60 seconds if nothing else does.
  LoopbackProcess listener({"timeout", "60", "socat", "-u",
                            "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                            "OPEN:" + received.string() + ",creat,append"});
  int probe = -1;
  // Retried until socat exits with status 0, which means the listener accepted the connection. The
  // probe sends /dev/null, so the file gains no bytes from it.
  ASSERT_TRUE(platform::testing::PumpUntil(
      [&] {
        shelltest::RunCommand("socat -u /dev/null TCP:127.0.0.1:" + std::to_string(port), &probe);
        return probe == 0;
      },
      10000));
  // Reads the whole file again on each call, in binary so that CR LF endings stay as written.
  const auto receivedText = [&] {
    std::ifstream in(received, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  platform::testing::MessageBoxRecorder boxes;
  // The dialog gets the frame's own config and socket, so the settings it stores and the
  // connection it makes are the ones the frame's tick uses later.
  GGACallbackContext context;
  context.config = &frame.m_GPSConfig;
  context.socket = &frame.m_SocketClientGGA;
  {
    CDeviceDataLinkGGACallbackSetingDlg dlg(context, nullptr);
    // Registered before DoModal at 323, which runs this callback once the dialog is up. The
    // closing Cancel click is what lets DoModal return.
    shelltest::OnNextDialog<CDeviceDataLinkGGACallbackSetingDlg>([&](CDeviceDataLinkGGACallbackSetingDlg& d) {
      ASSERT_TRUE(platform::testing::PumpUntil([&] { return d.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }, 5000));
      d.m_comboAddress.SetWindowText(u"127.0.0.1");
      CString shownPort;
      shownPort.Format(u"%d", port);
      d.m_comboPort.SetWindowText(shownPort);
      // The interval is typed as the text "2s", and the check at 326 reads it back as the number
      // 2.
      d.m_comboInterval.SetWindowText(u"2s");
      d.CheckDlgButton(1042, BST_CHECKED);
      d.CheckDlgButton(1172, BST_UNCHECKED);
      shelltest::Click(&d, IDOK);
      EXPECT_TRUE(platform::testing::PumpUntil([&] { return frame.m_SocketClientGGA.IsConnected() != 0; }, 5000));
      ASSERT_TRUE(platform::testing::PumpUntil([&] { return !boxes.Texts().empty(); }, 5000));
      EXPECT_EQ(boxes.Texts().back(), CString(u"连接成功!"));
      // Leaving keeps the frame's socket connected.
      shelltest::Click(&d, IDCANCEL);
    });
    dlg.DoModal();
  }
  ASSERT_TRUE(frame.m_SocketClientGGA.IsConnected());
  EXPECT_EQ(frame.m_GPSConfig.GetCallbackPar().Network.UploadGGAInterval, 2);

  frame.m_nStartTicks = 11;
  frame.m_bClockSet = TRUE;
  CGPSPositionData& fix = frame.m_CurrentPosition;
  fix.Valid = 1;
  fix.PosType = 4;
  fix.SatellitesLocked = 9;
  fix.SatellitesTracked = 9;
  fix.HDOP = 0.8;
  fix.Position = BLHCoord{31.500123456, 120.250987654, 23.4};
  fix.UTCDate = DateData{2026, 12, 13};
  fix.UTCTime = TimeData{1, 2, 3.0};
  // Nine ticks with interval 2: a sentence on every third, each a second later.
  for (int i = 0; i < 9; ++i) {
    // Both counters are zeroed before every tick, so nothing the ticks count builds up over the
    // nine calls.
    frame.m_nNoDataSeconds = 0;
    frame.m_nNoFixSeconds = 0;
    frame.TimerHeartbeat();
    fix.UTCTime.Second += 1.0;
  }
  const auto count = [&] {
    const std::string text = receivedText();
    size_t n = 0;
    // Counts every "GGA" substring, searching again from one past each hit. A sentence goes out on
    // every (interval + 1)th tick, so 9 ticks give 9 / (2 + 1) = 3.
    for (size_t p = text.find("GGA"); p != std::string::npos; p = text.find("GGA", p + 1)) ++n;
    return n;
  };
  ASSERT_TRUE(platform::testing::PumpUntil([&] { return count() >= 3; }, 5000)) << receivedText();
  // Waiting for at least 3 and then requiring exactly 3 also catches a fourth sentence that
  // arrived within the wait.
  EXPECT_EQ(count(), 3u) << receivedText();
  int status = 0;
  // gpsdecode -d writes one JSON report per line. A nonzero status means the tool is missing or
  // failed.
  const std::string json = shelltest::RunCommand("gpsdecode -d < '" + received.string() + "'", &status);
  ASSERT_EQ(status, 0) << "gpsd's gpsdecode is needed (gpsd-tools)";
  std::istringstream lines(json);
  int reports = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("\"class\":\"TPV\"") == std::string::npos) continue;
    ++reports;
    // Six decimals of the set 31.500123456 and 120.250987654 must survive the trip through the
    // sentence.
    EXPECT_NE(line.find("\"lat\":31.500123"), std::string::npos) << line;
    EXPECT_NE(line.find("\"lon\":120.250987"), std::string::npos) << line;
  }
  // gpsd closes a report when the next second's sentence arrives.
  EXPECT_EQ(reports, 2) << json;
  frame.m_SocketClientGGA.CloseConnection();
  frame.m_GPSManage.Close(1, 0);
}

}  // namespace

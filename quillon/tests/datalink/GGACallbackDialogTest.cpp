// The GGA call-back settings against a loopback TCP listener: the button
// waits for the cellular network, stores the settings only when it connects
// or disconnects, and tells each outcome.
#include <gtest/gtest.h>

#include <filesystem>

#include "datalink/DeviceDataLinkGGACallbackSetingDlg.h"
#include "platform/DevicePath.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/Paths.h"
#include "receiver/GPSConfig.h"
#include "satwire/SocketClient.h"
#include "support/LoopbackProcess.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

// Reads a control's current text by its id.
CString Text(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

struct Rig {
  Rig(const std::string& folder, const char* route) {
    setenv("SUITE_DEFAULT_ROUTE", route, 1);
    const CString root = CString(u"\\") + CString::FromUtf8(folder);
    fs::remove_all(platform::MapDevicePath(root.str()));
    fs::create_directories(platform::MapDevicePath(root.str()));
    config.SetFolder(root + u"\\");
    config.SetDefaultFolder(root + u"\\");
    CallbackPar par;
    par.Network.Ntrip.TCPPar.Address = u"192.0.2.5";
    par.Network.Ntrip.TCPPar.Port = 7000;
    par.Network.UploadGGAInterval = 10;
    par.bGGACallback = 1;
    config.SetCallbackPar(par);
    context.config = &config;
    context.socket = &socket;
  }
  ~Rig() {
    socket.CloseConnection();
    unsetenv("SUITE_DEFAULT_ROUTE");
  }
  CGPSConfig config;
  CSocketClient socket;
  GGACallbackContext context;
};

class GGACallbackScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // TearDown puts the screen back to 480x640, so tests after this suite start at that size.
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_P(GGACallbackScreens, WithoutTheNetworkTheButtonStaysDisabled) {
  // Route "0" means there is no cellular network. The folder name carries the screen width, so
  // each instantiation uses a folder of its own.
  Rig rig("GGA_NoRoute" + std::to_string(GetParam().first), "0");
  platform::WriteProfileString(u"GGAInterval", nullptr, nullptr);
  MessageBoxRecorder boxes;
  CDeviceDataLinkGGACallbackSetingDlg dlg(rig.context, nullptr);
  uitest::RunModal(dlg, [&] {
    EXPECT_EQ(Text(dlg, IDOK), CString(u"连接"));
    EXPECT_EQ(Text(dlg, 1086), CString(u"192.0.2.5"));
    EXPECT_EQ(Text(dlg, 1087), CString(u"7000"));
    // The stored interval of 10 is shown with an "s" after it.
    EXPECT_EQ(Text(dlg, 1011), CString(u"10s"));
    EXPECT_EQ(dlg.IsDlgButtonChecked(1042), BST_CHECKED);
    EXPECT_EQ(dlg.m_comboInterval.GetCount(), 5);
    CString first;
    dlg.m_comboInterval.GetLBText(0, first);
    EXPECT_EQ(first, CString(u"30s"));
    // After at least one timer tick the button is still disabled, because there is no route.
    uitest::Pump(1500);  // a tick or more
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
    uitest::SaveScreenshot(&dlg, "gga_callback_30369_" + std::to_string(GetParam().first));
    // A change left with 退出 is not stored.
    dlg.m_comboPort.SetWindowText(u"7100");
    uitest::Click(&dlg, IDCANCEL);
  });
  // The port typed before 退出 was not stored, so the record still has 7000.
  EXPECT_EQ(rig.config.GetCallbackPar().Network.Ntrip.TCPPar.Port, 7000);
}

// The instances are named by screen, as in "480x640".
INSTANTIATE_TEST_SUITE_P(Screens, GGACallbackScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

TEST(GGACallbackDialog, ConnectsToTheListenerStoresAndDisconnects) {
  uitest::EnsureApp(480, 640);
  ASSERT_TRUE(platform::testing::HaveProgram("socat")) << "socat is needed";
  const int port = FreeLoopbackPort();
  platform::testing::TempDir dir;
  // socat accepts each connection on the free loopback port and appends what it receives to "got"
  // in the temporary folder. timeout ends it after 30 s even if the test hangs.
  LoopbackProcess listener({"timeout", "30", "socat", "-u", "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr,fork",
                            "OPEN:" + (dir / "got").string() + ",creat,append"});
  Rig rig("GGA_Listener", "1");
  MessageBoxRecorder boxes;
  CDeviceDataLinkGGACallbackSetingDlg dlg(rig.context, nullptr);
  uitest::RunModal(dlg, [&] {
    ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }, 5000));
    // With the interval empty, connecting only shows the incomplete-information box and the stored
    // interval stays at 10.
    dlg.m_comboInterval.SetWindowText(u"");
    uitest::Click(&dlg, IDOK);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"信息未填完整!"));
    EXPECT_EQ(rig.config.GetCallbackPar().Network.UploadGGAInterval, 10);

    dlg.m_comboAddress.SetWindowText(u"127.0.0.1");
    CString p;
    p.Format(u"%d", port);
    dlg.m_comboPort.SetWindowText(p);
    dlg.m_comboInterval.SetWindowText(u"15");
    dlg.CheckDlgButton(1172, BST_CHECKED);
    boxes.Clear();
    // The listener may take a moment to come up: try until it answers.
    ASSERT_TRUE(uitest::PumpUntil(
        [&] {
          // The test is done once the latest box reports success. While nothing is shown, or the
          // latest box is the failure text, and the socket is not connected, the boxes are cleared
          // and the button is pressed again with a 100 ms pause, for up to 10 s.
          if (!boxes.Texts().empty() && boxes.Texts().back() == CString(u"连接成功!")) return true;
          if (boxes.Texts().empty() || boxes.Texts().back() == CString(u"连接失败，请检查双方网络配置!")) {
            if (!rig.socket.IsConnected() && (boxes.Texts().empty() || boxes.Texts().size() < 40)) {
              boxes.Clear();
              uitest::Click(&dlg, IDOK);
              uitest::Pump(100);
            }
          }
          return false;
        },
        10000));
    // While connected, the button offers to disconnect.
    EXPECT_EQ(Text(dlg, IDOK), CString(u"断开"));
    const CallbackPar stored = rig.config.GetCallbackPar();
    EXPECT_EQ(stored.Network.Ntrip.TCPPar.Address, CString(u"127.0.0.1"));
    EXPECT_EQ(stored.Network.Ntrip.TCPPar.Port, port);
    EXPECT_EQ(stored.Network.UploadGGAInterval, 15);
    // The AutoConn of 1 follows box 1172, checked above.
    EXPECT_EQ(stored.AutoConn, 1);
    EXPECT_EQ(stored.bGGACallback, 1);
    // Pressed while connected: closed at once, stored again.
    dlg.CheckDlgButton(1065, BST_CHECKED);
    uitest::Click(&dlg, IDOK);
    // Disconnecting happens at once inside the click, so the socket is closed before the click
    // returns.
    EXPECT_FALSE(rig.socket.IsConnected());
    EXPECT_EQ(Text(dlg, IDOK), CString(u"连接"));
    // Box 1065 was checked just before disconnecting, and the second store records it as
    // bDataCallback.
    EXPECT_EQ(rig.config.GetCallbackPar().bDataCallback, 1);
    uitest::Click(&dlg, IDCANCEL);
  });
  // Shown next time with the "s" after the number.
  CDeviceDataLinkGGACallbackSetingDlg again(rig.context, nullptr);
  uitest::RunModal(again, [&] {
    EXPECT_EQ(Text(again, 1011), CString(u"15s"));
    uitest::Click(&again, IDCANCEL);
  });
}

}  // namespace

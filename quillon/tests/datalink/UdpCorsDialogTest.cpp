// The UDP correction-service dialog against the loopback service: login,
// account state, parameter sets, the set in use, the refresh, the countdown
// of a silent service, and the delay across the hour and midnight.
#include <gtest/gtest.h>

#include <filesystem>

#include "datalink/DeviceDataLinkExtendSourceUDPCorsDlg.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "platform/DevicePath.h"
#include "platform/Message.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "project/RecordFileNetExportDlg.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSPositionData.h"
#include "shell/FrameMessages.h"
#include "support/UdpCorsFrames.h"
#include "support/UdpCorsService.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::MessageBoxRecorder;

// Reads a dialog control's text by its id.
CString Text(CWnd& dlg, int id) {
  CString s;
  dlg.GetDlgItemText(id, s);
  return s;
}

// Counts occurrences, overlapping ones too, since the search resumes one character after each
// match.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The frame's part: its socket and client, the datagram relay (decoded once,
// then forwarded to the dialog), the store and the current fix.
struct Frame {
  // Points the config at a fresh folder under the device path, removed first so earlier runs leave
  // nothing in it.
  explicit Frame(const std::string& folder) {
    setenv("SUITE_DEFAULT_ROUTE", "1", 1);
    const CString root = CString(u"\\") + CString::FromUtf8(folder);
    fs::remove_all(platform::MapDevicePath(root.str()));
    fs::create_directories(platform::MapDevicePath(root.str()));
    config.SetFolder(root + u"\\");
    config.SetDefaultFolder(root + u"\\");
    // The context hands the dialog the frame's socket, client, slot for its window, in-use flag,
    // relay window, config, fix and folder.
    context.socket = &socket;
    context.client = &client;
    context.dialogSlot = &slot;
    context.inUse = &inUse;
    context.frameWindow = relay;
    context.config = &config;
    context.position = &position;
    context.dataFolder = root;
  }
  ~Frame() {
    // Closed in the destructor, so each test's socket ends with its frame.
    socket.OnClose(1);
    unsetenv("SUITE_DEFAULT_ROUTE");
  }
  CUDPSocket socket;
  CUDPCorsClient client;
  HWND slot = nullptr;
  BOOL inUse = FALSE;
  CGPSConfig config;
  CGPSPositionData position;
  platform::MessageWindow relay{[this](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != WM_UDP_CORS_DATA) return 0;
    // The client decodes each datagram first; the open dialog then gets the same bytes through
    // SendMessage, which returns only after the dialog has handled them.
    client.Receive(reinterpret_cast<const BYTE*>(w), static_cast<int>(l));
    if (slot) ::SendMessage(slot, WM_EXTEND_SOURCE_DATA, w, l);
    return 0;
  }};
  UdpCorsContext context;
};

// Fills the address, port, user and password controls the way a user would type them.
void TypeAccount(CDeviceDataLinkExtendSourceUDPCorsDlg& dlg, int port) {
  dlg.m_comboAddress.SetWindowText(u"127.0.0.1");
  CString p;
  p.Format(u"%d", port);
  dlg.m_comboPort.SetWindowText(p);
  dlg.SetDlgItemText(1019, u"surveyor");
  dlg.SetDlgItemText(1074, u"secret");
}

TEST(UdpCorsDialog, LogsInUsesASetRefreshesAndStops) {
  uitest::EnsureApp(480, 640);
  UdpCorsService service({"--login-code", "1", "--list", "Zone 3=17", "--list", "Local=18"});
  ASSERT_TRUE(service.Ready());
  Frame frame("UdpCors_Flow");
  MessageBoxRecorder boxes;
  {
    CDeviceDataLinkExtendSourceUDPCorsDlg dlg(frame.context, nullptr);
    uitest::RunModal(dlg, [&] {
      // The open dialog puts its window in the frame's slot, which is how the relay reaches it.
      EXPECT_EQ(frame.slot, dlg.GetSafeHwnd());
      TypeAccount(dlg, service.Port());
      // Clicking 1013 creates the socket and logs in; the pump waits for the list that follows the
      // login.
      uitest::Click(&dlg, 1013);
      EXPECT_TRUE(frame.socket.IsCreated());
      ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.m_comboParameters.GetCount() == 2; }, 5000)) << service.Log();
      EXPECT_FALSE(dlg.m_bWaiting);
      // Total 100 and 100 − 12 = 88 remaining, from the service's login reply.
      EXPECT_EQ(Text(dlg, 1020), CString(u"总次数100,剩余次数88"));
      EXPECT_EQ(Text(dlg, 1168), CString(u"Zone 3"));
      EXPECT_TRUE(dlg.GetDlgItem(1014)->IsWindowEnabled());
      uitest::Click(&dlg, IDCANCEL);
    });
  }
  // Reopened: still connected, nothing in use.
  {
    CDeviceDataLinkExtendSourceUDPCorsDlg dlg(frame.context, nullptr);
    uitest::RunModal(dlg, [&] {
      // Reopened after cancel, the dialog shows the connection kept in the shared context, with no
      // set in use.
      EXPECT_EQ(Text(dlg, 1020), CString(u"已连接，未使用参数。"));
      EXPECT_EQ(Text(dlg, 1040), CString(u"127.0.0.1"));
      // OK, which opens the refresh, stays disabled while no set is in use.
      ASSERT_TRUE(uitest::PumpUntil([&] { return !dlg.GetDlgItem(IDOK)->IsWindowEnabled(); }, 3000))
          << "the refresh waits for a set in use";
      dlg.m_comboParameters.SetCurSel(1);
      // Clicking 1014 with the second set chosen puts Local's id 18 in use and relabels the
      // button.
      uitest::Click(&dlg, 1014);
      EXPECT_TRUE(frame.inUse);
      EXPECT_EQ(frame.client.m_ParameterId, 18);
      ASSERT_TRUE(uitest::PumpUntil([&] { return Text(dlg, 1014) == CString(u"停用参数"); }, 3000));
      EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());
      EXPECT_FALSE(dlg.GetDlgItem(1013)->IsWindowEnabled());
      bool refreshOpened = false;
      // The refresh dialog that OK opens is answered by cancel; while it is open the in-use flag
      // must be down.
      uitest::OnNextDialog<CRecordFileNetExportDlg>([&](CRecordFileNetExportDlg& refresh) {
        refreshOpened = true;
        EXPECT_FALSE(frame.inUse) << "the frame's own requests stop while the refresh is open";
        uitest::Click(&refresh, IDCANCEL);
      });
      uitest::Click(&dlg, IDOK);
      EXPECT_TRUE(refreshOpened);
      EXPECT_TRUE(frame.inUse) << "the flag comes back after the refresh";
      uitest::Click(&dlg, IDCANCEL);
    });
  }
  // The set in use and the user are stored in the config, and the slot is cleared when the dialog
  // closes.
  EXPECT_EQ(frame.config.GetUDPConvert().MountPoint, CString(u"Local"));
  EXPECT_EQ(frame.config.GetUDPConvert().AccountPar.User, CString(u"surveyor"));
  EXPECT_EQ(frame.slot, nullptr);
  EXPECT_TRUE(frame.inUse) << "the set stays in use after the dialog";
  {
    CDeviceDataLinkExtendSourceUDPCorsDlg dlg(frame.context, nullptr);
    uitest::RunModal(dlg, [&] {
      EXPECT_EQ(Text(dlg, 1168), CString(u"Local"));
      // With a set in use, 1014 stops it and disconnects: the socket closes and a logout (type
      // 255) reaches the service.
      uitest::Click(&dlg, 1014);
      EXPECT_EQ(Text(dlg, 1020), CString(u"连接断开!"));
      uitest::Click(&dlg, IDCANCEL);
    });
  }
  EXPECT_FALSE(frame.inUse);
  EXPECT_FALSE(frame.socket.IsCreated());
  EXPECT_TRUE(uitest::PumpUntil([&] { return service.Logged("req 255 user=surveyor password=secret"); }, 5000));
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(UdpCorsDialog, SilentServiceIsAskedAtNineSixThreeZeroAndGivenUp) {
  uitest::EnsureApp(480, 640);
  // A service that never answers.
  UdpCorsService service({"--silent"});
  ASSERT_TRUE(service.Ready());
  Frame frame("UdpCors_Silent");
  MessageBoxRecorder boxes;
  CDeviceDataLinkExtendSourceUDPCorsDlg dlg(frame.context, nullptr);
  uitest::RunModal(dlg, [&] {
    TypeAccount(dlg, service.Port());
    uitest::Click(&dlg, 1013);
    EXPECT_EQ(Text(dlg, 1020), CString(u"获取参数..."));
    // Up to 16000 for the countdown to end in a failed login and a closed socket.
    ASSERT_TRUE(uitest::PumpUntil([&] { return Text(dlg, 1020) == CString(u"登录失败!"); }, 16000));
    EXPECT_FALSE(frame.socket.IsCreated());
    uitest::Click(&dlg, IDCANCEL);
  });
  // The first login, then one at each of 9, 6, 3 and 0; a logout on giving up.
  EXPECT_TRUE(uitest::PumpUntil([&] { return service.Logged("req 255 "); }, 3000));
  // Five logins: the first and one at each step of the countdown.
  EXPECT_EQ(Count(service.Log(), "req 1 "), 5u) << service.Log();
  ASSERT_EQ(boxes.Texts().size(), 1u);
  EXPECT_EQ(boxes.Texts()[0], CString(u"请检查双方的网络及配置!"));
}

// A refused login is told once per reply, and the status says the login
// failed, not the account state that an earlier login left in the client
// (100 uses, 30 of them used); no list is asked for and the login is tried
// again.
TEST(UdpCorsDialog, ARefusedLoginSaysTheLoginFailed) {
  uitest::EnsureApp(480, 640);
  UdpCorsService service({"--login-code", "3"});
  ASSERT_TRUE(service.Ready());
  Frame frame("UdpCors_Refused");
  // An earlier accepted login: Result 1, Kind 0, 30 of 100 used.
  frame.client.m_Account = UDPCorsAccount{1, 0, 30, 100, CString()};
  MessageBoxRecorder boxes;
  CDeviceDataLinkExtendSourceUDPCorsDlg dlg(frame.context, nullptr);
  uitest::RunModal(dlg, [&] {
    TypeAccount(dlg, service.Port());
    uitest::Click(&dlg, 1013);
    // Two refusals, each with its own box; after each one the status still says the login failed.
    for (size_t replies : {1u, 2u}) {
      ASSERT_TRUE(uitest::PumpUntil([&] { return boxes.Shown().size() == replies; }, 5000)) << service.Log();
      EXPECT_EQ(Text(dlg, 1020), CString(u"登录失败!")) << "after refusal " << replies;
    }
    uitest::Click(&dlg, IDCANCEL);
  });
  for (const CString& text : boxes.Texts()) EXPECT_EQ(text, CString(u"次数超限!"));
  // The preset Result 1 does not survive the refusals.
  EXPECT_EQ(frame.client.m_Account.Result, -1);
  EXPECT_GE(Count(service.Log(), "req 1 "), 2u);
  // No list request (type 2) is sent after a refused login.
  EXPECT_EQ(Count(service.Log(), "req 2 "), 0u) << service.Log();
}

// After the list and the choice of its second set, datagrams from anywhere
// that deliver no reply (no frame, a failed check, contents that do not
// decode) change nothing: the choice, the list and the status stay, nothing
// is sent, and 启用参数 puts the chosen set in use. Each is followed by a
// frame of a type the dialog passes by, whose arrival the client's reply
// flag tells.
TEST(UdpCorsDialog, DatagramsThatDeliverNoReplyChangeNothing) {
  uitest::EnsureApp(480, 640);
  UdpCorsService service({"--login-code", "1", "--list", "Zone 3=17", "--list", "Local=18"});
  ASSERT_TRUE(service.Ready());
  Frame frame("UdpCors_Stray");
  MessageBoxRecorder boxes;
  // A second socket that sends to the frame's socket from a port of its own.
  CUDPSocket stranger;
  ASSERT_TRUE(stranger.Create());
  // A type-9 reply: the dialog passes it by but the client raises its flag, which marks that the
  // stray datagram sent before it was handled.
  const udpframes::Bytes marker = udpframes::Reply(9, udpframes::Bytes{1});
  CDeviceDataLinkExtendSourceUDPCorsDlg dlg(frame.context, nullptr);
  uitest::RunModal(dlg, [&] {
    TypeAccount(dlg, service.Port());
    uitest::Click(&dlg, 1013);
    ASSERT_TRUE(uitest::PumpUntil([&] { return dlg.m_comboParameters.GetCount() == 2; }, 5000)) << service.Log();
    // Chooses the second set, Local, before any stray datagram.
    uitest::ChooseCombo(&dlg, 1168, 1);
    ASSERT_EQ(Text(dlg, 1168), CString(u"Local"));
    const CString status = Text(dlg, 1020);
    EXPECT_EQ(status, CString(u"总次数100,剩余次数88"));
    const size_t requests = service.Lines("req ").size();
    stranger.SetRemote(_T("127.0.0.1"), frame.socket.GetLocalPort());
    for (const auto& [what, datagram] : udpframes::Undelivering()) {
      SCOPED_TRACE(what);
      frame.client.SetReplyFlag(0);
      const BYTE none = 0;
      // An empty datagram is sent as a pointer to a local zero byte with a length of 0.
      stranger.SendData(datagram.empty() ? &none : datagram.data(), static_cast<int>(datagram.size()));
      stranger.SendData(marker.data(), static_cast<int>(marker.size()));
      // The marker is sent second, so once its flag is up the stray datagram before it has been
      // through the relay.
      ASSERT_TRUE(uitest::PumpUntil([&] { return frame.client.GetReplyFlag() == 1; }, 5000));
      EXPECT_EQ(dlg.m_comboParameters.GetCount(), 2);
      EXPECT_EQ(Text(dlg, 1168), CString(u"Local"));
      EXPECT_EQ(Text(dlg, 1020), status);
      EXPECT_TRUE(dlg.GetDlgItem(1014)->IsWindowEnabled());
    }
    // No request was sent because of the stray datagrams.
    EXPECT_EQ(service.Lines("req ").size(), requests) << service.Log();
    uitest::Click(&dlg, 1014);
    EXPECT_TRUE(frame.inUse);
    EXPECT_EQ(frame.client.m_ParameterId, 18);
    // A second click stops the set again before cancel.
    uitest::Click(&dlg, 1014);
    uitest::Click(&dlg, IDCANCEL);
  });
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST(UdpCorsDialog, DelayCountsHoursAndWrapsAtMidnight) {
  struct Case {
    // Start and end times of day with their expected delay in whole seconds.
    int h0, m0;
    double s0;
    int h1, m1;
    double s1;
    int delay;
  } cases[] = {
      {10, 15, 20.0, 10, 16, 5.0, 45},
      {10, 59, 50.0, 11, 0, 10.0, 20},
      {23, 59, 50.0, 0, 0, 10.0, 20},
      {0, 0, 10.0, 23, 59, 50.0, -20},
      {12, 0, 1.5, 12, 0, 3.9, 2},
  };
  // Traced: 10:15:20 to 10:16:05 is 45 s; 23:59:50 to 00:00:10 wraps midnight for 20; 00:00:10 to
  // 23:59:50 wraps back for -20; 1.5 s to 3.9 s is 2.4 s, given as 2.
  for (const Case& c : cases)
    EXPECT_EQ(CDeviceDataLinkExtendSourceUDPCorsDlg::DelaySeconds(c.h0, c.m0, c.s0, c.h1, c.m1, c.s1), c.delay)
        << c.h0 << ":" << c.m0 << " -> " << c.h1 << ":" << c.m1;
}

class UdpCorsScreens : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // Each run sets the screen size of its parameter; TearDown restores 480 by 640 for the tests
  // after it.
  void SetUp() override { uitest::EnsureApp(GetParam().first, GetParam().second); }
  void TearDown() override { uitest::UseScreen(480, 640); }
};

TEST_P(UdpCorsScreens, ServiceDialogIsPictured) {
  Frame frame("UdpCors_Screens" + std::to_string(GetParam().first));
  CDeviceDataLinkExtendSourceUDPCorsDlg dlg(frame.context, nullptr);
  MessageBoxRecorder boxes;
  uitest::RunModal(dlg, [&] {
    // Clicking 1014 before any list brings one box and puts nothing in use.
    uitest::Click(&dlg, 1014);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], CString(u"请先获取参数列表,并选择一个参数名称!"));
    EXPECT_FALSE(frame.inUse);
    // The screenshot's name carries the screen width, one file per size.
    uitest::SaveScreenshot(&dlg, "udpcors_30367_" + std::to_string(GetParam().first));
    uitest::Click(&dlg, IDCANCEL);
  });
}

// Runs at 480x640 and 240x320, each named by its size like "480x640".
INSTANTIATE_TEST_SUITE_P(Screens, UdpCorsScreens,
                         ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

}  // namespace

// The connection as a user makes it on a real X display (Xvfb), with mouse
// clicks and keys from xdotool: 通讯设置, the model, the cable page, 连接,
// against the scripted receiver on a pty, at both controller screens. The
// test binary itself, started again on the display, plays the program: a
// window whose 通讯设置 key runs the connection command.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/FrameLink.h"
#include "platform/Message.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "support/FakeReceiver.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "receiver/LastGPSConfig.h"
#include "satwire/GPSManage.h"
#include "support/UiHarness.h"
#include "support/XWindows.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using uitest::Gone;
using uitest::ShowsOnly;

constexpr int kCommunicationSetting = 32799;
const RECT kCommandKey{20, 20, 220, 70};

// ---- The program side, started on the display by the test as the child
// "receiver_xhost <result file> <width>x<height>".

TEST_CHILD(receiver_xhost) {
  if (argc != 3) return 2;
  const std::string out = argv[1];
  int width = 480, height = 640;
  std::sscanf(argv[2], "%dx%d", &width, &height);
  uitest::EnsureApp(width, height);

  CGPSManage manage;
  CLastGPSConfig last;
  last.SetFolder(u"\\");
  platform::MessageWindow window{[&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GPS_RECEIVE_DATA) manage.Process_RevData_GPS(w, l);
    return 0;
  }};
  manage.SetGPSMessagePar(window.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
  TheFrameLink().gpsManage = &manage;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
  tick.start(100);

  CWnd host;
  CButton key;
  if (!host.CreateEx(0, AfxRegisterWndClass(0), u"Receiver host", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height},
                     nullptr, 0) ||
      !key.Create(u"通讯设置", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kCommandKey, &host, kCommunicationSetting))
    return 1;
  auto* button = qobject_cast<QAbstractButton*>(key.GetWidget());
  if (!button) return 1;
  bool done = false;
  QObject::connect(button, &QAbstractButton::clicked, [&] {
    ReceiverContext context;
    context.manage = &manage;
    context.lastConfig = &last;
    CGPSSetting_CommunicateDlg dlg(context, &host);
    // Stored: a board of another make on COM3.
    dlg.m_GPSParameter.InstrumentType = 31;
    dlg.m_GPSParameter.InstrumentSelectType = 2;
    dlg.m_GPSParameter.CommunicatePar.SerialPort = {3, 9600};
    const INT_PTR result = dlg.DoModal();
    const Config_GPSParameter& p = dlg.m_GPSParameter;
    std::ofstream(out) << "result=" << result << " open=" << manage.IsOpen() << " type=" << p.InstrumentType
                       << " model=" << p.InstrumentSelectType << " port=" << p.CommunicatePar.SerialPort.Port
                       << " baud=" << p.CommunicatePar.SerialPort.Baud
                       << " serial=" << manage.m_ReplyParser.deviceInfo.serial.ToUtf8() << "\n";
    done = true;
  });
  uitest::PumpUntil([&] { return done; }, 600000);
  manage.Close(1, 0);
  TheFrameLink().gpsManage = nullptr;
  return done ? 0 : 1;
}

// ---- The user side.

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(ReceiverOnX, UserConnectsWithClicks) {
  const fs::path getall = platform::testing::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt";
  for (const auto& screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    const int width = screen.first, height = screen.second;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    uitest::EnsureApp(width, height);
    pt::ControlLayout main, page;
    {
      CGPSSetting_CommunicateDlg dlg(ReceiverContext{});
      main = pt::MeasureDialog(dlg, {1008, 1019, 1000, IDOK});
      CGPSSetting_CommunicateSerialPortDlg serial;
      page = pt::MeasureDialog(serial, {IDOK});
    }
    uitest::UseScreen(480, 640);
    // The host window fills the screen; its one key lies where it was made.
    pt::ControlLayout hostLayout;
    hostLayout.window = SIZE{width, height};
    hostLayout.controls[kCommunicationSetting] = kCommandKey;

    platform::testing::PtyPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    FakeReceiver rx(pair.PeerDevice(), {"--checksum", "--getall", getall.string()});
    ASSERT_TRUE(rx.Ready());
    platform::testing::TempDir dir;
    const fs::path out = dir / "host.out";
    pt::XSession x(width, height);
    ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
    x.StartCommand(pt::ChildCommand("receiver_xhost") + " '" + out.string() + "' " + size,
                   {"QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8", "LC_NUMERIC=C", "SUITE_PORT_COM5=" + pair.PortDevice()},
                   (dir / "host.log").string());

    const std::string host = x.WaitWindow("^Receiver host$", 30000);
    ASSERT_FALSE(host.empty()) << "the program's window did not show: " << ReadText(dir / "host.log");
    x.ClickControl(host, hostLayout, kCommunicationSetting);  // 通讯设置
    const std::string dialog = x.WaitWindow("^通讯设置$", 30000);
    ASSERT_FALSE(dialog.empty()) << "no connection dialog";
    x.Screenshot("receiver_x_communicate_" + size);
    // The model list: open it, go to the first model ("R4") and take it.
    // The keys wait for the list (else Return would go to the dialog), the
    // next click for the list to close.
    x.ClickControl(dialog, main, 1008);
    ASSERT_FALSE(x.WaitNewWindow({host, dialog}, 30000).empty()) << "the model list did not open";
    x.Key("Home");
    x.Key("Return");
    ASSERT_TRUE(ShowsOnly(x, {host, dialog})) << "the model list did not close";
    // The cable page: it shows the model's port, the user confirms it.
    x.ClickControl(dialog, main, 1019);
    const std::string serial = x.WaitWindow("^串口配置$", 30000);
    ASSERT_FALSE(serial.empty()) << "no serial page";
    x.Screenshot("receiver_x_serial_" + size);
    x.ClickControl(serial, page, IDOK);
    ASSERT_TRUE(Gone(x, serial));
    // 连接: the configuration is read back under the progress dialog.
    x.ClickControl(dialog, main, 1000);
    ASSERT_TRUE(pt::PollUntil([&] { return rx.Logged("GETALL"); }, 30000)) << "the receiver got no GETALL";
    const std::string progress = x.WaitWindow("^状态提示$", 5000);
    if (!progress.empty()) {
      EXPECT_TRUE(Gone(x, progress)) << "the read-back did not finish";
    }
    x.Screenshot("receiver_x_connected_" + size);
    x.ClickControl(dialog, main, IDOK);  // 关闭
    ASSERT_TRUE(pt::PollUntil([&] { return fs::exists(out) && !ReadText(out).empty(); }, 30000));
    EXPECT_EQ("result=1 open=1 type=0 model=0 port=5 baud=115200 serial=SN4711\n", ReadText(out));
  }
}

}  // namespace

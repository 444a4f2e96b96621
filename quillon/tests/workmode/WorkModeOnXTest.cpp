// A rover set-up as a new user makes it on a real X display (Xvfb), with
// mouse clicks and keys from xdotool: 移动站模式设置, the 数据链 tab, 网络,
// its NTRIP page, 获取接入点 (the scripted receiver passes a recorded source
// table through), then OK down to the working-mode screen. The test binary
// itself, started again on the display, plays the program: a frame object
// with its receiver on a pty and a window whose key runs the frame's
// working-mode port.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "datalink/DeviceDataLinkNetworkDlg.h"
#include "datalink/DeviceDataLinkNetworkNtripDlg.h"
#include "datalink/DeviceDataLinkNetworkNtripMountpointDlg.h"
#include "platform/DevicePath.h"
#include "platform/Message.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "receiver/DeviceModeDlg.h"
#include "receiver/DeviceModeRoverDlg.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSCommand.h"
#include "satwire/GPSCommand_Norvo.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "support/FakeReceiver.h"
#include "support/UiHarness.h"
#include "support/XWindows.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

constexpr int kWorkModeKey = 32801;
const RECT kCommandKey{20, 20, 220, 70};
// Places of the rover set-up that are not controls of its own: its tabs
// and the data-link page's list and button.
constexpr int kDataLinkTab = 90001;
constexpr int kLinkList = 90002;
constexpr int kLinkSettings = 90003;

// The stored rover before the user's changes: no data link yet, the modem
// in TCP mode with the caster already typed in an earlier session.
Config_WorkingMode StoredRover() {
  Config_WorkingMode w;
  w.Mode = 2;
  w.Option = {10, 0, 0, CString()};
  w.DataLink.Type = 0;
  w.DataLink.Network.ConnectionMode = 2;
  w.DataLink.Network.APN = {u"CMNET", u"", u""};
  w.DataLink.Network.Ntrip.TCPPar = {u"192.0.2.30", 2101};
  w.DataLink.Network.Ntrip.AccountPar = {u"user", u"pass"};
  w.DataLink.Network.Ntrip.MountPoint = u"OLD";
  w.SatelliteSystem = {1, 1, 0, 1};
  return w;
}

// ---- The program side, started on the display by the test as the child
// "workmode_xhost <result folder> <width>x<height>", the receiver's port as
// COM5 in the environment.

TEST_CHILD(workmode_xhost) {
  if (argc != 3) return 2;
  const fs::path out = argv[1];
  int width = 480, height = 640;
  std::sscanf(argv[2], "%dx%d", &width, &height);
  uitest::EnsureApp(width, height);
  fs::create_directories(uitest::DeviceRoot() / "XW" / "P");
  fs::create_directories(uitest::DeviceRoot() / "XW" / "Program");

  // The frame as the program holds it, its receiver wired as it wires it:
  // the bytes to the manager, then to the window registered for them.
  CMainFrame frame;
  frame.m_strProgramFolder = u"\\XW\\Program";
  frame.m_GPSConfig.SetFolder(u"\\XW\\P\\");
  frame.m_GPSConfig.SetDefaultFolder(u"\\XW\\Program\\");
  Config_GPSParameter par = frame.m_GPSConfig.GetGPSParameter();
  par.InstrumentType = 0;
  par.CommunicatePar.Type = 0;
  par.CommunicatePar.SerialPort = {5, 115200};
  if (!frame.m_GPSConfig.SetGPSParameter(par) || !frame.m_GPSConfig.SetWorkingMode(StoredRover())) return 3;
  CGPSManage& manage = frame.m_GPSManage;
  platform::MessageWindow relay{[&](UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m != WM_GPS_RECEIVE_DATA) return 0;
    manage.Process_RevData_GPS(w, l);
    if (frame.m_hWndReceiverData) ::SendMessage(frame.m_hWndReceiverData, WM_RECEIVER_DATA, w, l);
    return 0;
  }};
  manage.SetGPSPar(par);
  manage.SetGPSMessagePar(relay.GetSafeHwnd(), WM_GPS_RECEIVE_DATA);
  if (manage.Open() != 1 || !manage.GetGPSCommand()) return 4;
  // Connected earlier: the start-up commands are taken as sent.
  manage.GetGPSCommand()->initialized = 1;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { manage.Process_OnTimer(); });
  tick.start(100);

  CWnd host;
  CButton key;
  if (!host.CreateEx(0, AfxRegisterWndClass(0), u"Workmode host", WS_POPUP | WS_VISIBLE, RECT{0, 0, width, height},
                     nullptr, 0) ||
      !key.Create(u"工作模式", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kCommandKey, &host, kWorkModeKey))
    return 1;
  auto* button = qobject_cast<QAbstractButton*>(key.GetWidget());
  if (!button) return 1;
  bool done = false;
  QObject::connect(button, &QAbstractButton::clicked, [&] {
    const INT_PTR result = RunDeviceModeDlg();
    // The project's receiver file as the screen left it, for the test to read.
    fs::copy_file(platform::MapDevicePath(u"\\XW\\P\\GPS.cfg"), out / "GPS.cfg",
                  fs::copy_options::overwrite_existing);
    // Renamed into place whole: the test reads it as soon as it exists.
    std::ofstream(out / "host.out.part") << "result=" << result << "\n";
    fs::rename(out / "host.out.part", out / "host.out");
    done = true;
  });
  uitest::PumpUntil([&] { return done; }, 600000);
  tick.stop();
  manage.Close(1, 0);
  return done ? 0 : 1;
}

// ---- The user side.

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Where a control of any depth lies in its top-level window.
RECT InWindow(QWidget* w, QRect r) {
  const QPoint p = w->mapTo(w->window(), r.topLeft());
  return RECT{p.x(), p.y(), p.x() + r.width(), p.y() + r.height()};
}
RECT InWindow(CWnd* c) { return InWindow(c->GetWidget(), c->GetWidget()->rect()); }

// The rover set-up's OK, its 数据链 tab, and on that tab the link list and
// its settings button, as the window layer lays them out.
pt::ControlLayout MeasureRover() {
  CGPSConfig config;
  config.SetFolder(u"\\XM\\");
  config.SetDefaultFolder(u"\\XM\\");
  ReceiverLinkContext context;
  context.config = &config;
  CDeviceModeRoverDlg rover(context, nullptr);
  rover.m_WorkingMode = StoredRover();
  pt::ControlLayout layout;
  uitest::RunModal(rover, [&] {
    layout.window = SIZE{rover.GetWidget()->window()->width(), rover.GetWidget()->window()->height()};
    layout.controls[IDOK] = InWindow(rover.GetDlgItem(IDOK));
    auto* bar = rover.m_tab.GetWidget()->findChild<QTabBar*>();
    if (bar) {
      layout.controls[kDataLinkTab] = InWindow(bar, bar->tabRect(1));
      bar->setCurrentIndex(1);
      uitest::Pump();
    }
    layout.controls[kLinkList] = InWindow(rover.m_pageDataLink.GetDlgItem(1041));
    layout.controls[kLinkSettings] = InWindow(rover.m_pageDataLink.GetDlgItem(1006));
    rover.EndDialog(IDCANCEL);
  });
  return layout;
}

// One value of a settings file as xmllint reads it.
std::string WorkModeOnXXPath(const fs::path& file, const std::string& path) {
  std::string value = pt::RunCommand("xmllint --xpath 'string(" + path + ")' '" + file.string() + "' 2>&1");
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

TEST(WorkModeOnX, NewUserSetsUpANtripRoverWithClicks) {
  const fs::path log = pt::SharedData() / "gpsd" / "ntrip_sourcetable.log";
  REQUIRE_DATA(log);
  ASSERT_FALSE(pt::RunCommand("command -v xmllint").empty()) << "xmllint (libxml2-utils) is needed";
  // The caster's answer without the recording's comment lines, and its
  // first stream's mount point.
  pt::TempDir dir;
  std::string table, firstMount;
  {
    std::istringstream in(ReadText(log));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("#", 0) == 0) continue;
      table += line + "\n";
      if (firstMount.empty() && line.rfind("STR;", 0) == 0) firstMount = line.substr(4, line.find(';', 4) - 4);
    }
  }
  ASSERT_FALSE(firstMount.empty());
  std::ofstream(dir / "table.txt", std::ios::binary) << table;

  // The large screen: the small one is driven offscreen by the set-up tests.
  for (const auto& screen : {std::pair{480, 640}}) {
    const int width = screen.first, height = screen.second;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    uitest::EnsureApp(width, height);
    pt::ControlLayout modes, rover, network, ntrip, mountpoints;
    {
      CDeviceModeDlg dlg;
      modes = pt::MeasureDialog(dlg, {1002});
      rover = MeasureRover();
      CDeviceDataLinkNetworkDlg net(ReceiverLinkContext{}, nullptr);
      network = pt::MeasureDialog(net, {1020, 1023, IDOK});
      CDeviceDataLinkNetworkNtripDlg page(ReceiverLinkContext{}, nullptr);
      ntrip = pt::MeasureDialog(page, {1025, IDOK});
      CDeviceDataLinkNetworkNtripMountpointDlg list(ReceiverLinkContext{}, nullptr);
      mountpoints = pt::MeasureDialog(list, {IDOK});
    }
    uitest::UseScreen(480, 640);
    pt::ControlLayout hostLayout;
    hostLayout.window = SIZE{width, height};
    hostLayout.controls[kWorkModeKey] = kCommandKey;

    pt::PtyPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    FakeReceiver rx(pair.PeerDevice(), {"--duration", "300", "--reply", "GETALL=@GNSS,GET,BLUETOOTH.MODEL,R4",
                                        "--after", "GET,NETWORK.MOUNTPOINTLIST=" + (dir / "table.txt").string()});
    ASSERT_TRUE(rx.Ready()) << rx.Error();
    const fs::path out = dir / size;
    fs::create_directories(out);
    pt::XSession x(width, height);
    ASSERT_TRUE(x.ok()) << "Xvfb, xdotool and import are needed (scripts/install-deps.sh)";
    x.StartCommand(pt::ChildCommand("workmode_xhost") + " '" + out.string() + "' " + size,
                   {"QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8", "LC_NUMERIC=C", "SUITE_PORT_COM5=" + pair.PortDevice()},
                   (out / "host.log").string());

    const std::string host = x.WaitWindow("^Workmode host$", 30000);
    ASSERT_FALSE(host.empty()) << "the program's window did not show: " << ReadText(out / "host.log");
    x.ClickControl(host, hostLayout, kWorkModeKey);
    const std::string screenWindow = x.WaitNewWindow({host}, 30000);
    ASSERT_FALSE(screenWindow.empty()) << "no working-mode screen: " << ReadText(out / "host.log");
    x.Screenshot("workmode_x_134_" + size);
    // 移动站模式设置, then the 数据链 tab.
    x.ClickControl(screenWindow, modes, 1002);
    const std::string roverWindow = x.WaitNewWindow({host, screenWindow}, 30000);
    ASSERT_FALSE(roverWindow.empty()) << "no rover set-up";
    x.ClickControl(roverWindow, rover, kDataLinkTab);
    // The link list: open it, take its second entry ("网络").
    x.ClickControl(roverWindow, rover, kLinkList);
    ASSERT_FALSE(x.WaitNewWindow({host, screenWindow, roverWindow}, 30000).empty()) << "the link list did not open";
    x.Key("Home");
    x.Key("Down");
    x.Key("Return");
    ASSERT_TRUE(uitest::ShowsOnly(x, {host, screenWindow, roverWindow})) << "the link list did not close";
    x.Screenshot("workmode_x_30333_datalink_" + size);
    // 网络设置: the NTRIP mode and its page.
    x.ClickControl(roverWindow, rover, kLinkSettings);
    const std::string networkWindow = x.WaitNewWindow({host, screenWindow, roverWindow}, 30000);
    ASSERT_FALSE(networkWindow.empty()) << "no network link dialog";
    x.ClickControl(networkWindow, network, 1020);
    x.ClickControl(networkWindow, network, 1023);
    const std::string ntripWindow = x.WaitNewWindow({host, screenWindow, roverWindow, networkWindow}, 30000);
    ASSERT_FALSE(ntripWindow.empty()) << "no NTRIP page";
    // 获取接入点: the receiver is pointed at the caster and passes its table.
    x.ClickControl(ntripWindow, ntrip, 1025);
    const std::string listWindow =
        x.WaitNewWindow({host, screenWindow, roverWindow, networkWindow, ntripWindow}, 30000);
    ASSERT_FALSE(listWindow.empty()) << "no mount point retrieval";
    ASSERT_TRUE(pt::PollUntil([&] { return rx.Logged("GET,NETWORK.MOUNTPOINTLIST"); }, 30000));
    // Its OK takes the place of 取消 once the whole table is in: the user
    // waits for the green tick before tapping.
    const auto okShown = [&] {
      const RECT w = x.Geometry(listWindow);
      const RECT& c = mountpoints.controls.at(IDOK);
      const double sx = static_cast<double>(w.right - w.left) / mountpoints.window.cx;
      const double sy = static_cast<double>(w.bottom - w.top) / mountpoints.window.cy;
      const QImage screen = x.Grab("workmode_x_30195_" + size);
      int green = 0;
      for (long py = w.top + static_cast<long>(c.top * sy); py < w.top + static_cast<long>(c.bottom * sy); ++py)
        for (long px = w.left + static_cast<long>(c.left * sx); px < w.left + static_cast<long>(c.right * sx); ++px) {
          if (!screen.valid(static_cast<int>(px), static_cast<int>(py))) continue;
          const QRgb p = screen.pixel(static_cast<int>(px), static_cast<int>(py));
          if (qGreen(p) > 120 && qRed(p) < 110 && qBlue(p) < 130) ++green;
        }
      return green > 20;
    };
    ASSERT_TRUE(pt::PollUntil(okShown, 30000)) << "the retrieval did not end";
    x.ClickControl(listWindow, mountpoints, IDOK);
    ASSERT_TRUE(uitest::Gone(x, listWindow));
    x.Screenshot("workmode_x_212_" + size);
    x.ClickControl(ntripWindow, ntrip, IDOK);
    ASSERT_TRUE(uitest::Gone(x, ntripWindow));
    x.ClickControl(networkWindow, network, IDOK);
    ASSERT_TRUE(uitest::Gone(x, networkWindow));
    // OK: the rover is sent under the progress dialog, and the screen closes.
    x.ClickControl(roverWindow, rover, IDOK);
    ASSERT_TRUE(pt::PollUntil([&] { return fs::exists(out / "host.out"); }, 60000))
        << "the screen did not close: " << ReadText(out / "host.log");
    EXPECT_EQ("result=1\n", ReadText(out / "host.out"));
    EXPECT_EQ(0, x.WaitProgram(30000));

    // GPS.cfg holds the new rover; the receiver's log ends with its steps.
    const fs::path cfg = out / "GPS.cfg";
    EXPECT_EQ("2", WorkModeOnXXPath(cfg, "/HEAD/GPSConfig/WorkingMode"));
    EXPECT_EQ("1", WorkModeOnXXPath(cfg, "/HEAD/GPSConfig/DataLink/Type"));
    EXPECT_EQ("3", WorkModeOnXXPath(cfg, "/HEAD/GPSConfig/DataLink/Network/ConnectionMode"));
    EXPECT_EQ(firstMount, WorkModeOnXXPath(cfg, "/HEAD/GPSConfig/DataLink/Network/Ntrip_MountPoint"));
    CGPSConfig stored;
    ASSERT_TRUE(stored.Read(CString::FromUtf8(cfg.string())));
    CGPSCommand_Norvo norvo;
    norvo.Cmd_Set_Rover(stored.GetWorkingMode().Option, stored.GetWorkingMode().DataLink);
    std::vector<std::string> steps;
    for (int i = 0; i < norvo.commandQueue.GetSize(); ++i) {
      CString line = norvo.commandQueue[i].command;
      line.TrimRight(u"\r\n");
      steps.push_back(line.ToUtf8());
    }
    // Resends and the manager's own reads left out.
    std::vector<std::string> heard;
    for (const std::string& line : rx.Lines())
      if (line.rfind("GET,", 0) != 0 && (heard.empty() || heard.back() != line)) heard.push_back(line);
    ASSERT_GE(heard.size(), steps.size());
    EXPECT_EQ(steps, std::vector<std::string>(heard.end() - static_cast<long>(steps.size()), heard.end()));
    EXPECT_EQ("SET,DEVICE.SYS_MODE,ROVER", steps.front());
  }
}

}  // namespace

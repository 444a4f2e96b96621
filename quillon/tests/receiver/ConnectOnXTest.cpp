// The connection as a user makes it on a real X display (Xvfb), with mouse
// clicks and keys from xdotool: 通讯设置, the model, the cable page, 连接,
// against the scripted receiver on a pty, at both controller screens. The
// test binary itself, started again on the display, plays the program: a
// window whose 通讯设置 key runs the connection command.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <map>
#include <thread>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "common/FrameLink.h"
#include "platform/Message.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "support/FakeReceiver.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "receiver/LastGPSConfig.h"
#include "satwire/GPSManage.h"
#include "support/UiHarness.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::RunCommand;

constexpr int kCommunicationSetting = 32799;
const RECT kCommandKey{20, 20, 220, 70};

// ---- The program side (runs only when started on the display by the test).

TEST(ReceiverOnX, Host) {
  const char* out = std::getenv("RECEIVER_XHOST_OUT");
  if (!out) GTEST_SKIP() << "the program side of ReceiverOnX.UserConnectsWithClicks";
  int width = 480, height = 640;
  std::sscanf(std::getenv("RECEIVER_XHOST_SIZE"), "%dx%d", &width, &height);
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
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), u"Receiver host", WS_POPUP | WS_VISIBLE,
                            RECT{0, 0, width, height}, nullptr, 0));
  CButton key;
  ASSERT_TRUE(key.Create(u"通讯设置", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, kCommandKey, &host,
                         kCommunicationSetting));
  auto* button = qobject_cast<QAbstractButton*>(key.GetWidget());
  ASSERT_NE(nullptr, button);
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
}

// ---- The user side.

// Waits for what another process does (it sends us no message to wait on):
// looks again every 50 ms.
bool Poll(const std::function<bool()>& cond, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!cond()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class X {
 public:
  X(int width, int height) {
    for (int n = 400 + getpid() % 100; n < 600; ++n) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      display = ":" + std::to_string(n);
      break;
    }
    server_ = fork();
    if (server_ == 0) {
      const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", nullptr);
      _exit(127);
    }
    ok = Poll([&] { return fs::exists("/tmp/.X11-unix/X" + display.substr(1)); }, 10000);
  }
  ~X() {
    for (pid_t pid : {program_, server_}) {
      if (pid <= 0) continue;
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  void Start(const std::vector<std::string>& environment) {
    program_ = fork();
    if (program_ == 0) {
      for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
      setenv("DISPLAY", display.c_str(), 1);
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      unsetenv("SUITE_DEVICE_ROOT");
      execl("/proc/self/exe", "receiver_xhost", "--gtest_filter=ReceiverOnX.Host", nullptr);
      _exit(127);
    }
  }
  std::string Tool(const std::string& arguments) {
    return RunCommand("DISPLAY=" + display + " LC_ALL=C.UTF-8 xdotool " + arguments + " 2>/dev/null");
  }
  // The program's visible window whose name is the given one.
  std::string Window(const std::string& name, int timeoutMs = 30000) {
    std::string found;
    Poll([&] {
      std::istringstream in(Tool("search --onlyvisible --pid " + std::to_string(program_) + " ."));
      for (std::string w; std::getline(in, w);) {
        if (w.empty()) continue;
        std::string title = Tool("getwindowname " + w);
        if (!title.empty() && title.back() == '\n') title.pop_back();
        if (title == name) {
          found = w;
          return true;
        }
      }
      return false;
    }, timeoutMs);
    return found;
  }
  bool Gone(const std::string& window, int timeoutMs = 30000) {
    return Poll([&] {
      std::istringstream in(Tool("search --onlyvisible --pid " + std::to_string(program_) + " ."));
      for (std::string w; std::getline(in, w);)
        if (w == window) return false;
      return true;
    }, timeoutMs);
  }
  RECT Geometry(const std::string& window) {
    std::map<std::string, LONG> g;
    std::istringstream in(Tool("getwindowgeometry --shell " + window));
    for (std::string kv; std::getline(in, kv);) {
      const auto eq = kv.find('=');
      if (eq != std::string::npos) g[kv.substr(0, eq)] = std::atoi(kv.c_str() + eq + 1);
    }
    return RECT{g["X"], g["Y"], g["X"] + g["WIDTH"], g["Y"] + g["HEIGHT"]};
  }
  void Click(const std::string& window, const RECT& r) {
    const RECT w = Geometry(window);
    Tool("mousemove --sync " + std::to_string(w.left + (r.left + r.right) / 2) + " " +
         std::to_string(w.top + (r.top + r.bottom) / 2) + " click 1");
  }
  void Key(const std::string& keys) { Tool("key " + keys); }
  void Shot(const std::string& name) {
    const fs::path dir = fs::current_path() / "screenshots" / "receiver_x";
    fs::create_directories(dir);
    RunCommand("DISPLAY=" + display + " import -window root '" + (dir / (name + ".png")).string() + "'");
  }

  std::string display;
  bool ok = false;

 private:
  pid_t server_ = -1;
  pid_t program_ = -1;
};

// Where the controls of a dialog lie in its window, measured offscreen at
// the same screen size.
std::map<int, RECT> Layout(CDialog& dlg, std::initializer_list<int> ids) {
  std::map<int, RECT> layout;
  uitest::RunModal(dlg, [&] {
    QWidget* window = dlg.GetWidget()->window();
    for (int id : ids) {
      QWidget* c = dlg.GetDlgItem(id)->GetWidget();
      const QPoint p = c->mapTo(window, QPoint(0, 0));
      layout[id] = RECT{p.x(), p.y(), p.x() + c->width(), p.y() + c->height()};
    }
    dlg.EndDialog(IDCANCEL);
  });
  return layout;
}

TEST(ReceiverOnX, UserConnectsWithClicks) {
  if (std::getenv("RECEIVER_XHOST_OUT")) GTEST_SKIP() << "the program side runs the host only";
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    ASSERT_TRUE(platform::testing::HaveProgram(tool)) << tool << " is needed (scripts/install-deps.sh)";
  const fs::path getall = platform::testing::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt";
  for (const auto& screen : {std::pair{480, 640}, std::pair{240, 320}}) {
    const int width = screen.first, height = screen.second;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(size);
    uitest::EnsureApp(width, height);
    std::map<int, RECT> main, page;
    {
      CGPSSetting_CommunicateDlg dlg(ReceiverContext{});
      main = Layout(dlg, {1008, 1019, 1000, IDOK});
      CGPSSetting_CommunicateSerialPortDlg serial;
      page = Layout(serial, {IDOK});
    }
    uitest::UseScreen(480, 640);

    platform::testing::PtyPair pair;
    ASSERT_TRUE(pair.ok()) << pair.error();
    FakeReceiver rx(pair.PeerDevice(), {"--checksum", "--getall", getall.string()});
    ASSERT_TRUE(rx.Ready());
    platform::testing::TempDir dir;
    const fs::path out = dir / "host.out";
    X x(width, height);
    ASSERT_TRUE(x.ok) << "Xvfb did not start";
    x.Start({"RECEIVER_XHOST_OUT=" + out.string(), "RECEIVER_XHOST_SIZE=" + size,
             "SUITE_PORT_COM5=" + pair.PortDevice(), "SUITE_SOUND_DEVICE=none"});

    const std::string host = x.Window("Receiver host");
    ASSERT_FALSE(host.empty()) << "the program's window did not show";
    x.Click(host, kCommandKey);  // 通讯设置
    const std::string dialog = x.Window("通讯设置");
    ASSERT_FALSE(dialog.empty()) << "no connection dialog";
    x.Shot("communicate_" + size);
    // The model list: open it, go to the first model ("R4") and take it.
    x.Click(dialog, main[1008]);
    x.Key("Home");
    x.Key("Return");
    // The cable page: it shows the model's port, the user confirms it.
    x.Click(dialog, main[1019]);
    const std::string serial = x.Window("串口配置");
    ASSERT_FALSE(serial.empty()) << "no serial page";
    x.Shot("serial_" + size);
    x.Click(serial, page[IDOK]);
    ASSERT_TRUE(x.Gone(serial));
    // 连接: the configuration is read back under the progress dialog.
    x.Click(dialog, main[1000]);
    ASSERT_TRUE(Poll([&] { return rx.Logged("GETALL"); }, 30000)) << "the receiver got no GETALL";
    const std::string progress = x.Window("状态提示", 5000);
    if (!progress.empty()) EXPECT_TRUE(x.Gone(progress)) << "the read-back did not finish";
    x.Shot("connected_" + size);
    x.Click(dialog, main[IDOK]);  // 关闭
    ASSERT_TRUE(Poll([&] { return fs::exists(out) && !ReadText(out).empty(); }, 30000));
    EXPECT_EQ("result=1 open=1 type=0 model=0 port=5 baud=115200 serial=SN4711\n", ReadText(out));
  }
}

}  // namespace

// The road of one fix, end to end, on the running program under Xvfb at both
// controller screens, from a fresh device root: a recorded receiver log with
// the sensor sentences of a tilted pole (numpy's pole model) reaches the
// program on a pty; the user creates a project, connects, chooses point
// survey from the icon menu, turns tilt compensation on and records a quick
// point with real clicks (xdotool). The stored rows are read with the sqlite3
// shell and checked against PROJ (cct, cs2cs) on numpy's tip offsets; the
// point's symbol is looked for on the screen with ImageMagick.
//
// The program is the test program started again as the child "road_program":
// the whole Quillon application as main() starts it, with one addition that
// only reads: every 150 ms it writes where its windows, controls, menu items
// and soft keys lie on the screen, and where the newest survey point lies on
// the map (the view's WorldToClient), so that the test knows where to click.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cartwell/MapManage.h"
#include "platform/Resource.h"
#include "platform/XSession.h"
#include "platform/testing/Child.h"
#include "platform/testing/Missing.h"
#include "platform/testing/Paths.h"
#include "platform/testing/PtyPair.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"
#include "shell/QuillonApp.h"
#include "support/FakeReceiver.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;

// ---------------------------------------------------------------- the program

std::string Utf8(const QString& s) {
  std::string t = s.toStdString();
  for (char& c : t)
    if (c == '\n' || c == '\r') c = ' ';
  return t;
}

std::string Utf8(const CString& s) { return Utf8(QString::fromStdString(s.ToUtf8())); }

void Rect(std::ostream& out, QWidget* w, QRect r) {
  const QPoint p = w->mapToGlobal(r.topLeft());
  out << ' ' << p.x() << ' ' << p.y() << ' ' << r.width() << ' ' << r.height();
}

// Lines, all positions global:
//   W n x y w h active title          a visible top-level window, numbered n
//   C n parent id x y w h shown enabled text   a control (parent: the id of
//                                     the bar or page it lies on, 0 for the window itself)
//   B n x y w h shown name text       a button that is no control (soft keys, message boxes)
//   L n text                          a label that is no control (a message box's text)
//   T n index x y w h text            a tab
//   M n x y w h enabled text          an item of an open popup menu
//   F valid tiltValid stationary workType compensation antennaHeight   the fix and the work
//   P x y id name                     the newest survey point where the view draws it
//   K id cause changes                the control with the focus, why it got it, focus changes so far
void Report(std::ostream& out) {
  int n = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    ++n;
    out << "W " << n;
    Rect(out, top, top->rect());
    out << ' ' << (top == QApplication::activeWindow()) << ' ' << Utf8(top->windowTitle()) << '\n';
    if (auto* menu = qobject_cast<QMenu*>(top)) {
      for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        out << "M " << n;
        Rect(out, menu, menu->actionGeometry(a));
        out << ' ' << a->isEnabled() << ' ' << Utf8(a->text().remove(QLatin1Char('&'))) << '\n';
      }
      continue;
    }
    for (QWidget* w : top->findChildren<QWidget*>()) {
      // Dialogs owned by this window are windows of their own.
      if (w->window() != top) continue;
      // A window's own widget only: the buttons inside a bar (soft keys)
      // belong to no window of their own and are reported as buttons.
      if (CWnd* c = CWnd::FromWidget(w); c && c->GetSafeHwnd() && c->GetWidget() == w) {
        CWnd* parent = c->GetParent();
        const int parentId = parent && parent->GetWidget() && parent->GetWidget() != top ? parent->GetDlgCtrlID() : 0;
        CString text;
        c->GetWindowText(text);
        out << "C " << n << ' ' << parentId << ' ' << c->GetDlgCtrlID();
        Rect(out, w, w->rect());
        out << ' ' << w->isVisible() << ' ' << w->isEnabled() << ' ' << Utf8(text) << '\n';
      } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        out << "B " << n;
        Rect(out, w, w->rect());
        out << ' ' << w->isVisible() << ' ' << (b->objectName().isEmpty() ? "-" : Utf8(b->objectName())) << ' '
            << Utf8(b->text().remove(QLatin1Char('&'))) << '\n';
      } else if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible() && !label->text().isEmpty()) {
        out << "L " << n << ' ' << Utf8(label->text()) << '\n';
      } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
          out << "T " << n << ' ' << i;
          Rect(out, tabs, tabs->tabRect(i));
          out << ' ' << Utf8(tabs->tabText(i)) << '\n';
        }
      }
    }
  }
  if (CWnd* focus = CWnd::GetFocus())
    out << "K " << focus->GetDlgCtrlID() << ' ' << static_cast<int>(platform::LastFocusCause()) << ' '
        << platform::FocusChanges() << '\n';
  CMainFrame* frame = g_pMainFrame;
  if (!frame || !frame->GetSafeHwnd()) return;
  CGPSPositionData& fix = frame->m_CurrentPosition;
  out << "F " << fix.Valid << ' ' << FixTiltValid(fix) << ' ' << FixTiltStationary(fix) << ' ' << frame->m_nWorkType
      << ' ' << (frame->m_Project.IsOpen() ? frame->m_Project.GetWorkOption().CompensationType : -1) << ' '
      << frame->m_GPSConfig.GetAntenna().AntennaHeight << '\n';
  CWnd* view = CWnd::FromHandle(frame->m_hWndView);
  PointData last;
  if (view && view->GetWidget() && frame->m_PointManage.IsOpen() &&
      frame->m_PointManage.GetLastPoint(last, POINTTYPE_SURVEY) && last.ID > 0) {
    long px = 0, py = 0;
    frame->m_MapManage.m_MapConvert.WorldToClient(last.North, last.East, px, py);
    const QPoint p = view->GetWidget()->mapToGlobal(QPoint(static_cast<int>(px), static_cast<int>(py)));
    out << "P " << p.x() << ' ' << p.y() << ' ' << last.ID << ' ' << Utf8(last.NAME) << '\n';
  }
}

// "road_program <report file>": Quillon as its main() runs it, reporting.
TEST_CHILD(road_program) {
  if (argc != 2) return 2;
  const std::string report = argv[1];
  static int qtArgc = 1;
  QApplication app(qtArgc, argv);
  platform::AddProgramResources("quillon", pt::BuiltProgramDir().string());
  CQuillonApp quillon;
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    std::ostringstream out;
    Report(out);
    {
      std::ofstream f(report + ".tmp", std::ios::binary);
      f << out.str() << "END\n";
    }
    std::rename((report + ".tmp").c_str(), report.c_str());
  });
  tick.start(150);
  return AfxWinMain(1, argv);
}

// ---------------------------------------------------------------- the user

struct Item {
  char kind = 0;
  int window = 0, parent = 0, id = 0, index = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int shown = 1, enabled = 1;
  std::string name, text;
  long cx() const { return x + w / 2; }
  long cy() const { return y + h / 2; }
};

struct Screen {
  std::vector<Item> items;
  std::vector<double> fix;  // F's numbers
  std::optional<Item> point;
  std::string raw;

  const Item* Find(const std::function<bool(const Item&)>& pred) const {
    for (const Item& i : items)
      if (pred(i)) return &i;
    return nullptr;
  }
  // The number of the newest visible window with that title.
  int Window(const std::string& title) const {
    int found = 0;
    for (const Item& i : items)
      if (i.kind == 'W' && i.text == title) found = i.window;
    return found;
  }
  // Whether the newest window with that title takes input (taps before it
  // does reach the window under it).
  bool Active(const std::string& title) const {
    const int window = Window(title);
    return window && Find([&](const Item& i) { return i.kind == 'W' && i.window == window; })->enabled;
  }
  int Windows() const {
    int count = 0;
    for (const Item& i : items) count += i.kind == 'W';
    return count;
  }
};

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

Screen Parse(const std::string& text) {
  Screen s;
  s.raw = text;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    Item i;
    l >> i.kind;
    switch (i.kind) {
      case 'W':
        l >> i.window >> i.x >> i.y >> i.w >> i.h >> i.enabled;
        break;
      case 'C':
        l >> i.window >> i.parent >> i.id >> i.x >> i.y >> i.w >> i.h >> i.shown >> i.enabled;
        break;
      case 'B':
        l >> i.window >> i.x >> i.y >> i.w >> i.h >> i.shown >> i.name;
        break;
      case 'T':
        l >> i.window >> i.index >> i.x >> i.y >> i.w >> i.h;
        break;
      case 'M':
        l >> i.window >> i.x >> i.y >> i.w >> i.h >> i.enabled;
        break;
      case 'F': {
        for (double v; l >> v;) s.fix.push_back(v);
        continue;
      }
      case 'P':
        l >> i.x >> i.y >> i.id;
        break;
      default:
        continue;
    }
    std::getline(l >> std::ws, i.text);
    if (i.kind == 'P')
      s.point = i;
    else
      s.items.push_back(i);
  }
  return s;
}

// The sqlite3 shell's answer, columns separated by '|'.
std::string Sql(const fs::path& db, const std::string& query) {
  std::string out = pt::RunCommand("sqlite3 -readonly '" + db.string() + "' \"" + query + "\" 2>&1");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  return out;
}

std::vector<double> Numbers(const std::string& text) {
  std::vector<double> out;
  std::istringstream in(text);
  for (std::string t; in >> t;) {
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end && *end == 0) out.push_back(v);
  }
  return out;
}

// One value of a settings file as xmllint reads it.
std::string XPath(const fs::path& file, const std::string& path) {
  std::string value = pt::RunCommand("xmllint --xpath 'string(" + path + ")' '" + file.string() + "' 2>&1");
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

fs::path FindFile(const fs::path& root, const std::string& extension) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->path().extension() == extension) return it->path();
  return {};
}

// gpsd's reading of the log: latitude, longitude and ellipsoidal height of
// every full report, with its time of day ("hhmmss").
struct ChkFix {
  std::string hhmmss;
  double lat = 0, lon = 0, alt = 0;
};
std::vector<ChkFix> ChkEpochs(const fs::path& chk) {
  const std::regex tpv("\"class\":\"TPV\".*\"time\":\"[0-9-]+T([0-9]{2}):([0-9]{2}):([0-9]{2})[^\"]*\".*"
                       "\"lat\":([-0-9.]+),\"lon\":([-0-9.]+),\"altHAE\":([-0-9.]+)");
  std::vector<ChkFix> fixes;
  std::istringstream in(ReadText(chk));
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, tpv))
      fixes.push_back({m.str(1) + m.str(2) + m.str(3), std::stod(m[4]), std::stod(m[5]), std::stod(m[6])});
  }
  return fixes;
}

// The last full report of one time of day.
std::optional<std::vector<double>> ChkEpoch(const fs::path& chk, const std::string& hhmmss) {
  std::optional<std::vector<double>> found;
  for (const ChkFix& f : ChkEpochs(chk))
    if (f.hhmmss == hhmmss) found = std::vector<double>{f.lat, f.lon, f.alt};
  return found;
}

// The pole's pose: a 5-degree tilt standing still.
constexpr double kPitch = 3.0, kRoll = 4.0, kHeading = 100.0;

class RoadOnX : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import", "convert", "sqlite3", "cct", "cs2cs", "xmllint", "socat"})
      ASSERT_TRUE(pt::HaveProgram(tool)) << tool << " is needed (scripts/install-deps.sh)";
    int status = -1;
    pt::RunCommand("/usr/bin/python3 -c 'import numpy' 2>/dev/null", &status);
    ASSERT_EQ(status, 0) << "numpy is needed (python3-numpy)";
    log_ = pt::SharedData() / "gpsd" / "ublox-zed-f9p-nmea.log";
    REQUIRE_DATA(log_);
    REQUIRE_DATA(fs::path(log_.string() + ".chk"));
  }

  // The start of the road, as a new user makes it: the program on a fresh
  // device root, 新建 in the project manager with the day's name, the
  // receiver connected when the new project asks for it, the projection's
  // central meridian typed on the keypad, the data file.
  void NewProjectAndConnect() {
    const auto [width, height] = GetParam();
    size_ = std::to_string(width) + "x" + std::to_string(height);
    const std::string& size = size_;
    const fs::path& device = device_;
    int status = -1;
    pt::RunCommand("bash '" + (pt::SourceDir() / "scripts" / "seed-device-root.sh").string() + "' quillon '" +
                       device.string() + "' '" + pt::BuildDir().string() + "'",
                   &status);
    ASSERT_EQ(status, 0);

    // The receiver: the R4's answers with its tilt sensor and a unit
    // calibration, then the log with the pole's sentence before every epoch,
    // from the moment the program reads the receiver's settings, over and over.
    const fs::path getall = dir_ / "getall.txt";
    {
      std::ofstream out(getall);
      out << ReadText(pt::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt")
          << "@GNSS,GET,SENSOR.INFO.MODEL,OK,TILT-SENSOR\n"
          << "@GNSS,GET,SENSOR.PARAMETER,OK,0@1@0@0@1@0@0@0@0@1@0@0@1@0@0@0@0@0@0@0@0\n";
    }
    pair_ = std::make_unique<pt::PtyPair>();
    pt::PtyPair& pair = *pair_;
    ASSERT_TRUE(pair.ok()) << pair.error();
    char pose[64];
    std::snprintf(pose, sizeof pose, "%g,%g,%g", kPitch, kRoll, kHeading);
    rx_ = std::make_unique<FakeReceiver>(
        pair.PeerDevice(), std::vector<std::string>{"--duration", "600", "--checksum", "--getall", getall.string(),
                                                    "--replay", log_.string(), "--replay-after", "GETALL", "--loop",
                                                    "--pole", pose});
    FakeReceiver& rx = *rx_;
    ASSERT_TRUE(rx.Ready()) << rx.Error();

    x_ = std::make_unique<pt::XSession>(width, height);
    ASSERT_TRUE(x_->ok()) << "Xvfb is needed";
    // A program folder of its own (the program keeps settings there), with
    // the built decoder module.
    const fs::path programDir = dir_ / "program";
    fs::create_directories(programDir);
    fs::create_symlink(pt::BuiltProgramDir() / "libdecoder.so", programDir / "libdecoder.so");
    program_ = x_->StartCommand(
        pt::ChildCommand("road_program") + " '" + report_.string() + "'",
        {"QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8", "LC_NUMERIC=C", "HOME=" + dir_.path().string(),
         "SUITE_DEVICE_ROOT=" + device.string(), "SUITE_PROGRAM_DIR=" + programDir.string(),
         "SUITE_PORT_COM5=" + pair.PortDevice()},
        (dir_ / "program.log").string());

    // ---- The project: 新建 in the project manager, the day's name.
    ASSERT_TRUE(Control("工程管理", 1044, -1, 60000)) << Out() << Now().raw;
    x_->Screenshot("road_x_manager_" + size);
    Tap(Control("工程管理", 1044));
    Tap(Control("新建工程", IDOK));
    ASSERT_TRUE(Gone("新建工程")) << Now().raw;
    // ---- The new project asks for the receiver: the R4, its cable port,
    // 连接; the program reads the receiver's settings, then the log comes.
    const auto models = Control("通讯设置", 1008);
    ASSERT_TRUE(models) << Now().raw;
    x_->Screenshot("road_x_communicate_" + size);
    const int shownBefore = Now().Windows();
    Tap(models);
    ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() > shownBefore; }, 10000)) << "the model list did not open";
    x_->Key("Home");
    x_->Key("Return");
    ASSERT_TRUE(pt::PollUntil([&] { return Now().Windows() == shownBefore; }, 10000)) << "the model list did not close";
    Tap(Control("通讯设置", 1019));
    Tap(Control("串口配置", IDOK));
    ASSERT_TRUE(Gone("串口配置")) << Now().raw;
    Tap(Control("通讯设置", 1000));
    ASSERT_TRUE(pt::PollUntil([&] { return rx.Logged("GETALL"); }, 30000)) << "the receiver got no GETALL";
    // The read-back done and the log's first fixes in.
    ASSERT_TRUE(pt::PollUntil(
        [&] {
          const Screen s = Now();
          return !s.Window("状态提示") && s.fix.size() == 6 && s.fix[0] != 0;
        },
        60000))
        << "no fix after connecting: " << Now().raw;
    x_->Screenshot("road_x_connected_" + size);
    Tap(Control("通讯设置", IDOK));
    ASSERT_TRUE(Gone("通讯设置")) << Now().raw;

    // ---- The projection's central meridian typed on the keypad.
    Tap(Labelled("坐标系统", "投影参数"));
    ASSERT_TRUE(OpenKeyboard("设置投影参数", 1111)) << Now().raw;
    ASSERT_TRUE(KeyIn("171")) << "typing on the keypad: " << Now().raw;
    {
      const auto meridian = Control("设置投影参数", 1111);
      ASSERT_TRUE(meridian);
      EXPECT_EQ(std::atof(meridian->text.c_str()), 171.0) << meridian->text;
    }
    Tap(Control("设置投影参数", IDOK));
    ASSERT_TRUE(Gone("设置投影参数")) << Now().raw;
    Tap(Control("坐标系统", IDOK));
    ASSERT_TRUE(Gone("坐标系统")) << Now().raw;
    Tap(Control("新建数据文件", 1014));  // its 确定: the form has no way out
    ASSERT_TRUE(Gone("新建数据文件")) << Now().raw;
    ASSERT_TRUE(Gone("工程管理")) << Out();
    data_ = FindFile(device, ".PD");
    ASSERT_FALSE(data_.empty()) << "no data file under " << device;
    system_ = FindFile(device, ".SP");
    ASSERT_FALSE(system_.empty()) << "no coordinate-system file under " << device;

  }

  void TearDown() override {
    // A program held by a box of its own ignores the terminate request.
    if (x_ && x_->StopProgram(15000) == -1 && program_ > 0) kill(program_, SIGKILL);
    x_.reset();
  }

  // The screen as the program last reported it.
  Screen Now() const { return Parse(ReadText(report_)); }
  // Waits until the program reports an item that matches; its last state.
  std::optional<Item> Wait(const std::function<bool(const Item&)>& pred, int timeoutMs = 30000) {
    std::optional<Item> found;
    pt::PollUntil(
        [&] {
          const Screen s = Now();
          if (const Item* i = s.Find(pred)) found = *i;
          return found.has_value();
        },
        timeoutMs);
    return found;
  }
  // A control of the newest window with that title; with no title, a
  // dialog's own control in any window.
  std::optional<Item> Control(const std::string& title, int id, int parent = -1, int timeoutMs = 30000) {
    std::optional<Item> found;
    pt::PollUntil(
        [&] {
          const Screen s = Now();
          const int window = title.empty() ? -1 : s.Window(title);
          if (!window || (window > 0 && !s.Active(title))) return false;
          if (const Item* i = s.Find([&](const Item& c) {
                return c.kind == 'C' && (window < 0 ? c.parent == 0 : c.window == window) && c.id == id && c.shown &&
                       (parent < 0 || c.parent == parent);
              }))
            found = *i;
          return found.has_value();
        },
        timeoutMs);
    return found;
  }
  // A shown control or button of the newest window with that title, by its text.
  std::optional<Item> Labelled(const std::string& title, const std::string& text, int timeoutMs = 30000) {
    std::optional<Item> found;
    pt::PollUntil(
        [&] {
          const Screen s = Now();
          const int window = s.Window(title);
          if (!window || !s.Active(title)) return false;
          if (const Item* i = s.Find([&](const Item& c) {
                return (c.kind == 'C' || c.kind == 'B') && c.window == window && c.shown && c.text == text;
              }))
            found = *i;
          return found.has_value();
        },
        timeoutMs);
    return found;
  }
  // The item of the open popup menu with that text.
  std::optional<Item> MenuItem(const std::string& text) {
    return Wait([&](const Item& i) { return i.kind == 'M' && i.text == text && i.enabled; });
  }
  // Types on the on-screen keyboard in front: CE, each character's key
  // (switching between the letters and the number pad where the key is on
  // the other), OK. Every key is seen in the keyboard's box before the next
  // is tapped; a tap the window did not take yet (it was still coming up) is
  // tapped again once.
  bool KeyIn(const std::string& text) {
    const auto boxIs = [&](const std::string& want, int timeoutMs) {
      return pt::PollUntil(
          [&] {
            const Screen s = Now();
            const int help = s.Window("Help");
            return help && s.Find([&](const Item& i) {
              return i.kind == 'C' && i.window == help && i.id == 1018 && i.text == want;
            });
          },
          timeoutMs);
    };
    const auto press = [&](const std::optional<Item>& key, const std::string& before, const std::string& after) {
      if (!key) return false;
      Tap(key);
      if (boxIs(after, 3000)) return true;
      if (!boxIs(before, 0)) return false;
      Tap(key);
      return boxIs(after, 10000);
    };
    const auto box = Control("Help", 1018);
    if (!box) return false;
    if (!press(Control("Help", 1130), box->text, "")) return false;
    std::string typed;
    for (char ch : text) {
      const std::string k(1, ch);
      auto key = Labelled("Help", k, 1500);
      if (!key) {
        Tap(Labelled("Help", std::isdigit(static_cast<unsigned char>(ch)) ? "123" : "abc", 5000));
        key = Labelled("Help", k, 5000);
      }
      if (!press(key, typed, typed + k)) return false;
      typed += k;
    }
    Tap(Control("Help", IDOK));
    return Gone("Help");
  }
  // Taps a box of the window with that title until its keyboard is up (a
  // tap on the box that already has the focus does nothing).
  bool OpenKeyboard(const std::string& title, int id) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      Tap(Control(title, id));
      if (pt::PollUntil([&] { return Now().Active("Help"); }, 5000)) return true;
    }
    x_->Screenshot("road_x_nokeyboard_" + size_);
    return false;
  }
  bool Gone(const std::string& title, int timeoutMs = 30000) {
    return pt::PollUntil([&] { return Now().Window(title) == 0; }, timeoutMs);
  }
  void Tap(const std::optional<Item>& i) {
    if (i) x_->Click(i->cx(), i->cy());
  }
  std::string Out() const { return ReadText(dir_ / "program.log"); }

  fs::path log_;
  pt::TempDir dir_;
  fs::path report_ = dir_ / "screen.txt";
  std::unique_ptr<pt::XSession> x_;
  pid_t program_ = -1;
  std::unique_ptr<pt::PtyPair> pair_;
  std::unique_ptr<FakeReceiver> rx_;
  std::string size_;
  fs::path device_ = dir_ / "device";
  fs::path data_, system_;
};

// The whole road: the project, its coordinate-system file and data file,
// the receiver read and its log coming in; point survey from the icon menu,
// a topographic point with its pole height, tilt compensation 2 from the top
// bar and a quick point; its rows, its symbol on the map and the bars.
TEST_P(RoadOnX, OneFixFromTheLogToTheDataFileAndTheMap) {
  ASSERT_NO_FATAL_FAILURE(NewProjectAndConnect());
  const std::string& size = size_;
  const fs::path& data = data_;
  const fs::path& system = system_;
  EXPECT_TRUE(rx_->Logged("GETALL"));
  EXPECT_EQ(Sql(data, "select count(*) from Point;"), "0");
  EXPECT_EQ(Sql(data, "select name from sqlite_master where name in ('Point','GPSCoordinate','GPSBackup','Stakeout') "
                      "order by name;"),
            "GPSBackup\nGPSCoordinate\nPoint\nStakeout");
  EXPECT_TRUE(Now().Window(data.stem().string() + " - " + data.filename().string())) << Now().raw;
  // ---- Point survey from the icon menu's 测量; tilt compensation 2 with
  // two taps on the top bar's tilt button.
  Tap(Wait([](const Item& i) { return i.kind == 'C' && i.parent == 201 && i.id == 1008 && i.shown; }));
  Tap(MenuItem("点测量"));
  ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[3] == 1; }, 10000)) << Now().raw;
  const std::string before = x_->Screenshot("road_x_survey_" + size);

  // ---- A topographic point first, as a surveyor starts: 记录 → 地形点,
  // the name and the pole height typed on the keyboard, 确定 once the
  // epochs are in. The program keeps the antenna height for the next points.
  const auto softKey = [](const Item& i) { return i.kind == 'B' && i.name == "softkey0" && i.shown; };
  const auto answerQuestion = [&](const Screen& s) {
    // 是 of the store-condition question, by its text.
    if (const Item* yes = s.Find([&](const Item& i) {
          return i.kind == 'B' && i.shown && i.window == s.Window("Warning") &&
                 (i.text.rfind("是", 0) == 0 || i.text.rfind("Yes", 0) == 0);
        }))
      x_->Click(yes->cx(), yes->cy());
  };
  Tap(Wait(softKey));
  Tap(MenuItem("地形点"));
  std::optional<Item> nameBox;
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        answerQuestion(s);
        if (const Item* i = s.Find([](const Item& c) { return c.kind == 'C' && c.parent == 0 && c.id == 1006 && c.shown; }))
          nameBox = *i;
        return nameBox.has_value();
      },
      30000))
      << "no store dialog: " << Now().raw;
  // Windows are numbered afresh in every report: the store dialog is known by its title.
  std::string storeTitle;
  for (const Item& w : Now().items)
    if (w.kind == 'W' && w.window == nameBox->window) storeTitle = w.text;
  // The name box has the focus as the dialog opens, and a box opens its
  // keyboard as the focus comes to it: the height first, then the name.
  ASSERT_TRUE(OpenKeyboard(storeTitle, 1020)) << Now().raw;
  ASSERT_TRUE(KeyIn("1.8")) << Now().raw;
  ASSERT_TRUE(OpenKeyboard(storeTitle, 1006)) << Now().raw;
  ASSERT_TRUE(KeyIn("p1")) << Now().raw;
  x_->Screenshot("road_x_store_" + size);
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        const int window = s.Window(storeTitle);
        const Item* ok = s.Find([&](const Item& i) {
          return i.kind == 'C' && i.window == window && i.parent == 0 && i.id == IDOK && i.shown && i.enabled;
        });
        if (ok) x_->Click(ok->cx(), ok->cy());
        return ok != nullptr;
      },
      30000))
      << "the store dialog's 确定 did not come: " << Now().raw;
  ASSERT_TRUE(pt::PollUntil([&] { return Now().point && Now().point->text == "p1"; }, 30000))
      << "the topographic point was not stored: " << Now().raw;

  // ---- Tilt compensation 2: two taps on the top bar's tilt button.
  for (int compensation : {1, 2}) {
    const auto tilt = Wait([](const Item& i) { return i.kind == 'C' && i.parent == 30157 && i.id == 1020 && i.shown && i.enabled; });
    ASSERT_TRUE(tilt) << "no tilt button: " << Now().raw;
    Tap(tilt);
    ASSERT_TRUE(pt::PollUntil([&] { return Now().fix.size() == 6 && Now().fix[4] == compensation; }, 10000))
        << Now().raw;
  }
  // The pole stands still: the sensor says so from its second sample on.
  ASSERT_TRUE(pt::PollUntil([&] {
    const Screen s = Now();
    return s.fix.size() == 6 && s.fix[0] != 0 && s.fix[1] != 0 && s.fix[2] != 0;
  }, 30000)) << "no still, believed tilt: " << Now().raw;
  // The height typed for the topographic point, as the program now holds it.
  const double antennaHeight = Now().fix[5];
  EXPECT_NEAR(antennaHeight, 1.8, 0.3);

  // ---- 记录 → 快速点; a fix outside the quick condition is stored on 是.
  Tap(Wait(softKey));
  Tap(MenuItem("快速点"));
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        if (s.point && s.point->text == "p2") return true;
        answerQuestion(s);
        return false;
      },
      30000))
      << "no quick point stored: " << Now().raw;
  const Screen stored = Now();
  const std::string shotFile = x_->Screenshot("road_x_stored_" + size);

  // ---- The rows, with the sqlite3 shell.
  const std::vector<std::string> point =
      Split(Sql(data, "select Latitude, Longitude, Altitude, North, East, Height, GPSID, NAME from Point "
                      "where PointType=1 and DeleteSign=0 order by ID desc limit 1;"),
            '|');
  ASSERT_EQ(point.size(), 8u) << Sql(data, "select * from Point;");
  EXPECT_EQ(point[7], "p2");
  EXPECT_EQ(Sql(data, "select count(*) from Point;"), "2");
  const double B = std::stod(point[0]), L = std::stod(point[1]), H = std::stod(point[2]);
  const double N = std::stod(point[3]), E = std::stod(point[4]);
  const std::string gpsId = point[6];
  for (const char* table : {"GPSCoordinate", "Stakeout", "GPSBackup"})
    EXPECT_EQ(Sql(data, std::string("select count(*) from ") + table + " where " +
                            (std::string(table) == "Stakeout" ? "GPSID" : "ID") + "='" + gpsId + "';"),
              "1")
        << table << ": " << Sql(data, std::string("select * from ") + table + ";");
  const std::string utc = Sql(data, "select UTCTime from GPSCoordinate where ID='" + gpsId + "';");
  // The time of day, "hh:mm:ss.ss" whatever surrounds it; the seconds are
  // stored with a blank in place of a leading zero ("00:40: 7.00").
  std::smatch hms;
  std::string digits;
  if (std::regex_search(utc, hms, std::regex("([0-9]{2}):([0-9]{2}): ?([0-9]{1,2})[.]")))
    digits = hms.str(1) + hms.str(2) + (hms.length(3) == 1 ? "0" : "") + hms.str(3);
  ASSERT_GE(digits.size(), 6u) << utc;
  const auto epoch = ChkEpoch(fs::path(log_.string() + ".chk"), digits.substr(0, 6));
  ASSERT_TRUE(epoch) << "no epoch at " << utc << " in the .chk";

  // numpy's tip offsets for the pole of the antenna height the program uses.
  std::istringstream model(pt::RunCommand("/usr/bin/python3 '" +
                                          (pt::SourceDir() / "tools/fake_receiver/pole_model.py").string() + "' " +
                                          std::to_string(kPitch) + " " + std::to_string(kRoll) + " " +
                                          std::to_string(kHeading) + " " + std::to_string(antennaHeight)));
  std::string sentence;
  double north = 0, east = 0, up = 0;
  ASSERT_TRUE(model >> sentence >> north >> east >> up);

  // B, L: the epoch shifted on the local plane by cct; H: plus the offset up.
  char command[2048];
  std::snprintf(command, sizeof command,
                "echo '%.12f %.12f %.6f 0' | cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 "
                "+ellps=WGS84 +step +proj=affine +xoff=%.9f +yoff=%.9f +step +inv +proj=tmerc +lon_0=%.12f "
                "+x_0=500000 +ellps=WGS84",
                (*epoch)[1], (*epoch)[0], (*epoch)[2], (*epoch)[1], east, north, (*epoch)[1]);
  const auto shifted = Numbers(pt::RunCommand(command));
  ASSERT_GE(shifted.size(), 3u) << command;
  constexpr double kMillimetreDeg = 9e-9;
  EXPECT_NEAR(B, shifted[1], kMillimetreDeg);
  EXPECT_NEAR(L, shifted[0], kMillimetreDeg);
  EXPECT_NEAR(H, (*epoch)[2] + up, 1e-3);

  // North, East: cs2cs with the project's own coordinate-system file.
  const std::string base = "/HEAD/CoordinateSystem/";
  const std::string a = XPath(system, base + "CoordinateSystem_EllipsoidParameter/Axis");
  const std::string rf = XPath(system, base + "CoordinateSystem_EllipsoidParameter/ReciprocalofFlatRate");
  const std::string proj = base + "CoordinateSystem_ProjectParameter/";
  EXPECT_EQ(XPath(system, proj + "Type"), "0");
  const double meridian = std::atof(XPath(system, proj + "CentralMeridian").c_str()) * 180.0 / M_PI;
  EXPECT_NEAR(meridian, 171.0, 1e-9);
  std::snprintf(command, sizeof command,
                "echo '%.12f %.12f' | cs2cs -f %%.6f +proj=longlat +a=%s +rf=%s +to +proj=tmerc +lon_0=%.12f +k=%s "
                "+x_0=%s +y_0=%s +a=%s +rf=%s",
                L, B, a.c_str(), rf.c_str(), meridian, XPath(system, proj + "TK").c_str(),
                XPath(system, proj + "Ty").c_str(), XPath(system, proj + "Tx").c_str(), a.c_str(), rf.c_str());
  const auto grid = Numbers(pt::RunCommand(command));
  ASSERT_GE(grid.size(), 2u) << command;
  EXPECT_NEAR(N, grid[1], 1e-3);
  EXPECT_NEAR(E, grid[0], 1e-3);

  // ---- The map: the point's symbol (its dark red outline) drawn where the
  // view puts its grid, read back with ImageMagick; none there before.
  ASSERT_TRUE(stored.point) << stored.raw;
  const auto outline = [&](const std::string& png) {
    char crop[256];
    std::snprintf(crop, sizeof crop, "convert '%s' -crop 7x7+%d+%d txt:- 2>&1", png.c_str(), stored.point->x - 3,
                  stored.point->y - 3);
    const std::string pixels = pt::RunCommand(crop);
    int count = 0;
    for (size_t at = pixels.find("#880000"); at != std::string::npos; at = pixels.find("#880000", at + 1)) ++count;
    return count;
  };
  EXPECT_GE(outline(shotFile), 6) << "no symbol at " << stored.point->x << "," << stored.point->y;
  EXPECT_LT(outline(before), 2);

  // ---- The bars: the general bar names the point, the coordinate readout
  // gives its grid and height. Both refresh with the next fix.
  const auto nameCell = [](const Item& i) { return i.kind == 'C' && i.parent == 130 && i.shown && i.text.rfind("点名:", 0) == 0; };
  Screen bars;
  pt::PollUntil(
      [&] {
        bars = Now();
        const Item* cell = bars.Find(nameCell);
        return cell && cell->text == "点名:" + point[7];
      },
      10000);
  const Item* name = bars.Find(nameCell);
  ASSERT_NE(name, nullptr) << bars.raw;
  EXPECT_EQ(name->text, "点名:" + point[7]);
  // The readout follows the live fix: its x, y, h are the pole tip under one
  // epoch of the log (the log wanders by decimetres), each epoch shifted by
  // numpy's offsets through the same cct pipeline and projected by cs2cs.
  double readout[3] = {};
  for (const auto& [k, id, prefix] : {std::tuple{0, 1035, "x:"}, std::tuple{1, -1, "y:"}, std::tuple{2, 1047, "h:"}}) {
    const Item* c = bars.Find([&, id = id](const Item& i) {
      return i.kind == 'C' && i.parent == 30161 && (id < 0 ? i.id == 0xFFFF || i.id == -1 : i.id == id) && i.shown;
    });
    ASSERT_NE(c, nullptr) << prefix << " " << bars.raw;
    ASSERT_EQ(c->text.rfind(prefix, 0), 0u) << c->text;
    readout[k] = std::atof(c->text.c_str() + std::strlen(prefix));
  }
  const fs::path epochsFile = dir_ / "epochs.txt";
  {
    std::ofstream out(epochsFile);
    char line[128];
    for (const ChkFix& f : ChkEpochs(fs::path(log_.string() + ".chk"))) {
      std::snprintf(line, sizeof line, "%.12f %.12f %.6f 0\n", f.lon, f.lat, f.alt);
      out << line;
    }
  }
  std::snprintf(command, sizeof command,
                "cct -d 12 +proj=pipeline +step +proj=tmerc +lon_0=%.12f +x_0=500000 +ellps=WGS84 +step +proj=affine "
                "+xoff=%.9f +yoff=%.9f +zoff=%.9f +step +inv +proj=tmerc +lon_0=%.12f +x_0=500000 +ellps=WGS84 < '%s' | "
                "cs2cs -f %%.6f +proj=longlat +a=%s +rf=%s +to +proj=tmerc +lon_0=%.12f +k=%s +x_0=%s +y_0=%s +a=%s "
                "+rf=%s",
                (*epoch)[1], east, north, up, (*epoch)[1], epochsFile.c_str(), a.c_str(), rf.c_str(), meridian,
                XPath(system, proj + "TK").c_str(), XPath(system, proj + "Ty").c_str(),
                XPath(system, proj + "Tx").c_str(), a.c_str(), rf.c_str());
  const std::string tips = pt::RunCommand(command);
  double nearest = 1e9;
  std::istringstream tipLines(tips);
  for (std::string line; std::getline(tipLines, line);) {
    const auto v = Numbers(line);
    if (v.size() < 3) continue;
    nearest = std::min(nearest, std::max({std::fabs(readout[0] - v[1]), std::fabs(readout[1] - v[0]),
                                          std::fabs(readout[2] - v[2])}));
  }
  EXPECT_LT(nearest, 2e-3) << "readout " << readout[0] << " " << readout[1] << " " << readout[2] << "; tips:\n" << tips;
}

INSTANTIATE_TEST_SUITE_P(Screens, RoadOnX, ::testing::Values(std::make_pair(480, 640), std::make_pair(240, 320)),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace

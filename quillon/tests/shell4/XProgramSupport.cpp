#include "XProgramSupport.h"

#include <signal.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cartwell/MapManage.h"
#include "common/InputDlg.h"
#include "common/KeyboardExchange.h"
#include "gis/Entity.h"
#include "platform/Resource.h"
#include "platform/testing/Child.h"
#include "platform/testing/Missing.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"
#include "shell/QuillonApp.h"

namespace xprogram {

namespace pt = platform::testing;
// The last pointer presses and releases that reached a widget, for a report
// that must tell a tap dropped before any widget saw it.
std::string g_xprogramPresses;

namespace {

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

// The shown rows of a list or tree, children of expanded rows included.
void Rows(std::ostream& out, int n, int id, QAbstractItemView* view, const QModelIndex& parent, int& shown) {
  QAbstractItemModel* model = view->model();
  if (!model) return;
  const QRect visible = view->viewport()->rect();
  for (int r = 0; r < model->rowCount(parent); ++r) {
    const QModelIndex index = model->index(r, 0, parent);
    const QRect rect = view->visualRect(index);
    if (rect.isValid() && visible.intersects(rect)) {
      std::string text;
      for (int c = 0; c < model->columnCount(parent); ++c) {
        if (c) text += " | ";
        text += Utf8(model->index(r, c, parent).data().toString());
      }
      out << "I " << n << ' ' << id << ' ' << shown++;
      Rect(out, view->viewport(), rect.intersected(visible));
      out << ' ' << text << '\n';
    }
    if (auto* tree = qobject_cast<QTreeView*>(view); tree && tree->isExpanded(index))
      Rows(out, n, id, view, index, shown);
  }
}

// Lines, all positions global:
//   W n x y w h active title          a visible top-level window, numbered n
//                                     (a window keeps its number as long as it lives)
//   C n parent id x y w h shown enabled text   a control (parent: the id of
//                                     the bar or page it lies on, 0 for the window itself)
//   B n x y w h shown name text       a button that is no control (soft keys, message boxes)
//   L n text                          a label that is no control (a message box's text)
//   T n index x y w h text            a tab
//   M n x y w h enabled text          an item of an open popup menu
//   I n id index x y w h text         a shown row of the list or tree control id
//   F valid tiltValid stationary workType compensation antennaHeight   the fix and the work
//   K id cause changes                the control with the focus, why it got it, focus changes so far
//   E vertices                        the feature waiting on the map, its vertex count
//   O keyboard                        the keyboard a dialog's first box opened as the dialog came up
//   P x y id name                     the newest survey point where the view draws it
//   Z modal=… grab=… presses=…        what Qt holds for pointer input: its modal window, the
//                                     mouse grabber, the last presses and releases widgets got
// The number a window is known by in every report: a window that opens in
// front (a keyboard over a dialog that just came up) shifts no other window's
// number, so a test may find a control in one report and act on its window in
// the next.
int WindowNumber(QWidget* top) {
  static int last = 0;
  const char* const kNumber = "xprogram.window";
  QVariant number = top->property(kNumber);
  if (!number.isValid()) {
    number = ++last;
    top->setProperty(kNumber, number);
  }
  return number.toInt();
}

void Report(std::ostream& out) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    const int n = WindowNumber(top);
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
      auto* button = qobject_cast<QAbstractButton*>(w);
      // Soft keys are told by their names, whatever window they answer to.
      const bool softKey = button && button->objectName().startsWith(QStringLiteral("softkey"));
      // A window's own widget only: the buttons inside a bar belong to no
      // window of their own and are reported as buttons.
      if (CWnd* c = CWnd::FromWidget(w); c && c->GetSafeHwnd() && c->GetWidget() == w && !softKey) {
        CWnd* parent = c->GetParent();
        const int parentId = parent && parent->GetWidget() && parent->GetWidget() != top ? parent->GetDlgCtrlID() : 0;
        CString text;
        c->GetWindowText(text);
        out << "C " << n << ' ' << parentId << ' ' << c->GetDlgCtrlID();
        Rect(out, w, w->rect());
        out << ' ' << w->isVisible() << ' ' << w->isEnabled() << ' ' << Utf8(text) << '\n';
        if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->isVisible()) {
          int shown = 0;
          Rows(out, n, c->GetDlgCtrlID(), view, QModelIndex(), shown);
        }
      } else if (auto* b = button) {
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
  {
    QWindow* modal = QGuiApplication::modalWindow();
    out << "Z modal=" << (modal ? modal->title().toStdString() : std::string("-"))
        << " vis=" << (modal ? modal->isVisible() : 0)
        << " grab=" << (QWidget::mouseGrabber() ? QWidget::mouseGrabber()->metaObject()->className() : "-")
        << " popup=" << (QApplication::activePopupWidget() ? 1 : 0)
        << " buttons=" << static_cast<int>(QGuiApplication::mouseButtons()) << " modalw="
        << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->windowTitle().toStdString()
                                              : std::string("-"))
        << " presses=" << g_xprogramPresses << '\n';
  }
  if (CWnd* opening = OpeningKeyboard(); opening && opening->GetSafeHwnd())
    out << "O " << reinterpret_cast<std::uintptr_t>(opening->GetSafeHwnd()) << '\n';
  CMainFrame* frame = g_pMainFrame;
  if (!frame || !frame->GetSafeHwnd()) return;
  CGPSPositionData& fix = frame->m_CurrentPosition;
  out << "F " << fix.Valid << ' ' << FixTiltValid(fix) << ' ' << FixTiltStationary(fix) << ' ' << frame->m_nWorkType
      << ' ' << (frame->m_Project.IsOpen() ? frame->m_Project.GetWorkOption().CompensationType : -1) << ' '
      << frame->m_GPSConfig.GetAntenna().AntennaHeight << '\n';
  if (frame->m_pCollectEntity) out << "E " << frame->m_pCollectEntity->m_Vertices.GetSize() << '\n';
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

}  // namespace

namespace {
struct PressSpy : QObject {
  bool eventFilter(QObject* o, QEvent* e) override {
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      CWnd* c = CWnd::FromWidget(w);
      g_xprogramPresses +=
          (e->type() == QEvent::MouseButtonPress ? "P:" : "R:") + std::string(w->metaObject()->className()) + "/" +
          std::to_string(c ? c->GetDlgCtrlID() : -9) + "@" + w->window()->windowTitle().toStdString() + ",";
      if (g_xprogramPresses.size() > 1500) g_xprogramPresses.erase(0, g_xprogramPresses.size() - 1500);
    }
    return false;
  }
};
}  // namespace

// "x_program <report file>": Quillon as its main() runs it, reporting.
TEST_CHILD(x_program) {
  if (argc != 2) return 2;
  const std::string report = argv[1];
  static int qtArgc = 1;
  QApplication app(qtArgc, argv);
  platform::AddProgramResources("quillon", pt::BuiltProgramDir().string());
  CQuillonApp quillon;
  PressSpy spy;
  app.installEventFilter(&spy);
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

const Item* Screen::Find(const std::function<bool(const Item&)>& pred) const {
  for (const Item& i : items)
    if (pred(i)) return &i;
  return nullptr;
}

int Screen::Window(const std::string& title) const {
  int found = 0;
  for (const Item& i : items)
    if (i.kind == 'W' && i.text == title) found = i.window;
  return found;
}

bool Screen::Active(const std::string& title) const {
  // The keyboard in front of a dialog that just opened is reported a moment
  // before it is the active window.
  if (opening && title != "Help") return false;
  const int window = Window(title);
  return window && Find([&](const Item& i) { return i.kind == 'W' && i.window == window; })->enabled;
}

int Screen::Windows() const {
  int count = 0;
  for (const Item& i : items) count += i.kind == 'W';
  return count;
}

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
      case 'I':
        l >> i.window >> i.id >> i.index >> i.x >> i.y >> i.w >> i.h;
        break;
      case 'F': {
        for (double v; l >> v;) s.fix.push_back(v);
        continue;
      }
      case 'E': {
        int vertices = 0;
        if (l >> vertices) s.pending = vertices;
        continue;
      }
      case 'O': {
        unsigned long keyboard = 0;
        if (l >> keyboard) s.opening = keyboard;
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

std::string Sql(const fs::path& db, const std::string& query) {
  // Names and text are stored in the device's code page: the query goes to
  // the shell in it, and the rows come back in it.
  const std::string ansi = CString::FromUtf8(query).ToAnsi();
  std::string out = pt::RunCommand("sqlite3 -readonly '" + db.string() + "' \"" + ansi + "\" 2>&1");
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return CString::FromAnsi(out).ToUtf8();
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

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(cur);
  return out;
}

std::string XPath(const fs::path& file, const std::string& path) {
  std::string value = pt::RunCommand("xmllint --xpath 'string(" + path + ")' '" + file.string() + "' 2>&1");
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool HaveNumpy() {
  int status = -1;
  pt::RunCommand("/usr/bin/python3 -c 'import numpy' 2>/dev/null", &status);
  return status == 0;
}

fs::path FindFile(const fs::path& root, const std::string& extension) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->path().extension() == extension) return it->path();
  return {};
}

void XProgramTest::SetUp() {
  for (const char* tool : {"Xvfb", "xdotool", "import", "convert", "sqlite3", "xmllint", "socat"})
    ASSERT_TRUE(pt::HaveProgram(tool)) << tool << " is needed (scripts/install-deps.sh)";
  log_ = pt::SharedData() / "gpsd" / "ublox-zed-f9p-nmea.log";
  REQUIRE_DATA(log_);
  const auto [width, height] = GetParam();
  size_ = std::to_string(width) + "x" + std::to_string(height);
}

void XProgramTest::TearDown() {
  // A failure leaves what tells a dead program from a live one that drops
  // input: its output, the X server's stacking, and where its threads wait.
  if (HasFailure() && program_ > 0) {
    const bool alive = kill(program_, 0) == 0;
    std::fprintf(stderr, "DIAG alive=%d\nDIAG log:\n%s\n", alive, Out().c_str());
    if (x_ && x_->ok())
      std::fprintf(stderr, "DIAG stack:\n%s\n",
                   pt::RunCommand("DISPLAY=" + x_->display() + " xwininfo -root -children 2>&1 | head -40").c_str());
    if (alive)
      std::fprintf(stderr, "DIAG bt:\n%s\n",
                   pt::RunCommand("gdb -p " + std::to_string(program_) +
                                  " -batch -ex 'thread apply all bt 40' 2>&1 | grep -v '^\\[New LWP' | tail -200")
                       .c_str());
  }
  // A program held by a box of its own ignores the terminate request.
  if (x_ && x_->StopProgram(15000) == -1 && program_ > 0) kill(program_, SIGKILL);
  x_.reset();
}

void XProgramTest::StartProgram(const std::optional<std::vector<double>>& pole) {
  const auto [width, height] = GetParam();
  int status = -1;
  pt::RunCommand("bash '" + (pt::SourceDir() / "scripts" / "seed-device-root.sh").string() + "' quillon '" +
                     device_.string() + "' '" + pt::BuildDir().string() + "'",
                 &status);
  ASSERT_EQ(status, 0);

  // The receiver: the R4's answers with its tilt sensor and a unit
  // calibration, then the log (with the pole's sentence before every epoch
  // when there is a pole), from the moment the program reads the receiver's
  // settings, over and over.
  const fs::path getall = dir_ / "getall.txt";
  {
    std::ofstream out(getall);
    out << ReadText(pt::SourceDir() / "quillon/tests/data/receiver/getall_r4.txt")
        << "@GNSS,GET,SENSOR.INFO.MODEL,OK,TILT-SENSOR\n"
        << "@GNSS,GET,SENSOR.PARAMETER,OK,"
        << (poleCalibration_.empty() ? "0@1@0@0@1@0@0@0@0@1@0@0@1@0@0@0@0@0@0@0@0" : poleCalibration_) << "\n";
  }
  pair_ = std::make_unique<pt::PtyPair>();
  ASSERT_TRUE(pair_->ok()) << pair_->error();
  std::vector<std::string> args{"--duration", "600",         "--checksum",     "--getall", getall.string(),
                                "--replay",   log_.string(), "--replay-after", "GETALL",   "--loop"};
  if (pole) {
    char pose[64];
    std::snprintf(pose, sizeof pose, "%g,%g,%g", (*pole)[0], (*pole)[1], (*pole)[2]);
    // Joined to its option: a pose or calibration that begins with a minus
    // sign is no option of its own.
    args.push_back(std::string("--pole=") + pose);
    if (!poleCalibration_.empty()) args.push_back("--pole-calibration=" + poleCalibration_);
  }
  args.insert(args.end(), receiverOptions_.begin(), receiverOptions_.end());
  rx_ = std::make_unique<FakeReceiver>(pair_->PeerDevice(), args);
  ASSERT_TRUE(rx_->Ready()) << rx_->Error();

  x_ = std::make_unique<pt::XSession>(width, height);
  ASSERT_TRUE(x_->ok()) << "Xvfb is needed";
  // A program folder of its own (the program keeps settings there), with
  // the built decoder module.
  const fs::path programDir = dir_ / "program";
  fs::create_directories(programDir);
  fs::create_symlink(pt::BuiltProgramDir() / "libdecoder.so", programDir / "libdecoder.so");
  std::vector<std::string> env{"QT_QPA_PLATFORM=xcb",
                               "LANG=C.UTF-8",
                               "LC_NUMERIC=C",
                               "HOME=" + dir_.path().string(),
                               "SUITE_DEVICE_ROOT=" + device_.string(),
                               "SUITE_PROGRAM_DIR=" + programDir.string(),
                               "SUITE_PORT_COM5=" + pair_->PortDevice()};
  env.insert(env.end(), programEnv_.begin(), programEnv_.end());
  program_ = x_->StartCommand(pt::ChildCommand("x_program") + " '" + report_.string() + "'", env,
                              (dir_ / "program.log").string());
}

void XProgramTest::NewProjectAndConnect(int dataMode, const fs::path& dictionary) {
  const std::string& size = size_;
  // ---- The project: 新建 in the project manager, the day's name.
  ASSERT_TRUE(Control("工程管理", 1044, -1, 60000)) << Out() << Now().raw;
  x_->Screenshot("x_manager_" + size);
  Tap(Control("工程管理", 1044));
  Tap(Control("新建工程", IDOK));
  ASSERT_TRUE(Gone("新建工程")) << Now().raw;
  // ---- The new project asks for the receiver: the R4, its cable port,
  // 连接; the program reads the receiver's settings, then the log comes.
  const auto models = Control("通讯设置", 1008);
  ASSERT_TRUE(models) << Now().raw;
  x_->Screenshot("x_communicate_" + size);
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
  ASSERT_TRUE(pt::PollUntil([&] { return rx_->Logged("GETALL"); }, 30000)) << "the receiver got no GETALL";
  // The read-back done and the log's first fixes in.
  ASSERT_TRUE(pt::PollUntil(
      [&] {
        const Screen s = Now();
        return !s.Window("状态提示") && s.fix.size() == 6 && s.fix[0] != 0;
      },
      60000))
      << "no fix after connecting: " << Now().raw;
  x_->Screenshot("x_connected_" + size);
  Tap(Control("通讯设置", IDOK));
  ASSERT_TRUE(Gone("通讯设置")) << Now().raw;

  // ---- The projection's central meridian typed on the keypad.
  Tap(Labelled("坐标系统", "投影参数"));
  ASSERT_TRUE(TypeInto(Control("设置投影参数", 1111), "171")) << "typing on the keypad: " << Now().raw;
  {
    const auto meridian = Control("设置投影参数", 1111);
    ASSERT_TRUE(meridian);
    EXPECT_EQ(std::atof(meridian->text.c_str()), 171.0) << meridian->text;
  }
  Tap(Control("设置投影参数", IDOK));
  ASSERT_TRUE(Gone("设置投影参数")) << Now().raw;
  Tap(Control("坐标系统", IDOK));
  ASSERT_TRUE(Gone("坐标系统")) << Now().raw;

  // ---- The data file: its kind, for attribute collection the dictionary
  // from the file chooser, its 确定 (the form has no way out).
  if (dataMode == 1 || dataMode == 2) {
    Tap(Control("新建数据文件", dataMode == 2 ? 1027 : 1055));
    if (dataMode == 2 && !dictionary.empty()) {
      Tap(Control("新建数据文件", 1013));
      const auto file = Row(dictionary.filename().string());
      ASSERT_TRUE(file) << "the dictionary is not in the chooser: " << Now().raw;
      Tap(file);
      // The chooser's 确定, enabled once a file is chosen.
      const auto ok = Wait([&](const Item& i) {
        return i.kind == 'C' && i.window == file->window && i.parent == 0 && i.id == IDOK && i.shown && i.enabled;
      });
      ASSERT_TRUE(ok) << Now().raw;
      Tap(ok);
      ASSERT_TRUE(pt::PollUntil(
          [&] {
            const auto path = Control("新建数据文件", 1019, -1, 1000);
            return path && path->text.find(dictionary.filename().string()) != std::string::npos;
          },
          30000))
          << "the dictionary was not taken: " << Now().raw;
    }
    x_->Screenshot("x_data_file_" + size);
  }
  Tap(Control("新建数据文件", 1014));
  ASSERT_TRUE(Gone("新建数据文件")) << Now().raw;
  ASSERT_TRUE(Gone("工程管理")) << Out();
  data_ = FindFile(device_, dataMode == 2 ? ".GD" : ".PD");
  ASSERT_FALSE(data_.empty()) << "no data file under " << device_;
  system_ = FindFile(device_, ".SP");
  ASSERT_FALSE(system_.empty()) << "no coordinate-system file under " << device_;
}

std::optional<std::array<double, 3>> XProgramTest::OnProjectPlane(double latitude, double longitude,
                                                                  double height) const {
  const std::string base = "/HEAD/CoordinateSystem/";
  const std::string a = XPath(system_, base + "CoordinateSystem_EllipsoidParameter/Axis");
  const std::string rf = XPath(system_, base + "CoordinateSystem_EllipsoidParameter/ReciprocalofFlatRate");
  const std::string proj = base + "CoordinateSystem_ProjectParameter/";
  const double meridian = std::atof(XPath(system_, proj + "CentralMeridian").c_str()) * 180.0 / M_PI;
  char command[2048];
  std::snprintf(command, sizeof command,
                "echo '%.12f %.12f %.6f' | cs2cs -f %%.6f +proj=longlat +a=%s +rf=%s +to +proj=tmerc +lon_0=%.12f "
                "+k=%s +x_0=%s +y_0=%s +a=%s +rf=%s",
                longitude, latitude, height, a.c_str(), rf.c_str(), meridian, XPath(system_, proj + "TK").c_str(),
                XPath(system_, proj + "Ty").c_str(), XPath(system_, proj + "Tx").c_str(), a.c_str(), rf.c_str());
  const auto grid = Numbers(pt::RunCommand(command));
  if (grid.size() != 3) return std::nullopt;
  return std::array<double, 3>{grid[1], grid[0], grid[2]};
}

Screen XProgramTest::Now() const {
  Screen s = Parse(ReadText(report_));
  if (!s.opening || keepOpeningKeyboard_ || !s.Active("Help")) return s;
  const auto now = std::chrono::steady_clock::now();
  auto answered = std::find_if(answeredKeyboards_.begin(), answeredKeyboards_.end(),
                               [&](const auto& a) { return a.first == *s.opening; });
  if (answered != answeredKeyboards_.end() && now - answered->second < std::chrono::seconds(3)) return s;
  const int window = s.Window("Help");
  const Item* cancel = s.Find([&](const Item& i) {
    return i.kind == 'C' && i.window == window && i.parent == 0 && i.id == IDCANCEL && i.shown;
  });
  if (!cancel) return s;
  if (answered != answeredKeyboards_.end())
    answered->second = now;
  else
    answeredKeyboards_.emplace_back(*s.opening, now);
  x_->Click(cancel->cx(), cancel->cy());
  return s;
}

std::optional<Item> XProgramTest::Wait(const std::function<bool(const Item&)>& pred, int timeoutMs) {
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

std::optional<Item> XProgramTest::Control(const std::string& title, int id, int parent, int timeoutMs) {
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

std::optional<Item> XProgramTest::Labelled(const std::string& title, const std::string& text, int timeoutMs) {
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

std::optional<Item> XProgramTest::MenuItem(const std::string& text) {
  return Wait([&](const Item& i) { return i.kind == 'M' && i.text == text && i.enabled; });
}

std::optional<Item> XProgramTest::BarButton(const std::string& name) {
  return Wait([&](const Item& i) { return i.kind == 'B' && i.shown && i.name == name; });
}

void XProgramTest::OpenBarPopup(int index, const std::string& text) {
  const std::string name = "commandbar" + std::to_string(index);
  if (Now().Find([&](const Item& i) { return i.kind == 'B' && i.shown && i.name == name; })) {
    Tap(BarButton(name));
    return;
  }
  Tap(BarButton("commandbarmore"));
  Tap(MenuItem(text));
}

std::optional<Item> XProgramTest::Row(const std::string& text, int timeoutMs) {
  return Wait([&](const Item& i) { return i.kind == 'I' && i.text.find(text) != std::string::npos; }, timeoutMs);
}

bool XProgramTest::KeyIn(const std::string& text) {
  // The keyboard's own edit, as the program last showed it.
  const auto typed = [&]() -> std::optional<std::string> {
    const Screen s = Now();
    const int window = s.Window("Help");
    const Item* edit = s.Find([&](const Item& i) { return i.kind == 'C' && i.window == window && i.id == 1018; });
    if (!window || !edit) return std::nullopt;
    return edit->text;
  };
  // A key by its label; the keyboard's own edit, which may show the same
  // text (a "5" typed before another "5"), is no key.
  const auto keyOf = [&](const std::string& label, int timeoutMs) {
    std::optional<Item> found;
    pt::PollUntil(
        [&] {
          const Screen s = Now();
          const int window = s.Window("Help");
          if (!window || !s.Active("Help")) return false;
          if (const Item* i = s.Find([&](const Item& c) {
                return (c.kind == 'C' || c.kind == 'B') && c.window == window && c.shown && c.text == label &&
                       c.id != 1018;
              }))
            found = *i;
          return found.has_value();
        },
        timeoutMs);
    return found;
  };
  // A tap that the keyboard did not take (the machine busy) is tapped
  // again; one that went twice starts the text anew.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Tap(Control("Help", 1130));
    if (!pt::PollUntil([&] { return typed() == std::string(); }, 10000)) continue;
    std::string sofar;
    bool whole = true;
    for (char ch : text) {
      const std::string k(1, ch);
      auto key = keyOf(k, 1500);
      if (!key) {
        Tap(keyOf(std::isdigit(static_cast<unsigned char>(ch)) ? "123" : "abc", 5000));
        key = keyOf(k, 5000);
      }
      if (!key) return false;
      const std::string want = sofar + ch;
      bool shown = false;
      for (int tap = 0; tap < 3 && !shown; ++tap) {
        Tap(key);
        shown = pt::PollUntil([&] { return typed() == want; }, 5000);
        if (!shown && typed() != sofar) break;
      }
      if (!shown) {
        whole = false;
        break;
      }
      sofar = want;
    }
    if (!whole) continue;
    Tap(Control("Help", IDOK));
    return Gone("Help");
  }
  return false;
}

bool XProgramTest::OpenKeyboard(const std::optional<Item>& edit) {
  if (!edit) return false;
  for (int tap = 0; tap < 3; ++tap) {
    Tap(edit);
    if (pt::PollUntil([&] { return Now().Active("Help"); }, 10000)) return true;
  }
  x_->Screenshot("x_nokeyboard_" + size_);
  return false;
}

bool XProgramTest::OpenKeyboard(const std::string& title, int id) { return OpenKeyboard(Control(title, id)); }

bool XProgramTest::TypeInto(const std::optional<Item>& edit, const std::string& text) {
  return OpenKeyboard(edit) && KeyIn(text);
}

bool XProgramTest::Gone(const std::string& title, int timeoutMs) {
  return pt::PollUntil([&] { return Now().Window(title) == 0; }, timeoutMs);
}

void XProgramTest::Tap(const std::optional<Item>& i) {
  if (i) x_->Click(i->cx(), i->cy());
}

int XProgramTest::PixelsAround(const std::string& png, int x, int y, const std::string& colour) {
  char crop[512];
  std::snprintf(crop, sizeof crop, "convert '%s' -crop 7x7+%d+%d txt:- 2>&1", png.c_str(), x - 3, y - 3);
  const std::string pixels = pt::RunCommand(crop);
  int count = 0;
  for (size_t at = pixels.find(colour); at != std::string::npos; at = pixels.find(colour, at + 1)) ++count;
  return count;
}

std::string XProgramTest::ScreenshotShowing(const std::string& name, int x, int y, const std::string& colour,
                                            int least) {
  std::string shot;
  pt::PollUntil(
      [&] {
        shot = x_->Screenshot(name);
        return PixelsAround(shot, x, y, colour) >= least;
      },
      15000);
  return shot;
}

}  // namespace xprogram

/*
 * Sets up one offscreen Qt application per test process and drives it as a user would. EnsureApp
 * builds the QApplication if there is none. Under a one-time static it exports the device root,
 * initialises the platform, adds resources and dialogs, chooses the 480 x 640 screen, and installs
 * an answerer that cancels keyboards opening with a dialog. Pen input is mouse events sent
 * straight to a widget. RunModal, OnNextKeyboard and KeyboardWatch poll with QTimers, so their
 * actions run from inside the modal loops of the open windows.
 */
#include "support/UiHarness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <memory>
#include <set>

#include "cartwell/MapManage.h"
#include "common/InputDlg.h"
#include "common/KeyboardExchange.h"
#include "platform/DialogDriver.h"
#include "platform/testing/Paths.h"
#include "res/CommonDialogs.h"
#include "shell/FrameServices.h"

namespace uitest {

void EnsureApp() {
  if (!qApp) {
    // The offscreen platform is chosen only when the environment names none.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static, since QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    new QApplication(argc, argv);
    // Set after the QApplication is built, so numbers use '.' whatever the environment's locale.
    std::setlocale(LC_NUMERIC, "C");
  }
  // The lambda runs once per process, however many tests call EnsureApp; later calls only make
  // sure the application exists.
  static bool once = [] {
    setenv("SUITE_DEVICE_ROOT", DeviceRoot().c_str(), 1);
    std::filesystem::create_directories(DeviceRoot() / "Application Data");
    platform::InitUiPlatform();
    platform::AddProgramResources("quillon", platform::testing::BuiltProgramDir().string());
    RegisterCommonDialogs();
    UseScreen(480, 640);
    // The keyboard of a dialog's first box, answered as a user who does not
    // mean to type there: Cancel, which leaves the box as it was.
    platform::testing::AnswerOpeningWindows([]() -> CWnd* { return OpeningKeyboard(); },
                                            [](CWnd* keyboard) { Click(keyboard, IDCANCEL); });
    return true;
  }();
  (void)once;
}

void EnsureApp(int width, int height) {
  EnsureApp();
  UseScreen(width, height);
}

const std::filesystem::path& DeviceRoot() {
  // One temporary folder for the life of the process, made on the first call.
  static platform::testing::TempDir root;
  return root.path();
}

void UseScreen(int width, int height) {
  // A drawing pass of a view left from the last screen reads the metrics.
  auto lock = CMapManage::LockDrawing();
  platform::SetScreenSize(width, height);
  FillScreenMetrics(width, height);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  return platform::testing::PumpUiUntil(done, timeoutMs);
}

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

namespace {
QString ShotPath(const std::string& name) {
  // For a program foo and name bar this gives screenshots/foo/bar.png under the working folder;
  // mkpath makes missing folders.
  const QString folder = QStringLiteral("screenshots/%1").arg(QString::fromLocal8Bit(program_invocation_short_name));
  QDir().mkpath(folder);
  return QDir::current().filePath(folder + QStringLiteral("/%1.png").arg(QString::fromStdString(name)));
}
}  // namespace

std::string Screenshot(QWidget* w, const std::string& name) {
  const QString path = ShotPath(name);
  // A null widget saves nothing, but the path is still returned.
  if (w) w->grab().save(path);
  return path.toStdString();
}

std::string SaveScreenshot(QWidget* w, const std::string& name) { return Screenshot(w, name); }

std::string SaveScreenshot(CWnd* wnd, const std::string& name) {
  const QString path = ShotPath(name);
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  // Grabs the whole top-level window that holds the control.
  if (w) w->window()->grab().save(path);
  return path.toStdString();
}

namespace {
void SendMouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButtons held) {
  // A single stamp for all events, each 20 ms after the last, counted from 1000.
  static quint64 stamp = 1000;
  QPointF local(x, y);
  QPointF global = w->mapToGlobal(QPoint(x, y));
  // The button is LeftButton for every type; held is the set of buttons down after the event:
  // LeftButton on press, none on release.
  QMouseEvent e(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
  // Each event its own time, as the pen's are.
  e.setTimestamp(stamp += 20);
  QApplication::sendEvent(w, &e);
}
}  // namespace

void PenDown(QWidget* w, int x, int y) { SendMouse(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton); }
void PenUp(QWidget* w, int x, int y) { SendMouse(w, QEvent::MouseButtonRelease, x, y, Qt::NoButton); }
// Press, release, double-click and release, in the order Qt gives a real double click.
void PenDoubleTap(QWidget* w, int x, int y) {
  PenDown(w, x, y);
  PenUp(w, x, y);
  SendMouse(w, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton);
  PenUp(w, x, y);
}
void Tap(QWidget* w, int x, int y) {
  PenDown(w, x, y);
  PenUp(w, x, y);
}
void Tap(QWidget* w) { Tap(w, w->width() / 2, w->height() / 2); }
void DoubleTap(QWidget* w, int x, int y) { PenDoubleTap(w, x, y); }

void Click(CWnd* dialog, int id) { platform::testing::Click(dialog, id); }

void ChooseCombo(CWnd* dialog, int id, int index) { platform::testing::ChooseCombo(dialog, id, index); }

CString ComboText(CWnd* dialog, int id) {
  // The control is taken to be a combo. With no selection, GetCurSel gives -1 and the text stays
  // empty.
  auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
  CString s;
  int sel = combo->GetCurSel();
  if (sel >= 0) combo->GetLBText(sel, s);
  return s;
}

void OnNextActive(const std::function<bool(CWnd*)>& act) { platform::testing::OnNextActive(act); }

INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act) {
  bool ran = false;
  int ticks = 0;
  // The timer has no parent. It is deleted by deleteLater once it has run the action, or directly
  // below when DoModal returned before that.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, &dlg, &ran, &ticks, act] {
    // Waits while the dialog has no window, is hidden, or the harness still has an opening
    // keyboard to answer, so act never runs before that Cancel.
    if (!dlg.GetSafeHwnd() || !dlg.IsWindowVisible() || platform::testing::OpeningWindowToAnswer()) return;
    // Focus moves only inside the active window: act once the dialog is
    // active (activation arrives after the show), or after 5 s without it.
    if (CWnd::GetActiveWindow() != &dlg && ++ticks < 500) return;
    timer->stop();
    timer->deleteLater();
    ran = true;
    act();
    // A dialog that the action left open would hang the test.
    if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) dlg.EndDialog(-3);
  });
  timer->start();
  INT_PTR r = dlg.DoModal();
  // The action never ran, so the timer is still live and has no deleteLater pending.
  if (!ran) {
    delete timer;
    return -2;
  }
  return r;
}

namespace {
// A keyboard that the harness answers itself is no test's.
bool AnsweredByHarness(CInputDlg* kb) { return kb && platform::testing::OpeningWindowToAnswer() == kb; }
}  // namespace

CInputDlg* ActiveKeyboard() {
  auto* kb = dynamic_cast<CInputDlg*>(CWnd::GetActiveWindow());
  if (kb && kb->GetSafeHwnd() && kb->IsWindowVisible() && !AnsweredByHarness(kb)) return kb;
  return nullptr;
}

void OnNextKeyboard(std::function<void(CInputDlg&)> f) {
  // Parented to qApp. It polls every 5 ms for up to 1000 tries, about 5 s, then stops and calls f
  // only if a keyboard was found. When several are visible, the last in topLevelWidgets is taken.
  auto* timer = new QTimer(qApp);
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, tries, f] {
    CInputDlg* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        if (auto* k = dynamic_cast<CInputDlg*>(CWnd::FromWidget(w)); k && !AnsweredByHarness(k)) dlg = k;
    if (!dlg && ++*tries < 1000) return;
    timer->stop();
    timer->deleteLater();
    if (dlg) f(*dlg);
  });
  timer->start(5);
}

// seen holds the handles already counted, so a keyboard that stays in front over many ticks is
// counted and acted on once.
struct KeyboardWatch::Impl {
  QTimer timer;
  std::set<HWND> seen;
};

KeyboardWatch::KeyboardWatch(std::function<void(CInputDlg*)> act) : impl_(new Impl) {
  impl_->timer.setInterval(10);
  // Captures this; the timer lives in impl_, so no tick can run after the destructor.
  QObject::connect(&impl_->timer, &QTimer::timeout, [this, act] {
    CInputDlg* kb = ActiveKeyboard();
    if (!kb || impl_->seen.count(kb->GetSafeHwnd())) return;
    impl_->seen.insert(kb->GetSafeHwnd());
    ++openings_;
    if (act) act(kb);
  });
  impl_->timer.start();
}

// Deleting impl_ destroys its QTimer, which stops the watch.
KeyboardWatch::~KeyboardWatch() { delete impl_; }

}  // namespace uitest

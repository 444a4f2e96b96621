/*
 * Drives dialogs in tests: it makes one offscreen application, then runs a test's steps inside a
 * dialog's modal loop by polling from Qt timers. A pair of callbacks answers whatever "opening"
 * window stands, through a 5 ms timer and a show-event filter. While such a window is pending,
 * RunModal and OnNextActive hold back their steps. KeepOpeningWindows marks scopes that leave
 * opening windows alone. The remaining helpers send button and combo notifications, set and read
 * control text, and save window pictures.
 */
#include "platform/DialogDriver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/testing/Paths.h"

namespace platform::testing {

void EnsureDialogApp() {
  if (!qApp) {
    // Set only when unset, so the environment may choose another platform; it must precede the
    // QApplication.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because the application keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    new QApplication(argc, argv);
    // Number formatting and parsing are pinned to the "C" locale once the application exists.
    std::setlocale(LC_NUMERIC, "C");
  }
  // Runs once per process however often this is called, so the screen starts at 480x640 only the
  // first time.
  static const bool once = [] {
    platform::InitUiPlatform();
    platform::SetScreenSize(480, 640);
    return true;
  }();
  (void)once;
}

void UseProgramResources(const std::string& program) {
  // The set makes each program's resources get added once, whatever the number of calls.
  static std::set<std::string> registered;
  if (registered.insert(program).second) platform::AddProgramResources(program, BuiltProgramDir().string());
}

void UseScreen(int width, int height) { platform::SetScreenSize(width, height); }

namespace {
struct OpeningAnswer {
  std::function<CWnd*()> standing;
  std::function<void(CWnd*)> answer;
  int kept = 0;
  QTimer* timer = nullptr;
};
OpeningAnswer& Opening() {
  static OpeningAnswer opening;
  return opening;
}

// Answers the opening window that stands: on the screen (and, unless `shown`
// is enough, in front).
void AnswerStandingWindow(bool shown) {
  CWnd* w = OpeningWindowToAnswer();
  if (!w || !w->IsWindowVisible() || (!shown && CWnd::GetActiveWindow() != w)) return;
  Opening().answer(w);
}

// An opening window is answered as it is shown, before its modal loop
// begins: a loop told to end still finishes the round of timers it is in,
// and a test's timer run there would find its dialog under that window.
class OpeningShowWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
      return false;
    CWnd* w = OpeningWindowToAnswer();
    if (w && w->GetWidget() == watched) AnswerStandingWindow(true);
    return false;
  }
};
}  // namespace

void AnswerOpeningWindows(std::function<CWnd*()> standing, std::function<void(CWnd*)> answer) {
  OpeningAnswer& o = Opening();
  o.standing = std::move(standing);
  o.answer = std::move(answer);
  // Later calls only swap the callbacks; the filter and timer are made once and owned by qApp.
  if (o.timer) return;
  qApp->installEventFilter(new OpeningShowWatch(qApp));
  o.timer = new QTimer(qApp);
  o.timer->setInterval(5);
  QObject::connect(o.timer, &QTimer::timeout, [] { AnswerStandingWindow(false); });
  o.timer->start();
}

CWnd* OpeningWindowToAnswer() {
  const OpeningAnswer& o = Opening();
  // While any KeepOpeningWindows object lives, nothing is answered; a window without a handle
  // counts as none.
  if (!o.standing || o.kept > 0) return nullptr;
  CWnd* w = o.standing();
  return w && w->GetSafeHwnd() ? w : nullptr;
}

KeepOpeningWindows::KeepOpeningWindows() { ++Opening().kept; }
KeepOpeningWindows::~KeepOpeningWindows() { --Opening().kept; }

bool PumpUiUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return done();
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act) {
  bool ran = false;
  QTimer timer;
  timer.setInterval(10);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    // Waits for the dialog to be shown with no opening window standing, then runs act exactly
    // once.
    if (ran || !dlg.GetSafeHwnd() || !dlg.IsWindowVisible() || OpeningWindowToAnswer()) return;
    timer.stop();
    ran = true;
    act();
    // If act leaves the dialog open, it is ended with -3 so DoModal returns.
    if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) dlg.EndDialog(-3);
  });
  timer.start();
  const INT_PTR r = dlg.DoModal();
  // -2 tells the caller act never ran, for example when the dialog closed before it showed.
  return ran ? r : -2;
}

void OnNextActive(const std::function<bool(CWnd*)>& act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    CWnd* active = CWnd::GetActiveWindow();
    if (!active || !active->GetSafeHwnd() || !active->IsWindowVisible() || OpeningWindowToAnswer()) return;
    timer->stop();
    // A false answer resumes polling for a later active window; the parentless timer is freed only
    // once act accepts one.
    if (!act(active)) {
      timer->start();
      return;
    }
    timer->deleteLater();
  });
  timer->start();
}

void Click(CWnd* dialog, int id) {
  // A null control still sends BN_CLICKED, with a null lParam.
  CWnd* control = dialog->GetDlgItem(id);
  ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(control ? control->GetSafeHwnd() : nullptr));
}

void ChooseCombo(CWnd* dialog, int id, int index) {
  auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
  // SetCurSel alone sends no notification, so CBN_SELCHANGE is sent by hand.
  combo->SetCurSel(index);
  ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
}

void TypeText(CWnd* dialog, int id, const char16_t* text) { dialog->SetDlgItemText(id, text); }

CString ControlText(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItemText(id, s);
  return s;
}

std::string SaveWindowPicture(CWnd* wnd, const std::string& name) {
  // The folder is relative to the current directory; the path is returned even when nothing was
  // grabbed.
  QDir().mkpath(QStringLiteral("screenshots"));
  const QString path = QDir::current().filePath(QStringLiteral("screenshots/%1.png").arg(QString::fromStdString(name)));
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w) w->window()->grab().save(path);
  return path.toStdString();
}

}  // namespace platform::testing

/*
 * Sets up the one Qt application the UI tests share, with the process-wide state around it, and
 * gives the tests ways to drive it: pumping the event loop until a condition holds or for a set
 * time, sending pen-like mouse events, and sending a button's BN_CLICKED to its dialog. EnsureApp
 * must run before any dialog is made, since it creates the QApplication, points the device root at
 * a temporary folder, adds the icons and sets the 480x640 screen whose metrics the host dialog's
 * OnInitDialog reads for its icon sizes. KeyboardWatch checks the active window on a timer and
 * reports each keyboard window once, keyed by its handle. RegisterHostDialog and CHostDlg give the
 * tests one dialog template holding each kind of box and button, bound through DoDataExchange to
 * the program's own control classes.
 */
#include "UiHarness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "platform/testing/Paths.h"
#include "shell/FrameServices.h"

namespace harness {

void EnsureApp() {
  // Only the first call creates the application, and the offscreen platform is chosen only when
  // the environment names none, so a run can still ask for a real display.
  if (!qApp) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // argc and argv are static because QApplication keeps references to them for its whole
    // lifetime, and locals would dangle once this function returns.
    static int argc = 1;
    static char name[] = "quillon_common_ui_c";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // Qt's set-up on Unix can switch LC_NUMERIC to the system locale, so it is reset to C here and
    // numbers are formatted and parsed with a point as the decimal separator.
    std::setlocale(LC_NUMERIC, "C");
  }
  // The lambda runs once per process, on the first call, even if a QApplication already existed
  // then; every later call passes straight through.
  static bool once = [] {
    // The history combos' profile lives in the registry of the device root.
    static platform::testing::TempDir root;
    setenv("SUITE_DEVICE_ROOT", root.path().c_str(), 1);
    std::filesystem::create_directories(root.path() / "Application Data");
    platform::InitUiPlatform();
    platform::AddResourceFolder((platform::testing::SourceDir() / "quillon" / "res" / "icons").string());
    // This is the default screen; tests that switch sizes call UseScreen again and put 480x640
    // back at their end.
    UseScreen(480, 640);
    return true;
  }();
  (void)once;
}

// Sets the platform's screen and refills the frame's metrics for the same size, so dialogs opened
// afterwards lay out and size their icons for that size.
void UseScreen(int width, int height) {
  platform::SetScreenSize(width, height);
  FillScreenMetrics(width, height);
}

// Checks done before each round, so a condition that already holds pumps nothing. Returns false
// once more than timeoutMs milliseconds (5000 by default) have passed. Each round handles events
// for at most 10 ms, so a timeout can run over by about that much.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Unlike PumpUntil, this always spends the full time, letting the timers and posted events due
// within ms run; an ms of 0 or less returns at once.
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The folder is relative to the current directory, so the file lands wherever the test runs from,
// and a second shot with the same name replaces the first.
std::string SaveScreenshot(QWidget* w, const std::string& name) {
  QDir().mkpath(QStringLiteral("screenshots"));
  QString path = QDir::current().filePath(QStringLiteral("screenshots/%1.png").arg(QString::fromStdString(name)));
  w->grab().save(path);
  return path.toStdString();
}

// Only a visible window with a live handle counts, so an active keyboard object that is hidden or
// has lost its window reads as none.
CInputDlg* ActiveKeyboard() {
  auto* kb = dynamic_cast<CInputDlg*>(CWnd::GetActiveWindow());
  if (kb && kb->GetSafeHwnd() && kb->IsWindowVisible()) return kb;
  return nullptr;
}

// seen holds the handle of each keyboard already reported, so a keyboard that stays in front over
// many ticks is counted once.
struct KeyboardWatch::Impl {
  QTimer timer;
  std::set<HWND> seen;
};

// The timer fires every 10 ms from whatever event loop is running, the keyboard's own modal loop
// included; that is how act reaches a keyboard whose DoModal has not yet returned. A null act only
// counts the keyboard. Handles stay in seen for the life of the watch, so a later keyboard given a
// handle already seen is not counted again.
KeyboardWatch::KeyboardWatch(std::function<void(CInputDlg*)> act) : impl_(new Impl) {
  impl_->timer.setInterval(10);
  QObject::connect(&impl_->timer, &QTimer::timeout, [this, act] {
    CInputDlg* kb = ActiveKeyboard();
    if (!kb || impl_->seen.count(kb->GetSafeHwnd())) return;
    impl_->seen.insert(kb->GetSafeHwnd());
    ++openings_;
    if (act) act(kb);
  });
  impl_->timer.start();
}

// Deleting Impl destroys its QTimer, which stops the timer and drops its connection, so act is not
// called after the watch is gone.
KeyboardWatch::~KeyboardWatch() { delete impl_; }

namespace {
// The event always names the left button as the one that changed; held gives the buttons still
// down after it: the left for a press or a double-click, none for a release.
void SendMouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButtons held) {
  // One counter for every call in the process, so timestamps only grow, across tests and across
  // widgets.
  static quint64 stamp = 1000;
  QPointF local(x, y);
  // The global point follows the widget's place on the screen, because the receiver may read it
  // instead of the local point.
  QPointF global = w->mapToGlobal(QPoint(x, y));
  QMouseEvent e(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
  // Each event its own time, as the pen's are.
  e.setTimestamp(stamp += 20);
  // sendEvent delivers the event at once, before this returns, without going through the event
  // queue.
  QApplication::sendEvent(w, &e);
}
}  // namespace

void PenDown(QWidget* w, int x, int y) { SendMouse(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton); }
void PenUp(QWidget* w, int x, int y) { SendMouse(w, QEvent::MouseButtonRelease, x, y, Qt::NoButton); }
// Press, release, double-click, release is the order a real double tap produces in Qt, where the
// double-click event takes the place of the second press.
void PenDoubleTap(QWidget* w, int x, int y) {
  PenDown(w, x, y);
  PenUp(w, x, y);
  SendMouse(w, QEvent::MouseButtonDblClick, x, y, Qt::LeftButton);
  PenUp(w, x, y);
}

// The message goes straight to the dialog, so the button itself is never pressed and its enabled
// or visible state does not stop the message; an id with no control sends a null control handle.
void Click(CWnd* dialog, int id) {
  CWnd* control = dialog->GetDlgItem(id);
  ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(control ? control->GetSafeHwnd() : nullptr));
}

// Registers the template once per process under kHostDialog; the CHostDlg constructor calls this,
// so each host dialog finds the template in place.
void RegisterHostDialog() {
  using namespace platform;
  static bool once = [] {
    // The tab order follows the order of this list, so kCharEdit, the first box, is the first tab
    // stop. Labels all share the id -1 because no code looks them up.
    DlgTemplate t{kHostDialog,
                  u"Boxes",
                  120,
                  160,
                  u"System",
                  9,
                  DS_MODALFRAME | WS_POPUP | WS_CAPTION,
                  {
                      LText(u"Name", -1, 2, 4, 30, 10),
                      EditText(kCharEdit, 34, 2, 84, 12),
                      LText(u"Height", -1, 2, 18, 30, 10),
                      EditText(kNumberEdit, 34, 16, 84, 12),
                      LText(u"Password", -1, 2, 32, 30, 10),
                      EditText(kPasswordEdit, 34, 30, 40, 12, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                      EditText(kNumberPasswordEdit, 78, 30, 40, 12,
                               ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                      EditText(kReadOnlyEdit, 34, 44, 84, 12, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP),
                      LText(u"Code", -1, 2, 60, 30, 10),
                      ComboBox(kCharCombo, 34, 58, 84, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
                      LText(u"Port", -1, 2, 74, 30, 10),
                      ComboBox(kNumberCombo, 34, 72, 84, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
                      ComboBox(kDropListCombo, 34, 86, 84, 60),
                      PushButton(u"Map", kBigButton, 2, 100, 40, 40),
                      PushButton(u"Layer", kExButton, 44, 100, 36, 12),
                      DefPushButton(u"Bar", kExDefaultButton, 82, 100, 36, 12),
                      PushButton(u"Tool", kToolButton, 44, 114, 36, 12),
                      PushButton(u"abc", kTextButton, 82, 114, 36, 12),
                      DefPushButton(u"OK", IDOK, 2, 144, 56, 14),
                      PushButton(u"Back", IDCANCEL, 62, 144, 56, 14),
                  }};
    // Only these two combos start with items; kNumberCombo starts empty.
    t.comboItems = {{kDropListCombo, {u"one", u"two"}}, {kCharCombo, {u"alpha", u"beta"}}};
    RegisterDialogTemplate(t);
    return true;
  }();
  (void)once;
}

// Binds each template control to the member object of its class, so the control's messages reach
// the program's own input classes; each id bound here must exist in the template registered above.
void CHostDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kCharEdit, charEdit);
  DDX_Control(dx, kNumberEdit, numberEdit);
  DDX_Control(dx, kPasswordEdit, passwordEdit);
  DDX_Control(dx, kNumberPasswordEdit, numberPasswordEdit);
  DDX_Control(dx, kReadOnlyEdit, readOnlyEdit);
  DDX_Control(dx, kCharCombo, charCombo);
  DDX_Control(dx, kNumberCombo, numberCombo);
  DDX_Control(dx, kDropListCombo, dropListCombo);
  DDX_Control(dx, kBigButton, bigButton);
  DDX_Control(dx, kExButton, exButton);
  DDX_Control(dx, kExDefaultButton, exDefaultButton);
  DDX_Control(dx, kToolButton, toolButton);
  DDX_Control(dx, kTextButton, textButton);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
}

// The icon sizes come from g_ScreenMetrics, which UseScreen fills, so the screen size in force
// when the dialog opens decides them.
BOOL CHostDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  okButton.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  cancelButton.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  toolButton.SetIcon(211, 20, 20);
  bigButton.SetIcon(211, g_ScreenMetrics[3] / 2, g_ScreenMetrics[4] / 2);
  // No box takes the focus at opening: each test taps the one it needs.
  okButton.SetFocus();
  // FALSE because the focus was set above; TRUE would have the dialog move the focus to the first
  // tab stop, kCharEdit.
  return FALSE;
}

}  // namespace harness

/*
 * Sets up the one offscreen QApplication and the platform layer that the UI tests need, and gives
 * helpers to drive it: screen switching, event pumping with or without a stop condition, synthetic
 * taps and screenshots. EnsureApp must run before the others. It creates the application only when
 * none exists and does the platform setup once per process, leaving a 480 x 640 screen. UseScreen
 * sets both the platform's screen size and the frame's metrics, so the two stay in step.
 */
#include "UiFixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <clocale>
#include <cstdlib>

#include "platform/Resource.h"
#include "platform/Screen.h"
#include "platform/testing/Paths.h"
#include "platform/ui.h"
#include "shell/FrameServices.h"

namespace uib {

void EnsureApp() {
  if (!qApp) {
    // A platform already chosen in the environment is kept; only an unset variable falls back to
    // offscreen, so the tests run without a display.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quillon_common_ui_b";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // QApplication sets the C locale from the environment, which can make the decimal separator a
    // comma; putting LC_NUMERIC back to "C" keeps number parsing and formatting in the tests on
    // '.'.
    std::setlocale(LC_NUMERIC, "C");
  }
  // The static initialiser runs its lambda once per process, even when EnsureApp is called from
  // every test's SetUp, so the icon folder is added only once.
  static bool once = [] {
    platform::InitUiPlatform();
    platform::AddResourceFolder((platform::testing::SourceDir() / "quillon" / "res" / "icons").string());
    UseScreen(480, 640);
    return true;
  }();
  (void)once;
}

void UseScreen(int width, int height) {
  platform::SetScreenSize(width, height);
  FillScreenMetrics(width, height);
}

// The condition is checked before each pump, so a condition already true returns at once; false
// means timeoutMs passed first, with events pumped in slices of at most 10 ms.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Both events are delivered synchronously to the widget at its centre, with no real pointer or
// window system involved, so anything the click triggers has run when Tap returns.
void Tap(QWidget* w) {
  const QPointF local(w->width() / 2, w->height() / 2);
  const QPointF global = w->mapToGlobal(local.toPoint());
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// The folder is made relative to the current working directory, which is where the test program
// was started, and a name used twice overwrites the earlier picture.
std::string SaveScreenshot(QWidget* w, const std::string& name) {
  QDir().mkpath(QStringLiteral("screenshots"));
  QString path = QDir::current().filePath(QStringLiteral("screenshots/%1.png").arg(QString::fromStdString(name)));
  w->grab().save(path);
  return path.toStdString();
}

}  // namespace uib

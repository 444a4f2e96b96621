/*
 * Creates the shared Qt application on first use and drives it from tests. EnsureApp builds the
 * QApplication once, on the offscreen platform unless QT_QPA_PLATFORM is set, and registers the
 * icon folder and common dialogs; every call also sets the screen size. PumpUntil and Pump run the
 * event loop in short slices. OnNextKeyboard polls for an on-screen keyboard from a timer, so its
 * callback runs inside the dialog's modal loop, and Tap and DoubleTap send synthetic left-button
 * events.
 */
#include "Harness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "common/InputDlg.h"
#include "platform/ui.h"
#include "res/CommonDialogs.h"
#include "shell/FrameServices.h"

namespace commonui {

void EnsureApp(int width, int height) {
  if (!qApp) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // These are static because QApplication keeps references to argc and argv for its whole
    // lifetime.
    static int argc = 1;
    static char name[] = "quillon_common_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    platform::InitUiPlatform();
    platform::AddResourceFolder(std::string(SUITE_SOURCE_DIR) + "/quillon/res/icons");
    RegisterCommonDialogs();
  }
  // This sits outside the once-only block, so each test can set its own screen size.
  platform::SetScreenSize(width, height);
  FillScreenMetrics(width, height);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    // The condition is checked before each slice, so a condition already met returns true at once;
    // a timeout returns false.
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

void OnNextKeyboard(std::function<void(CInputDlg&)> f) {
  auto* timer = new QTimer(qApp);
  auto tries = std::make_shared<int>(0);
  // Fires every 5 ms. After 1000 tries, about 5 seconds, it stops without calling f. If several
  // keyboards are visible, the last one found is used.
  QObject::connect(timer, &QTimer::timeout, qApp, [timer, tries, f] {
    CInputDlg* dlg = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        if (auto* k = dynamic_cast<CInputDlg*>(CWnd::FromWidget(w))) dlg = k;
    if (!dlg && ++*tries < 1000) return;
    timer->stop();
    // deleteLater, because the timer is still emitting the signal that runs this lambda.
    timer->deleteLater();
    if (dlg) f(*dlg);
  });
  timer->start(5);
}

namespace {
void Send(QWidget* w, QEvent::Type type, QPoint p) {
  QPointF local(p);
  QPointF global(w->mapToGlobal(p));
  // Press and double-click report the left button held; release reports no button held.
  Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, local, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
}  // namespace

void Tap(QWidget* w, int x, int y) {
  Send(w, QEvent::MouseButtonPress, QPoint(x, y));
  Send(w, QEvent::MouseButtonRelease, QPoint(x, y));
}

void DoubleTap(QWidget* w, int x, int y) {
  Tap(w, x, y);
  Send(w, QEvent::MouseButtonDblClick, QPoint(x, y));
  Send(w, QEvent::MouseButtonRelease, QPoint(x, y));
}

std::string Screenshot(QWidget* w, const std::string& name) {
  QDir().mkpath(QStringLiteral("screenshots"));
  QString path = QDir::current().filePath(QStringLiteral("screenshots/%1.png").arg(QString::fromStdString(name)));
  w->grab().save(path);
  return path.toStdString();
}

}  // namespace commonui

/*
 * Starts one QApplication per process, on the offscreen platform unless QT_QPA_PLATFORM is already
 * set, and applies the requested screen size on every call, even when the application already
 * exists. PumpUntil hands polling to the platform's UI pump, Screenshot saves a widget grab under
 * screenshots/ in the current folder, and RegisterGaugeTemplate registers the test dialog once.
 */
#include "Harness.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include "platform/DialogDriver.h"
#include "platform/ui.h"

namespace gaugetest {

void EnsureApp(int width, int height) {
  if (!qApp) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because QApplication keeps argc and argv, which must outlive it.
    static int argc = 1;
    static char name[] = "tiltwise_gauges";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    platform::InitUiPlatform();
  }
  platform::SetScreenSize(width, height);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  return platform::testing::PumpUiUntil(done, timeoutMs);
}

std::string Screenshot(QWidget* w, const std::string& name) {
  QDir().mkpath(QStringLiteral("screenshots"));
  QString path = QDir::current().filePath(QStringLiteral("screenshots/%1.png").arg(QString::fromStdString(name)));
  w->grab().save(path);
  return path.toStdString();
}

}  // namespace gaugetest

namespace gaugetest {

void RegisterGaugeTemplate() {
  using namespace platform;
  // The static initialiser runs the registration only on the first call.
  static bool done = [] {
    RegisterDialogTemplate({kGaugeDialog,
                            u"Tilt",
                            120,
                            150,
                            u"System",
                            9,
                            WS_POPUP | WS_CAPTION,
                            {
                                LText(u"", kCompassId, 2, 2, 70, 70),
                                LText(u"", kLeftBarId, 76, 2, 20, 70),
                                LText(u"", kRightBarId, 98, 2, 20, 70),
                            }});
    return true;
  }();
  (void)done;
}

}  // namespace gaugetest

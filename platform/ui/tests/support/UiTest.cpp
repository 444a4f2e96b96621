/*
 * Shared fixtures for the window layer's tests: one QApplication per process, a one-time platform
 * setup that registers a temporary folder of drawn pictures, loop pumping, screenshots and reading
 * back a box's selection. EnsureApp creates the application before its one-time setup calls
 * IconFolder, so the pictures are drawn while the application exists.
 */
#include "support/UiTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/DialogDriver.h"
#include "platform/Resource.h"
#include "platform/Screen.h"

namespace uitest {

// A second call finds qApp set and the static flag already made, so it does nothing.
void EnsureApp() {
  if (!qApp) {
    // An existing QT_QPA_PLATFORM is kept; offscreen is only the default.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "platform_ui_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  // Runs once per process, after the application exists; the screen size set here is the one tests
  // restore after changing it.
  static bool once = [] {
    platform::SetScreenSize(480, 640);
    platform::InitUiPlatform();
    platform::AddResourceFolder(IconFolder());
    return true;
  }();
  (void)once;
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  return platform::testing::PumpUiUntil(done, timeoutMs);
}

void Pump(int ms) {
  // Each processEvents call is capped at 5 ms, so the loop ends close to ms after it starts.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::string IconFolder() {
  // Built on the first call only; later calls return the same path without redrawing.
  static std::string folder = [] {
    QString dir = QDir::temp().filePath(QStringLiteral("platform_ui_icons_%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dir);
    // Gone when the test program ends, so that runs leave nothing in the
    // temporary folder; a forked child that exits leaves it to its parent.
    static const struct Remover {
      std::string path;
      pid_t owner;
      ~Remover() {
        std::error_code ec;
        // remove_all takes an error_code so a failed removal at exit does not throw.
        if (getpid() == owner) std::filesystem::remove_all(path, ec);
      }
    } remover{dir.toStdString(), getpid()};
    // Simple drawings of our own: a disc, a tick, an arrow and a question mark.
    struct Pic {
      int id;
      QColor colour;
      const char* mark;
    };
    for (const Pic& p : {Pic{128, QColor(0, 90, 160), "B"}, Pic{209, QColor(200, 60, 40), "<"},
                         Pic{211, QColor(40, 150, 60), "V"}, Pic{222, QColor(230, 160, 0), "?"}}) {
      QImage img(64, 64, QImage::Format_ARGB32);
      img.fill(Qt::transparent);
      QPainter g(&img);
      g.setRenderHint(QPainter::Antialiasing);
      g.setBrush(p.colour);
      g.setPen(Qt::NoPen);
      g.drawEllipse(2, 2, 60, 60);
      g.setPen(Qt::white);
      QFont f = g.font();
      f.setPixelSize(40);
      f.setBold(true);
      g.setFont(f);
      g.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QString::fromLatin1(p.mark));
      g.end();
      img.save(QDir(dir).filePath(QStringLiteral("%1.png").arg(p.id)));
    }
    // Bitmap 300: a strip of three 16 x 16 images in red, green and blue,
    // each with a magenta (mask colour) corner pixel.
    QImage strip(48, 16, QImage::Format_RGB32);
    // Magenta lands at x = 0, 16 and 32 on row 0, the top-left pixel of each tile.
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) strip.setPixel(i * 16 + x, y, colours[i]);
      strip.setPixel(i * 16, 0, qRgb(255, 0, 255));
    }
    strip.save(QDir(dir).filePath(QStringLiteral("300.bmp")));
    return dir.toStdString();
  }();
  return folder;
}

std::string SaveScreenshot(QWidget* w, const std::string& name) {
  QDir().mkpath(QStringLiteral("screenshots"));
  // Relative to the current working directory, not the temporary folder.
  QString path = QDir::current().filePath(QStringLiteral("screenshots/%1.png").arg(QString::fromStdString(name)));
  QPixmap pic = w->grab();
  pic.save(path);
  return path.toStdString();
}

std::pair<int, int> ShownSelection(CWnd* box) {
  if (auto* combo = dynamic_cast<CComboBox*>(box)) {
    const DWORD sel = combo->GetEditSel();
    // The low word is the start and the high word the end, so 0x00050002 gives {2, 5}.
    return {LOWORD(sel), HIWORD(sel)};
  }
  DWORD start = 0, end = 0;
  ::SendMessage(box->GetSafeHwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

}  // namespace uitest

#include "support/EditorHarness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <clocale>
#include <cstdlib>

#include "MainFrame.h"
#include "platform/testing/Paths.h"
#include "res/LexicorResource.h"

namespace edtest {

const std::filesystem::path& DeviceRoot() {
  static platform::testing::TempDir root;
  return root.path();
}

const std::filesystem::path& ProgramDir() {
  static platform::testing::TempDir dir;
  return dir.path();
}

void EnsureApp(int width, int height) {
  if (!qApp) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char* argv[] = {program_invocation_short_name, nullptr};
    new QApplication(argc, argv);
  }
  static bool once = [] {
    setenv("SUITE_DEVICE_ROOT", DeviceRoot().c_str(), 1);
    setenv("SUITE_PROGRAM_DIR", ProgramDir().c_str(), 1);
    platform::InitUiPlatform();
    std::setlocale(LC_NUMERIC, "C");
    platform::AddResourceFolder((platform::testing::SourceDir() / "mlexicor" / "res" / "icons").string());
    RegisterLexicorResources();
    return true;
  }();
  (void)once;
  platform::SetScreenSize(width, height);
  g_nIconWidth = g_nIconHeight = IconSizeForScreen(width, height);
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

void OnNextActive(const std::function<bool(CWnd*)>& act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    CWnd* active = CWnd::GetActiveWindow();
    if (!active || !active->GetSafeHwnd() || !active->IsWindowVisible()) return;
    timer->stop();
    if (!act(active)) {
      timer->start();
      return;
    }
    timer->deleteLater();
  });
  timer->start();
}

INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act) {
  bool ran = false;
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, &dlg, &ran, act] {
    if (!dlg.GetSafeHwnd() || !dlg.IsWindowVisible()) return;
    timer->stop();
    timer->deleteLater();
    ran = true;
    act();
    // A dialog that the action left open would hang the test.
    if (dlg.GetSafeHwnd() && dlg.IsWindowVisible()) dlg.EndDialog(-3);
  });
  timer->start();
  const INT_PTR r = dlg.DoModal();
  if (!ran) {
    delete timer;
    return -2;
  }
  return r;
}

void Click(CWnd* parent, int id) {
  CWnd* control = parent->GetDlgItem(id);
  ::SendMessage(parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(control ? control->GetSafeHwnd() : nullptr));
}

void ChooseCombo(CWnd* parent, int id, int index) {
  auto* combo = static_cast<CComboBox*>(parent->GetDlgItem(id));
  combo->SetCurSel(index);
  ::SendMessage(parent->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
}

void Type(CWnd* parent, int id, const CString& text) { parent->GetDlgItem(id)->SetWindowText(text); }

std::string Screenshot(CWnd* wnd, const std::string& name) {
  const QString folder = QStringLiteral("screenshots/%1").arg(QString::fromLocal8Bit(program_invocation_short_name));
  QDir().mkpath(folder);
  const QString path = QDir::current().filePath(folder + QStringLiteral("/%1.png").arg(QString::fromStdString(name)));
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w) w->window()->grab().save(path);
  return path.toStdString();
}

}  // namespace edtest

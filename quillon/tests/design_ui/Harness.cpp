#include "Harness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <clocale>
#include <cstdlib>

#include "platform/testing/Paths.h"
#include "shell/FrameServices.h"

namespace dui {

void EnsureApp() {
  if (!qApp) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "quillon_design_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
  }
  static bool once = [] {
    setenv("SUITE_DEVICE_ROOT", DeviceRoot().c_str(), 1);
    std::filesystem::create_directories(DeviceRoot() / "Application Data");
    platform::InitUiPlatform();
    platform::AddResourceFolder((platform::testing::SourceDir() / "quillon" / "res" / "icons").string());
    UseScreen(480, 640);
    return true;
  }();
  (void)once;
}

const std::filesystem::path& DeviceRoot() {
  static platform::testing::TempDir root;
  return root.path();
}

void UseScreen(int width, int height) {
  platform::SetScreenSize(width, height);
  FillScreenMetrics(width, height);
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

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::string SaveScreenshot(CWnd* wnd, const std::string& name) {
  QDir().mkpath(QStringLiteral("screenshots/design_ui"));
  QString path =
      QDir::current().filePath(QStringLiteral("screenshots/design_ui/%1.png").arg(QString::fromStdString(name)));
  QWidget* w = wnd ? wnd->GetWidget() : nullptr;
  if (w) w->window()->grab().save(path);
  return path.toStdString();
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
  int ticks = 0;
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, &dlg, &ran, &ticks, act] {
    if (!dlg.GetSafeHwnd() || !dlg.IsWindowVisible()) return;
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
  if (!ran) {
    delete timer;
    return -2;
  }
  return r;
}

void Click(CWnd* dialog, int id) {
  CWnd* control = dialog->GetDlgItem(id);
  ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(control ? control->GetSafeHwnd() : nullptr));
}

void ChooseCombo(CWnd* dialog, int id, int index) {
  auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
  combo->SetCurSel(index);
  ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
}

CString ComboText(CWnd* dialog, int id) {
  auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(id));
  CString s;
  int sel = combo->GetCurSel();
  if (sel >= 0) combo->GetLBText(sel, s);
  return s;
}

}  // namespace dui

#include "coordsys/InputCoordinateDlg.h"

namespace dui {

void AnswerPoint(const char16_t* name, double x, double y, double h, bool ok) {
  const CString n(name);
  OnNextDialog<CInputCoordinateDlg>([=](CInputCoordinateDlg& d) {
    if (!ok) {
      d.EndDialog(IDCANCEL);
      return;
    }
    CString t;
    d.GetDlgItem(1006)->SetWindowText(n);
    t.Format(u"%.6f", x);
    d.GetDlgItem(1118)->SetWindowText(t);
    t.Format(u"%.6f", y);
    d.GetDlgItem(1119)->SetWindowText(t);
    t.Format(u"%.6f", h);
    d.GetDlgItem(1120)->SetWindowText(t);
    Click(&d, IDOK);
  });
}

void ChooseRadio(CWnd* dialog, int first, int last, int id) {
  // The groups here are pairs: the chosen one checked, the other cleared.
  static_cast<CButton*>(dialog->GetDlgItem(first))->SetCheck(id == first ? BST_CHECKED : BST_UNCHECKED);
  static_cast<CButton*>(dialog->GetDlgItem(last))->SetCheck(id == last ? BST_CHECKED : BST_UNCHECKED);
  Click(dialog, id);
}

}  // namespace dui

#include "Harness.h"

#include <QTimer>

#include "coordsys/InputCoordinateDlg.h"

namespace dui {

INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act) {
  bool ran = false;
  int ticks = 0;
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, &dlg, &ran, &ticks, act] {
    if (!dlg.GetSafeHwnd() || !dlg.IsWindowVisible()) return;
    // Activation arrives after the show: act once the dialog is active, or
    // after 5 s without it.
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

/*
 * Answers the point entry dialog and sets radio pairs for the design dialog tests, as a user's
 * taps would.
 */
#include "Harness.h"

#include "coordsys/InputCoordinateDlg.h"
#include "support/PointEntryText.h"

namespace dui {

void AnswerPoint(const char16_t* name, double x, double y, double h, bool ok) {
  const CString n(name);
  // The handler runs later, when the point entry dialog opens, so the name and coordinates are
  // captured by value; with ok false it cancels instead.
  OnNextDialog<CInputCoordinateDlg>([=](CInputCoordinateDlg& d) {
    if (!ok) {
      d.EndDialog(IDCANCEL);
      return;
    }
    d.GetDlgItem(1006)->SetWindowText(n);
    d.GetDlgItem(1117)->SetWindowText(uitest::PointText(d, x));
    d.GetDlgItem(1210)->SetWindowText(uitest::PointText(d, y));
    CString t;
    t.Format(u"%.6f", h);
    d.GetDlgItem(1036)->SetWindowText(t);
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

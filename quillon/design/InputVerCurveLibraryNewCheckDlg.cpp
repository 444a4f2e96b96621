/*
 * Shows the design elevation of a set-up profile at a typed station. OK reads the station,
 * computes the height with CalculateProfileElevation, and writes it with three decimals into field
 * 1074. The dialog stays open, so stations can be checked one after another.
 */
#include "design/InputVerCurveLibraryNewCheckDlg.h"

#include "res/VerCurveDialogs.h"

CInputVerCurveLibraryNewCheckDlg::CInputVerCurveLibraryNewCheckDlg(CWnd* parent)
    : CDialog(IDD_INPUT_VERCURVE_NEW_CHECK, parent) {
  RegisterVerCurveDialogs();
}

void CInputVerCurveLibraryNewCheckDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1019, m_editMileage);
  DDX_Text(dx, 1019, CheckMileage);
}

void CInputVerCurveLibraryNewCheckDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // An empty profile leaves the result field as it was.
  if (m_Elements.GetSize() == 0) return;
  double height = 0.0;
  CalculateProfileElevation(m_Elements, CheckMileage, height);
  CheckHeight = height;
  CString text;
  text.Format(u"%.3f", CheckHeight);
  SetDlgItemText(1074, text);
}

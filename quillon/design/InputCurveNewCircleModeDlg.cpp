/*
 * Asks only for the input mode in the radio group at 1027; the caller reads m_nInputMode after
 * IDOK, and any choice is accepted.
 */
#include "design/InputCurveNewCircleModeDlg.h"

#include "design/DesignDialogHelpers.h"
#include "res/CurveDialogs.h"

CInputCurveNewCircleModeDlg::CInputCurveNewCircleModeDlg(CWnd* parent)
    : CDialog(IDD_INPUT_CURVE_NEW_CIRCLE_MODE, parent) {
  RegisterCurveDialogs();
}

void CInputCurveNewCircleModeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Radio(dx, 1027, m_nInputMode);
}

BOOL CInputCurveNewCircleModeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  return TRUE;
}

void CInputCurveNewCircleModeDlg::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

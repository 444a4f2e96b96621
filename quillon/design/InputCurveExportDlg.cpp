/*
 * Lets the user set the spacing of exported curve stations and pick one of two export types. The
 * caller fills m_ExportMileageInterval and m_ExportMileageType before the dialog opens. It reads
 * them back after IDOK, since OnOK writes them only when the interval passes its check.
 */
#include "design/InputCurveExportDlg.h"

#include <cmath>

#include "design/DesignDialogHelpers.h"
#include "platform/Numbers.h"
#include "res/CurveDialogs.h"

CInputCurveExportDlg::CInputCurveExportDlg(CWnd* parent) : CDialog(IDD_INPUT_CURVE_EXPORT, parent) {
  RegisterCurveDialogs();
}

void CInputCurveExportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Control 1135 is bound both as the numeric edit and as the text field m_strInterval.
  DDX_Control(dx, 1135, m_editInterval);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1135, m_strInterval);
  DDX_Radio(dx, 1027, m_nType);
}

BOOL CInputCurveExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  m_strInterval = design::Number4(m_ExportMileageInterval);
  // Only types 0 and 1 have a radio button in the group starting at 1027, so any other stored
  // value is shown as 0.
  m_nType = (m_ExportMileageType == 0 || m_ExportMileageType == 1) ? m_ExportMileageType : 0;
  UpdateData(FALSE);
  return TRUE;
}

void CInputCurveExportDlg::OnOK() {
  UpdateData(TRUE);
  const double v = _tstof(m_strInterval);
  // Any value below 0.000001 is rejected, negatives included. _tstof gives 0 for text that is not
  // a number, so that is rejected too: "0" and "-5" fail, "0.5" passes.
  if (v < 0.000001 || std::fabs(v) < 0.000001) {
    design::Warn(this, u"间隔输入错误，请重新输入！");
    GetDlgItem(1135)->SetFocus();
    return;
  }
  m_ExportMileageType = m_nType;
  m_ExportMileageInterval = v;
  EndDialog(IDOK);
}

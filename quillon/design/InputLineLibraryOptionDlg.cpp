/*
 * Shows one check box bound to m_nUseLastLineEndMileage; the caller sets it before DoModal and
 * reads it after IDOK. The template id is a constructor argument so derived option dialogs reuse
 * this code.
 */
#include "design/InputLineLibraryOptionDlg.h"

#include "design/DesignDialogHelpers.h"
#include "res/LineDialogs.h"

CInputLineLibraryOptionDlg::CInputLineLibraryOptionDlg(CWnd* parent, UINT templateId) : CDialog(templateId, parent) {
  RegisterLineDialogs();
}

void CInputLineLibraryOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Check(dx, 1037, m_nUseLastLineEndMileage);
}

BOOL CInputLineLibraryOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  return TRUE;
}

void CInputLineLibraryOptionDlg::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

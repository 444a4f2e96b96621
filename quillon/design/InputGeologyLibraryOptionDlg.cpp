/*
 * Runs the base option dialog on the geophysical template, moving m_Option.UseLastLineEndMileage
 * into the check box and back again on OK.
 */
#include "design/InputGeologyLibraryOptionDlg.h"

#include "res/TowerDialogs.h"

CInputGeologyLibraryOptionDlg::CInputGeologyLibraryOptionDlg(CWnd* parent)
    : CInputLineLibraryOptionDlg(parent, IDD_INPUT_GEOLOGY_LIBRARY_OPTION) {
  RegisterTowerDialogs();
}

BOOL CInputGeologyLibraryOptionDlg::OnInitDialog() {
  // Copied before the base OnInitDialog, because CDialog's initialisation runs the data exchange
  // that shows this value.
  m_nUseLastLineEndMileage = m_Option.UseLastLineEndMileage;
  return CInputLineLibraryOptionDlg::OnInitDialog();
}

void CInputGeologyLibraryOptionDlg::OnOK() {
  UpdateData(TRUE);
  // CalInterval and nLineNum pass through unchanged.
  m_Option.UseLastLineEndMileage = m_nUseLastLineEndMileage;
  EndDialog(IDOK);
}

/*
 * Asks for the import source through two radio buttons and for the start mileage, whose edit is
 * enabled only for the point-file type. After IDOK the caller reads m_nFileType and
 * m_strStartMileage.
 */
#include "design/InputLineLibraryImportDlg.h"

#include "design/DesignDialogHelpers.h"
#include "res/LineDialogs.h"

BEGIN_MESSAGE_MAP(CInputLineLibraryImportDlg, CDialog)
  ON_BN_CLICKED(1045, OnType)
  ON_BN_CLICKED(1046, OnType)
END_MESSAGE_MAP()

CInputLineLibraryImportDlg::CInputLineLibraryImportDlg(CWnd* parent)
    : CDialog(IDD_INPUT_LINE_LIBRARY_IMPORT, parent) {
  RegisterLineDialogs();
}

void CInputLineLibraryImportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1229, m_editMileage);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  // The radio index counts from button 1045, the first in its group.
  DDX_Radio(dx, 1045, m_nFileType);
  DDX_Text(dx, 1229, m_strStartMileage);
}

BOOL CInputLineLibraryImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  design::SetIcons(m_btnOK, m_btnCancel);
  UpdateData(FALSE);
  // Set after UpdateData(FALSE), so the edit follows the type the caller preset.
  GetDlgItem(1229)->EnableWindow(m_nFileType == 1);
  return TRUE;
}

// Both radio buttons land here. The choice is read first, then the mileage edit is enabled or
// disabled to match it.
void CInputLineLibraryImportDlg::OnType() {
  UpdateData(TRUE);
  GetDlgItem(1229)->EnableWindow(m_nFileType == 1);
}

void CInputLineLibraryImportDlg::OnOK() {
  UpdateData(TRUE);
  EndDialog(IDOK);
}

/*
 * Seven check boxes mirror the seven flags of a point-type filter. OnInitDialog ticks box i when
 * flag i of m_Filter is set, and OnOK writes each box back as 1 or 0 before closing, so m_Filter
 * changes only on IDOK.
 */
#include "coordsys/InputCoordinateLibOptionDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/CoordinateLibraryDialogs.h"

// Delegates with this dialog's own template; the import variant passes another.
CInputCoordinateLibOptionDlg::CInputCoordinateLibOptionDlg(CWnd* parent)
    : CInputCoordinateLibOptionDlg(IDD_INPUT_COORDINATE_LIB_OPTION, parent) {}

CInputCoordinateLibOptionDlg::CInputCoordinateLibOptionDlg(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent) {
  RegisterCoordinateLibraryDialogs();
}

void CInputCoordinateLibOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CInputCoordinateLibOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  for (int i = 0; i < 7; ++i) CheckDlgButton(kBoxIds[i], m_Filter.FlagOf(i) ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CInputCoordinateLibOptionDlg::OnOK() {
  for (int i = 0; i < 7; ++i) m_Filter.SetFlag(i, IsDlgButtonChecked(kBoxIds[i]) == BST_CHECKED ? 1 : 0);
  EndDialog(IDOK);
}

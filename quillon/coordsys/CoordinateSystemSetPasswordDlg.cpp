/*
 * Runs as a modal prompt, as AskPassword in the file manager uses it, and closes with IDOK only
 * once m_strPassword holds a non-blank text.
 */
#include "coordsys/CoordinateSystemSetPasswordDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "res/CoordinateSystemDialogs.h"

CCoordinateSystemSetPasswordDlg::CCoordinateSystemSetPasswordDlg(CWnd* parent)
    : CDialog(IDD_COORDINATE_SYSTEM_SET_PASSWORD, parent) {
  RegisterCoordinateSystemDialogs();
}

void CCoordinateSystemSetPasswordDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1086, m_editPassword);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1086, m_strPassword);
}

BOOL CCoordinateSystemSetPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  return TRUE;
}

void CCoordinateSystemSetPasswordDlg::OnOK() {
  // A failed exchange keeps the prompt open.
  if (!UpdateData(TRUE)) return;
  // Trim changes m_strPassword itself, so the caller never sees surrounding spaces.
  if (m_strPassword.Trim().IsEmpty()) {
    MessageBox(_T("密码不能为空，请重新输入！"), _T("Warning"), MB_OK | MB_ICONWARNING);
    m_editPassword.SetFocus();
    return;
  }
  EndDialog(IDOK);
}

/*
 * Shows m_strQuestion in a yes/no dialog with icon buttons. The caller sets the question before
 * DoModal and reads IDOK or IDCANCEL from its result.
 */
#include "project/ProjectQuestionDlg.h"

#include "res/ProjectDialogs.h"
#include "shell/FrameServices.h"

CProjectQuestionDlg::CProjectQuestionDlg(CWnd* parent) : CDialog(IDD_PROJECT_QUESTION, parent) {
  RegisterProjectDialogs();
}

void CProjectQuestionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CProjectQuestionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The text is set only here, so a change to m_strQuestion after the dialog opens is not shown.
  SetDlgItemText(1098, m_strQuestion);
  return TRUE;
}

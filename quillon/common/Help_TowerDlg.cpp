/*
 * A modal dialog with only an icon close button, set up like CHelpDlg.
 */
#include "common/Help_TowerDlg.h"

#include "res/HelpDialogs.h"
#include "shell/FrameServices.h"

CHelp_TowerDlg::CHelp_TowerDlg(CWnd* parent) : CDialog(IDD_HELP_TOWER, parent) { RegisterHelpDialogs(); }

void CHelp_TowerDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CHelp_TowerDlg::OnInitDialog() {
  // The base call binds m_btnClose through DoDataExchange before SetIcon uses it.
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  SHDoneButton(m_hWnd, 2);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

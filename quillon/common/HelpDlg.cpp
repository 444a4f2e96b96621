/*
 * A modal dialog that shows the caller's text in control 1034 through DDX and offers an icon close
 * button. Its caption is removed at init.
 */
#include "common/HelpDlg.h"

#include "res/HelpDialogs.h"
#include "shell/FrameServices.h"

CHelpDlg::CHelpDlg(CWnd* parent) : CDialog(IDD_HELP, parent) { RegisterHelpDialogs(); }

void CHelpDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDCANCEL, m_btnClose);
  DDX_Text(dx, 1034, m_strHelpText);
}

BOOL CHelpDlg::OnInitDialog() {
  // The base call runs DoDataExchange, which loads m_strHelpText into the control.
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  SHDoneButton(m_hWnd, 2);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

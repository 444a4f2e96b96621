/*
 * Asks for the interval between parallel lines and the line counts to each side. The defaults are
 * set in OnInitDialog, and the caller reads the three fields after IDOK.
 */
#include "stakeout/WorkStakeoutGeologyLineSettingDlg.h"

#include "res/TowerDialogs.h"
#include "shell/FrameServices.h"

CWorkStakeoutGeologyLineSettingDlg::CWorkStakeoutGeologyLineSettingDlg(CWnd* parent)
    : CDialog(IDD_GEOLOGY_LINE_SETTING, parent) {
  RegisterTowerDialogs();
}

void CWorkStakeoutGeologyLineSettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1135, m_editInterval);
  DDX_Control(dx, 1074, m_editLeft);
  DDX_Control(dx, 1020, m_editRight);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  // A text that is not a number stops the exchange with the framework's box.
  DDX_Text(dx, 1135, m_dInterval);
  DDX_Text(dx, 1074, m_nLeft);
  DDX_Text(dx, 1020, m_nRight);
}

BOOL CWorkStakeoutGeologyLineSettingDlg::OnInitDialog() {
  // These are set before CDialog::OnInitDialog, whose UpdateData(FALSE) puts them into the edits.
  // Values the caller sets before DoModal are therefore overwritten.
  m_dInterval = 10.0;
  m_nLeft = 5;
  m_nRight = 5;
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CWorkStakeoutGeologyLineSettingDlg::OnOK() {
  // There is no range check: any value that parses as a number is accepted.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

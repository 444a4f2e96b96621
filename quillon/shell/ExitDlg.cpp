/*
 * Exit prompt dialog. On opening it drops its caption, hides the taskbar and sizes its OK and
 * Cancel icons from the screen metrics. It shows the receiver switch-off box only when
 * CanSwitchReceiverOff holds, and always starts that box unticked.
 */
#include "shell/ExitDlg.h"

#include "receiver/GPSConfig.h"
#include "res/ShellResources.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

CExitDlg::CExitDlg(CWnd* parent) : CDialog(IDD, parent) { RegisterShellResources(); }

void CExitDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1077, m_chkCloseGPS);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Check(dx, 1077, m_bCloseGPS);
}

BOOL CExitDlg::CanSwitchReceiverOff() {
  CMainFrame* frame = g_pMainFrame;
  // All four must hold: a frame exists, the receiver is open, fewer than 10 seconds have passed
  // without data (9 passes, 10 does not), and the instrument type is 0.
  return frame && frame->m_GPSManage.IsOpen() && frame->m_nNoDataSeconds < 10 &&
         frame->m_GPSConfig.GetGPSParameter().InstrumentType == 0;
}

BOOL CExitDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000, 0);
  SHFullScreen(GetSafeHwnd(), SHFS_HIDETASKBAR);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_chkCloseGPS.ShowWindow(CanSwitchReceiverOff() ? SW_SHOW : SW_HIDE);
  // The box is cleared on every opening, so when it is hidden the value DDX_Check reads back stays
  // FALSE.
  m_bCloseGPS = FALSE;
  UpdateData(FALSE);
  return TRUE;
}

/*
 * Runs the simple road peg dialog, exchanging mileage and offset as doubles with the caller's
 * fields. The caller presets the mileage range and the no-offset flag before DoModal. OK accepts
 * only a mileage within the range, with a tolerance of 1e-6 at either end, and places no limit on
 * the offset.
 */
#include "stakeout/Work_Stakeout_Road_AddStake_SimpleDlg.h"

#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

CWork_Stakeout_Road_AddStake_SimpleDlg::CWork_Stakeout_Road_AddStake_SimpleDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_ROAD_ADDSTAKE_SIMPLE, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_Road_AddStake_SimpleDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Control(dx, 1418, m_editOffset);
  // A text that is not a number stops the exchange with the framework's box.
  DDX_Text(dx, 1136, m_dMileage);
  DDX_Text(dx, 1418, m_dOffset);
}

BOOL CWork_Stakeout_Road_AddStake_SimpleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The flag only disables the edit; m_dOffset is still exchanged, so the caller's preset offset
  // is what comes back.
  if (m_bNoOffset) m_editOffset.EnableWindow(FALSE);
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Stakeout_Road_AddStake_SimpleDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // With a range of 100 to 200, 99.9999995 passes and 200.5 warns and returns focus to the mileage
  // edit.
  if (m_dMinMileage - m_dMileage > 1e-6 || m_dMileage - m_dMaxMileage > 1e-6) {
    MessageBox(u"不在里程范围内，请重新输入！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    m_editMileage.SetFocus();
    return;
  }
  EndDialog(IDOK);
}

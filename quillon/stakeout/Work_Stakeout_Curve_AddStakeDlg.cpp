/*
 * Asks for one mileage on a curve. The caller sets m_dMinMileage and m_dMaxMileage before DoModal,
 * the dialog shows them as a range line, and OK closes only for a mileage inside that range.
 */
#include "stakeout/Work_Stakeout_Curve_AddStakeDlg.h"

#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

CWork_Stakeout_Curve_AddStakeDlg::CWork_Stakeout_Curve_AddStakeDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_CURVE_ADDSTAKE, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_Curve_AddStakeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1136, m_editMileage);
  // A mileage that is not a number stops the exchange with the framework's box.
  DDX_Text(dx, 1136, m_dMileage);
  DDX_Text(dx, 1035, m_strRange);
}

BOOL CWork_Stakeout_Curve_AddStakeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Both ends are shown to four decimals.
  m_strRange.Format(u"里程范围: %.4f-%.4f.", m_dMinMileage, m_dMaxMileage);
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Stakeout_Curve_AddStakeDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Each end allows 1e-6 of slack. With a range of 100 to 200, 200.0000005 is accepted and 200.001
  // is rejected.
  if (m_dMinMileage - m_dMileage > 1e-6 || m_dMileage - m_dMaxMileage > 1e-6) {
    MessageBox(u"输入里程不在范围内，请重新输入！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

/*
 * Runs the road peg dialog as the line add-stake on the road template, adding the done button on
 * init and a mileage-range check in front of the line dialog's own OK.
 */
#include "stakeout/Work_Stakeout_Road_AddStakeDlg.h"

#include "res/StakeoutDialogs.h"

CWork_Stakeout_Road_AddStakeDlg::CWork_Stakeout_Road_AddStakeDlg(CWnd* parent)
    : CWork_Stakeout_Line_AddStakeDlg(IDD_WORK_STAKEOUT_ROAD_ADDSTAKE, parent) {}

BOOL CWork_Stakeout_Road_AddStakeDlg::OnInitDialog() {
  CWork_Stakeout_Line_AddStakeDlg::OnInitDialog();
  SHDoneButton(GetSafeHwnd(), 2);
  return TRUE;
}

void CWork_Stakeout_Road_AddStakeDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // In mode 0 the mileage must lie within the preset range give or take 1e-6: with range 0 to 500,
  // 500.0000005 passes and 500.01 warns; the base OnOK then reads the controls again and checks
  // the offset.
  if (Values.Mode == 0 &&
      (Values.RangeStart - Values.Mileage > 1e-6 || Values.Mileage - Values.RangeEnd > 1e-6)) {
    MessageBox(u"不在里程范围内，请重新输入！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    m_editMileage.SetFocus();
    return;
  }
  CWork_Stakeout_Line_AddStakeDlg::OnOK();
}

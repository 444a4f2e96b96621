/*
 * Runs the construction settings dialog, copying the caller's Stakeout_ConstructSetting into the
 * edit values on init and back on OK. The side-slope ratios are multiplied by 100 for display and
 * by 0.01 on the way back, while widths and shoulders pass through unchanged in metres. Beyond the
 * framework's number parsing nothing is checked, so zero or negative values are accepted.
 */
#include "stakeout/Work_Stakeout_Road_Construct_SettingDlg.h"

#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

CWork_Stakeout_Road_Construct_SettingDlg::CWork_Stakeout_Road_Construct_SettingDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_ROAD_CONSTRUCT_SETTING, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_Road_Construct_SettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1019, m_editRoadWidth);
  DDX_Control(dx, 1074, m_editLeftSlope);
  DDX_Control(dx, 1020, m_editRightSlope);
  DDX_Control(dx, 1145, m_editLeftShoulder);
  DDX_Control(dx, 1147, m_editRightShoulder);
  // A text that is not a number stops the exchange with the framework's box.
  DDX_Text(dx, 1019, m_dRoadWidth);
  DDX_Text(dx, 1074, m_dLeftSlope);
  DDX_Text(dx, 1020, m_dRightSlope);
  DDX_Text(dx, 1145, m_dLeftShoulder);
  DDX_Text(dx, 1147, m_dRightShoulder);
}

BOOL CWork_Stakeout_Road_Construct_SettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_dRoadWidth = Setting.RoadWidth;
  // A ratio of 0.02 shows as 2.
  m_dLeftSlope = Setting.LeftSlope * 100.0;
  m_dRightSlope = Setting.RightSlope * 100.0;
  m_dLeftShoulder = Setting.LeftShoulder;
  m_dRightShoulder = Setting.RightShoulder;
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Stakeout_Road_Construct_SettingDlg::OnOK() {
  // Setting changes only once every edit has parsed; if any fails, the dialog stays open and
  // Setting keeps its old values.
  if (!UpdateData(TRUE)) return;
  Setting.RoadWidth = m_dRoadWidth;
  // Typing 1.5 stores a ratio of 0.015.
  Setting.LeftSlope = m_dLeftSlope * 0.01;
  Setting.RightSlope = m_dRightSlope * 0.01;
  Setting.LeftShoulder = m_dLeftShoulder;
  Setting.RightShoulder = m_dRightShoulder;
  EndDialog(IDOK);
}

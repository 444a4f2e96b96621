/*
 * Runs the road stakeout settings dialog: the peg calculation mode, start mileage, peg interval
 * and, in sub-mode 3 only, the normal-line length. The caller presets Setting, the mileage range
 * and m_nSubMode before DoModal. OnInitDialog copies Setting into the controls and clamps a
 * mileage below the range to its start. OK checks the mileage against the range, the interval and,
 * in sub-mode 3, the normal length, and writes Setting only after every check passes.
 */
#include "stakeout/Work_Stakeout_Road_SettingDlg.h"

#include <cmath>

#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

namespace {

// Mileages this close to an end of the range count as on it.
constexpr double kMileageTolerance = 0.000001;

}  // namespace

CWork_Stakeout_Road_SettingDlg::CWork_Stakeout_Road_SettingDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_ROAD_SETTING, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_Road_SettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Control(dx, 1069, m_editInterval);
  DDX_Control(dx, 1019, m_editNormalLength);
  DDX_Radio(dx, 1133, m_nMode);
  // A text that is not a number stops the exchange with the framework's box.
  DDX_Text(dx, 1136, m_dMileage);
  DDX_Text(dx, 1069, m_dInterval);
  DDX_Text(dx, 1019, m_dNormalLength);
  // A display-only label, formatted from the range in OnInitDialog.
  DDX_Text(dx, 1072, m_strRange);
}

BOOL CWork_Stakeout_Road_SettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_nMode = Setting.PegCalculateMode;
  m_dMileage = Setting.StakeoutMileage;
  m_dInterval = Setting.PegCalInterval;
  m_dNormalLength = Setting.TransectNormalLength;
  // The range must be set before DoModal, since both this label and OnOK rely on it.
  m_strRange.Format(u"范围: %.2f～%.2f", m_dMinMileage, m_dMaxMileage);
  // With a range of 100 to 250, a stored mileage of 0 or 99.5 starts out as 100.
  if (m_dMileage < m_dMinMileage + kMileageTolerance) m_dMileage = m_dMinMileage;
  // The normal line belongs to the line sub-mode only.
  const int show = m_nSubMode == 3 ? SW_SHOW : SW_HIDE;
  // These controls are hidden unless the sub-mode is 3, and only then is the normal length
  // checked.
  for (int id : {1067, 1068, 1019}) GetDlgItem(id)->ShowWindow(show);
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Stakeout_Road_SettingDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const double m = m_dMileage;
  const bool onAnEnd =
      std::fabs(m - m_dMinMileage) < kMileageTolerance || std::fabs(m - m_dMaxMileage) < kMileageTolerance;
  const bool inside = m - m_dMinMileage >= kMileageTolerance && m - m_dMaxMileage <= kMileageTolerance;
  if (!onAnEnd && !inside) {
    MessageBox(u"里程超出范围，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The interval is checked in every mode; 0.05 is rejected and 0.1 passes.
  if (m_dInterval < 0.1) {
    MessageBox(u"桩间距必须大于0.1米，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (m_nSubMode == 3 && m_dNormalLength < 0.1) {
    MessageBox(u"法线长度必须大于0.1米，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Setting is written only once every check has passed, so a rejected entry leaves the caller's
  // values untouched.
  Setting.PegCalculateMode = m_nMode;
  Setting.TransectNormalLength = m_dNormalLength;
  Setting.StakeoutMileage = m_dMileage;
  Setting.PegCalInterval = m_dInterval;
  EndDialog(IDOK);
}

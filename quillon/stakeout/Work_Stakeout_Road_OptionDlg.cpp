/*
 * Runs the road option dialog, copying a Stakeout_Option into combo texts and indexes on init and
 * reading them back on OK. Texts carry a unit and are parsed by their leading number. OK stores
 * every field in Option, then rejects a prompt range below 1e-4, and a positive mileage step
 * paired with a mileage range below 1e-4.
 */
#include "stakeout/Work_Stakeout_Road_OptionDlg.h"

#include "platform/Numbers.h"
#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

CWork_Stakeout_Road_OptionDlg::CWork_Stakeout_Road_OptionDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_ROAD_OPTION, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_Road_OptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1002, m_comboPromptRange);
  DDX_Control(dx, 1065, m_comboMileageStep);
  DDX_Control(dx, 1073, m_comboMileageRange);
  DDX_Text(dx, 1002, m_strPromptRange);
  DDX_CBIndex(dx, 1003, m_nTrack);
  DDX_CBIndex(dx, 1004, m_nInfo);
  DDX_Text(dx, 1065, m_strMileageStep);
  DDX_Text(dx, 1073, m_strMileageRange);
}

BOOL CWork_Stakeout_Road_OptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // A range of 1.5 shows "1.50m"; the step is an integer, shown as e.g. "20m".
  m_strPromptRange.Format(u"%.2fm", Option.PromptRange);
  m_nTrack = Option.ShowTrack;
  m_nInfo = Option.ShowInfo;
  m_strMileageStep.Format(u"%dm", Option.MileagePromptStep);
  m_strMileageRange.Format(u"%.2fm", Option.MileagePromptRang);
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Stakeout_Road_OptionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Each text counts by its leading number: "1.5m" is 1.5, "不提示" 0.
  Option.PromptRange = _tcstod(m_strPromptRange.GetString(), nullptr);
  Option.ShowTrack = m_nTrack;
  Option.ShowInfo = m_nInfo;
  // _ttoi stops at the first non-digit: "20m" gives 20 and "2.5m" gives 2.
  Option.MileagePromptStep = _ttoi(m_strMileageStep.GetString());
  Option.MileagePromptRang = _tcstod(m_strMileageRange.GetString(), nullptr);
  // Option is already updated here; a rejection keeps the dialog open.
  if (Option.PromptRange < 0.0001) {
    MessageBox(u"提示范围错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A step of 20 with a range text of 0 warns; a step of 0 skips this check.
  if (Option.MileagePromptStep > 0 && Option.MileagePromptRang < 0.0001) {
    MessageBox(u"里程预警提示范围设置错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

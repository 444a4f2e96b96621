/*
 * Runs the point, curve and line option dialogs, which copy a Stakeout_Option into combo texts and
 * indexes on init and parse them back on OK. Numbers are shown with a unit ("%.2fm") and read back
 * by their leading number, so a text without one counts as 0. OK stores every field in Option and
 * then rejects a prompt range below 1e-4; the line dialog also rejects a positive mileage step
 * paired with a mileage range below 1e-4. The curve dialog is the point dialog on another
 * template.
 */
#include "stakeout/Work_Stakeout_OptionDlgs.h"

#include "platform/Numbers.h"
#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

namespace {

// The leading number of a text with a unit ("1.5m" reads 1.5, "不提示" 0).
double LeadingNumber(const CString& text) { return _tcstod(text.GetString(), nullptr); }

// Formats one double, e.g. u"%.2fm" with 1.5 gives "1.50m".
CString Format(const char16_t* format, double v) {
  CString s;
  s.Format(format, v);
  return s;
}

}  // namespace

CWork_Stakeout_Point_OptionDlg::CWork_Stakeout_Point_OptionDlg(CWnd* parent)
    : CWork_Stakeout_Point_OptionDlg(IDD_WORK_STAKEOUT_POINT_OPTION, parent) {}

// The curve dialog enters through here, so both share DoDataExchange, OnInitDialog and OnOK.
CWork_Stakeout_Point_OptionDlg::CWork_Stakeout_Point_OptionDlg(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent) {
  RegisterStakeoutDialogs();
}

CWork_Stakeout_Curve_OptionDlg::CWork_Stakeout_Curve_OptionDlg(CWnd* parent)
    : CWork_Stakeout_Point_OptionDlg(IDD_WORK_STAKEOUT_CURVE_OPTION, parent) {}

void CWork_Stakeout_Point_OptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  // The combo is exchanged as text, unit included; OnOK turns that text back into a number.
  DDX_Control(dx, 1002, m_comboPromptRange);
  DDX_Text(dx, 1002, m_strPromptRange);
  DDX_CBIndex(dx, 1003, m_nTrack);
  DDX_CBIndex(dx, 1004, m_nInfo);
}

BOOL CWork_Stakeout_Point_OptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_strPromptRange = Format(u"%.2fm", Option.PromptRange);
  m_nTrack = Option.ShowTrack;
  m_nInfo = Option.ShowInfo;
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Stakeout_Point_OptionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  Option.PromptRange = LeadingNumber(m_strPromptRange);
  Option.ShowTrack = m_nTrack;
  Option.ShowInfo = m_nInfo;
  // Option already holds the new values here; a rejected range keeps the dialog open. A range of
  // 0, from a text without a leading number, or any negative range is rejected.
  if (Option.PromptRange < 1e-4) {
    MessageBox(u"提示范围错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

CWork_Stakeout_Line_OptionDlg::CWork_Stakeout_Line_OptionDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_LINE_OPTION, parent) {
  RegisterStakeoutDialogs();
}

void CWork_Stakeout_Line_OptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1002, m_comboPromptRange);
  DDX_Control(dx, 1065, m_comboMileageStep);
  DDX_Control(dx, 1073, m_comboMileageRange);
  DDX_Text(dx, 1002, m_strPromptRange);
  DDX_Text(dx, 1065, m_strMileageStep);
  DDX_Text(dx, 1073, m_strMileageRange);
  DDX_CBIndex(dx, 1003, m_nTrack);
}

BOOL CWork_Stakeout_Line_OptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_strPromptRange = Format(u"%.2fm", Option.PromptRange);
  // The step is an integer, so 5 shows as "5m" and _ttoi reads it back as 5.
  m_strMileageStep.Format(u"%dm", Option.MileagePromptStep);
  m_strMileageRange = Format(u"%.2fm", Option.MileagePromptRang);
  m_nTrack = Option.ShowTrack;
  UpdateData(FALSE);
  return TRUE;
}

void CWork_Stakeout_Line_OptionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  Option.PromptRange = LeadingNumber(m_strPromptRange);
  Option.ShowTrack = m_nTrack;
  // _ttoi stops at the first non-digit: "5m" gives 5 and "2.5m" gives 2.
  Option.MileagePromptStep = _ttoi(m_strMileageStep.GetString());
  Option.MileagePromptRang = LeadingNumber(m_strMileageRange);
  if (Option.PromptRange < 0.0001) {
    MessageBox(u"两侧提示范围设置错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The mileage range is only checked when the step is positive; a step of 0 or below skips it.
  if (Option.MileagePromptStep > 0 && Option.MileagePromptRang < 0.0001) {
    MessageBox(u"里程预警提示范围设置错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

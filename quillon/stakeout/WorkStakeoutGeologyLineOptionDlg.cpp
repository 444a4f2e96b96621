/*
 * Edits a Stakeout_GeologyOption that the caller fills before DoModal. OnInitDialog turns the
 * numbers into text with units for the combo boxes, and OnOK parses them back, checks them and
 * closes only when all checks pass. Option is written before the checks run, so a rejected OK
 * still leaves the typed values in Option while the dialog stays open.
 */
#include "stakeout/WorkStakeoutGeologyLineOptionDlg.h"

#include "platform/Numbers.h"
#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

namespace {

// The leading number of a text with a unit ("1.5m" reads 1.5, "不提示" 0).
double LeadingNumber(const CString& text) { return _tcstod(text.GetString(), nullptr); }

// Two decimals plus a unit, so 2 becomes "2.00m", which LeadingNumber reads back as 2.
CString Metres2(double v) {
  CString s;
  s.Format(u"%.2fm", v);
  return s;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWorkStakeoutGeologyLineOptionDlg, CDialog)
  ON_BN_CLICKED(1042, OnResetSetting)
END_MESSAGE_MAP()

CWorkStakeoutGeologyLineOptionDlg::CWorkStakeoutGeologyLineOptionDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_GEOLOGY_OPTION, parent) {
  RegisterStakeoutDialogs();
}

void CWorkStakeoutGeologyLineOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1002, m_comboPromptRange);
  DDX_Control(dx, 1065, m_comboMileageStep);
  DDX_Control(dx, 1073, m_comboMileageRange);
  DDX_Control(dx, 1136, m_comboPtPromptRange);
  DDX_Text(dx, 1002, m_strPromptRange);
  DDX_Text(dx, 1065, m_strMileageStep);
  DDX_Text(dx, 1073, m_strMileageRange);
  DDX_Text(dx, 1136, m_strPtPromptRange);
  // These exchange list positions rather than text, so track and info hold zero-based indices.
  DDX_CBIndex(dx, 1003, m_nTrack);
  DDX_CBIndex(dx, 1004, m_nInfo);
  DDX_Check(dx, 1042, m_bResetSetting);
  DDX_Check(dx, 1135, m_bResetShow);
}

BOOL CWorkStakeoutGeologyLineOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_strPromptRange = Metres2(Option.PromptRange);
  // The step is an integer and is shown without decimals, for example "50m".
  m_strMileageStep.Format(u"%dm", Option.MileagePromptStep);
  m_strMileageRange = Metres2(Option.MileagePromptRang);
  m_strPtPromptRange = Metres2(Option.PtPromptrange);
  m_nTrack = Option.ShowTrack;
  m_nInfo = Option.Showinfo;
  m_bResetSetting = Option.ResetSetting;
  m_bResetShow = Option.ResetShow;
  UpdateData(FALSE);
  return TRUE;
}

void CWorkStakeoutGeologyLineOptionDlg::OnResetSetting() {
  // The controls are read first so that other edits survive. The defaults are applied only when
  // the box is now ticked, so unticking changes nothing. The show check box is left as it is.
  if (!UpdateData(TRUE) || !m_bResetSetting) return;
  m_strPromptRange = u"2.00m";
  m_strMileageStep = u"50m";
  m_strMileageRange = u"5.00m";
  m_nTrack = 1;
  m_strPtPromptRange = u"1.00m";
  m_nInfo = 1;
  UpdateData(FALSE);
}

void CWorkStakeoutGeologyLineOptionDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  Stakeout_GeologyOption& o = Option;
  o.PromptRange = LeadingNumber(m_strPromptRange);
  o.ShowTrack = m_nTrack;
  // _ttoi reads only the leading integer, so "50m" gives 50 and "12.5m" gives 12.
  o.MileagePromptStep = _ttoi(m_strMileageStep.GetString());
  o.MileagePromptRang = LeadingNumber(m_strMileageRange);
  // The hidden point range cannot be edited: the point part's prompt range
  // follows the visible one.
  o.PtPromptrange = o.PromptRange;
  o.ResetSetting = m_bResetSetting;
  o.ResetShow = m_bResetShow;
  o.Showinfo = m_nInfo;
  // Anything under 0.0001 is rejected. This includes a text with no leading number, which reads as
  // 0.
  if (o.PromptRange < 0.0001) {
    MessageBox(u"两侧提示范围设置错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The range is checked only when the step is positive, so a step of 0 allows a range of 0.
  if (o.MileagePromptStep > 0 && o.MileagePromptRang < 0.0001) {
    MessageBox(u"里程预警提示范围设置错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // PtPromptrange was just copied from PromptRange, so this check passes whenever the first one
  // did.
  if (o.PtPromptrange < 0.0001) {
    MessageBox(u"提示范围错误，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}

/*
 * Edits the WorkOption that the caller puts in m_WorkOption. OnInitDialog shows the zone as signed
 * text, the two combo boxes by index and the tilt radios by CompensationType. OnOK parses and
 * checks the zone first, and writes the fields back and closes only when it lies within ±12.
 * m_bTiltEnable only switches the tilt radios on or off.
 */
#include "project/WorkOptionDlg.h"

#include <cstdlib>

#include "res/ProjectDialogs.h"
#include "shell/FrameServices.h"

namespace {

// Radio ids indexed by CompensationType 0 to 2.
constexpr int kTiltButtons[] = {1133, 1134, 1053};

}  // namespace

CWorkOptionDlg::CWorkOptionDlg(CWnd* parent) : CDialog(IDD_WORK_OPTION, parent) { RegisterProjectDialogs(); }

void CWorkOptionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1048, m_comboZone);
  DDX_Control(dx, 1049, m_comboArithmetic);
  DDX_Control(dx, 1077, m_comboSound);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

CString CWorkOptionDlg::ZoneText(int zone) {
  CString text;
  // Zones of 1 and above get a plus sign: 8 gives "+8", 0 gives "0", -5 gives "-5".
  text.Format(zone < 1 ? _T("%d") : _T("+%d"), zone);
  return text;
}

BOOL CWorkOptionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_comboZone.SetWindowText(ZoneText(m_WorkOption.Zone));
  m_comboArithmetic.SetCurSel(m_WorkOption.ArithmeticType);
  m_comboSound.SetCurSel(m_WorkOption.StakeoutPlaySound);
  const int tilt = m_WorkOption.CompensationType;
  // The ids do not run in order: each radio is set on its own.
  for (int k = 0; k < 3; ++k) CheckDlgButton(kTiltButtons[k], k == tilt ? BST_CHECKED : BST_UNCHECKED);
  // When tilt is off, the radios are greyed but keep their check, so OnOK still reads back the
  // same type.
  for (int id : kTiltButtons) GetDlgItem(id)->EnableWindow(m_bTiltEnable ? TRUE : FALSE);
  return TRUE;
}

void CWorkOptionDlg::OnOK() {
  CString text;
  m_comboZone.GetWindowText(text);
  text.Trim();
  if (text.IsEmpty()) {
    MessageBox(_T("请设置时区！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // "+8" becomes "8" before conversion; text that is not a number converts to 0.
  if (text.Left(1) == _T("+")) text.Delete(0);
  const int zone = _ttoi(text);
  // Only -12 to 12 is accepted; "13" leaves the dialog open with the old values untouched.
  if (std::abs(zone) > 12) {
    MessageBox(_T("时区设置错误，请重新设置！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_WorkOption.Zone = zone;
  // With no row chosen, GetCurSel gives -1, which is stored as 0.
  m_WorkOption.ArithmeticType = m_comboArithmetic.GetCurSel() < 0 ? 0 : m_comboArithmetic.GetCurSel();
  m_WorkOption.StakeoutPlaySound = m_comboSound.GetCurSel() < 0 ? 0 : m_comboSound.GetCurSel();
  // If no radio is checked, CompensationType keeps its old value.
  for (int k = 0; k < 3; ++k)
    if (IsDlgButtonChecked(kTiltButtons[k])) m_WorkOption.CompensationType = k;
  CDialog::OnOK();
}

/*
 * Edits the peg mode, the interval and the starting mileage, which the caller hands in together
 * with the line's mileage range. OnInitDialog copies the caller's fields into the control fields.
 * OnOK checks the mileage against the range and the interval against a minimum, and only then
 * copies the results back.
 */
#include "stakeout/WorkStakeoutGeologySetingDlg.h"

#include <cmath>

#include "res/StakeoutDialogs.h"
#include "shell/FrameServices.h"

namespace {

// Mileages this close to an end of the range count as on it.
constexpr double kMileageTolerance = 0.000001;

}  // namespace

CWorkStakeoutGeologySetingDlg::CWorkStakeoutGeologySetingDlg(CWnd* parent)
    : CDialog(IDD_WORK_STAKEOUT_GEOLOGY_SETTING, parent) {
  RegisterStakeoutDialogs();
}

void CWorkStakeoutGeologySetingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1069, m_editInterval);
  DDX_Control(dx, 1136, m_editMileage);
  DDX_Radio(dx, 1133, m_nMode);
  // A text that is not a number stops the exchange with the framework's box.
  DDX_Text(dx, 1069, m_dInterval);
  DDX_Text(dx, 1136, m_dMileage);
  DDX_Text(dx, 1072, m_strRange);
}

BOOL CWorkStakeoutGeologySetingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Copied after the base OnInitDialog, so the UpdateData(FALSE) at the end is what shows them.
  m_nMode = m_PegCalculateMode;
  m_dInterval = m_PegCalInterval;
  m_dMileage = m_StakeoutMileage;
  m_strRange.Format(u"范围: %.2f～%.2f", m_dRangeStart, m_dRangeEnd);
  // A mileage below the start, or within 1e-6 above it, is shown as the start. For example, start
  // 100 and mileage 0 show 100.
  if (m_dMileage - m_dRangeStart < kMileageTolerance) m_dMileage = m_dRangeStart;
  UpdateData(FALSE);
  return TRUE;
}

void CWorkStakeoutGeologySetingDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  const double m = m_dMileage;
  // A mileage passes when it is within tolerance of either end or inside by more than the
  // tolerance. With a range of 0 to 500, 500.0000005 counts as on the end, while 500.01 is
  // rejected.
  const bool onAnEnd = std::fabs(m - m_dRangeStart) < kMileageTolerance || std::fabs(m - m_dRangeEnd) < kMileageTolerance;
  const bool inside = m - m_dRangeStart > kMileageTolerance && m_dRangeEnd - m > kMileageTolerance;
  if (!onAnEnd && !inside) {
    MessageBox(u"里程超出范围，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // An interval under 0.1 is rejected.
  if (m_dInterval < 0.1) {
    MessageBox(u"桩间距必须大于0.1米，请重新设置！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The caller's fields change only once both checks pass. Cancel or a rejected OK leaves them as
  // they were.
  m_PegCalInterval = m_dInterval;
  m_PegCalculateMode = m_nMode;
  m_StakeoutMileage = m_dMileage;
  EndDialog(IDOK);
}

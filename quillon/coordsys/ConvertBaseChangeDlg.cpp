/*
 * Hub dialog of the station calibration. Each of its three buttons opens one modal sub-dialog
 * (base point, marked point, or parameters) and returns when that sub-dialog closes. The
 * base-point button is enabled only once, at initialisation, from HasBasePosition, and is not
 * re-checked while the hub stays open.
 */
#include "coordsys/ConvertBaseChangeDlg.h"

#include <cmath>

#include "coordsys/ConvertBaseChange_BaseDlg.h"
#include "coordsys/ConvertBaseChange_ParameterDlg.h"
#include "coordsys/ConvertBaseChange_SignDlg.h"
#include "res/StationCalibrationDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CConvertBaseChangeDlg, CDialog)
  ON_BN_CLICKED(1070, OnBase)
  ON_BN_CLICKED(1071, OnSign)
  ON_BN_CLICKED(1019, OnParameter)
END_MESSAGE_MAP()

CConvertBaseChangeDlg::CConvertBaseChangeDlg(CWnd* parent) : CDialog(IDD_CONVERT_BASE_CHANGE, parent) {
  RegisterStationCalibrationDialogs();
}

void CConvertBaseChangeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1070, m_btnBase);
  DDX_Control(dx, 1071, m_btnSign);
  DDX_Control(dx, 1019, m_btnParameter);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CConvertBaseChangeDlg::HasBasePosition() {
  if (!g_pMainFrame) return FALSE;
  const BaseStationBlock& base = g_pMainFrame->m_CurrentPosition.Base;
  // A base counts only when it is flagged valid and both latitude and longitude are more than 1e-6
  // from zero. A zeroed position therefore keeps the base-point button disabled.
  return base.Valid && std::fabs(base.BLH.B) > 1e-6 && std::fabs(base.BLH.L) > 1e-6;
}

BOOL CConvertBaseChangeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  SHDoneButton(GetSafeHwnd(), 2);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Evaluated once, so a base received after opening needs the dialog reopened.
  m_btnBase.EnableWindow(HasBasePosition());
  return TRUE;
}

void CConvertBaseChangeDlg::OnBase() {
  CConvertBaseChange_BaseDlg dlg(this);
  dlg.DoModal();
}

void CConvertBaseChangeDlg::OnSign() {
  CConvertBaseChange_SignDlg dlg(this);
  dlg.DoModal();
}

void CConvertBaseChangeDlg::OnParameter() {
  CConvertBaseChange_ParameterDlg dlg(this);
  dlg.DoModal();
}

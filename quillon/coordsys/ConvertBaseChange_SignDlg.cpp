/*
 * Collects a marked point's known reference coordinates and its currently measured position, and
 * passes both to RunStationCalibration on OK. Both points are preloaded from the stored
 * correction. Each button opens its entry helper, marks the point set on success and redraws
 * through Refresh, which enables OK only when both points are set.
 */
#include "coordsys/ConvertBaseChange_SignDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/StationCalibration.h"
#include "res/StationCalibrationDialogs.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CConvertBaseChange_SignDlg, CDialog)
  ON_BN_CLICKED(1069, OnReferencePoint)
  ON_BN_CLICKED(1068, OnCurrentPoint)
END_MESSAGE_MAP()

CConvertBaseChange_SignDlg::CConvertBaseChange_SignDlg(CWnd* parent) : CDialog(IDD_CONVERT_BASE_CHANGE_SIGN, parent) {
  RegisterStationCalibrationDialogs();
}

void CConvertBaseChange_SignDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1069, m_btnReference);
  DDX_Control(dx, 1068, m_btnCurrent);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CConvertBaseChange_SignDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  if (g_pMainFrame) g_pMainFrame->m_BaseChangeCorrect.GetCorrectPoint(m_ReferencePoint, m_CurrentPoint);
  m_bReferenceSet = IsCalibrationPointSet(m_ReferencePoint);
  // Unlike the base-point dialog, a stored current point counts as set here, so an earlier
  // calibration can be rerun without measuring again.
  m_bCurrentSet = IsCalibrationPointSet(m_CurrentPoint);
  Refresh();
  return TRUE;
}

void CConvertBaseChange_SignDlg::Refresh() {
  m_nReferenceIcon = ShowCalibrationPoint(m_btnReference, _T("未设置"), m_ReferencePoint, m_bReferenceSet);
  // The returned icons are kept so the buttons' state can be read back later.
  m_nCurrentIcon = ShowCalibrationPoint(m_btnCurrent, _T("未设置"), m_CurrentPoint, m_bCurrentSet);
  m_btnOK.EnableWindow(m_bReferenceSet && m_bCurrentSet);
}

void CConvertBaseChange_SignDlg::OnReferencePoint() {
  if (!EnterReferencePoint(*this, m_ReferencePoint, m_bReferenceSet, 2)) return;
  m_bReferenceSet = TRUE;
  Refresh();
}

void CConvertBaseChange_SignDlg::OnCurrentPoint() {
  // A failed or cancelled entry leaves the point and its set flag as they were.
  if (!EnterCurrentPoint(*this, m_CurrentPoint, m_bCurrentSet)) return;
  m_bCurrentSet = TRUE;
  Refresh();
}

void CConvertBaseChange_SignDlg::OnOK() {
  // The dialog stays open unless the calibration succeeds. The warning text says the known
  // coordinates must not be ones measured from this base.
  if (RunStationCalibration(*this, m_ReferencePoint, m_bReferenceSet, m_CurrentPoint, m_bCurrentSet,
                            _T("请注意：已知坐标不能用本基准站测得的坐标！")))
    EndDialog(IDOK);
}

/*
 * Collects the two points of a base-point calibration and hands them to RunStationCalibration. The
 * reference point comes from the stored correction or from EnterReferencePoint. The current point
 * is rebuilt from the frame's received base position when the dialog opens and again after the
 * base antenna changes. Refresh redraws the buttons and the antenna height, and enables OK only
 * when both points are set.
 */
#include "coordsys/ConvertBaseChange_BaseDlg.h"

#include "coordsys/CoordinateSystemDialogSetup.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/InputCoordinate_BaseAntennaDlg.h"
#include "coordsys/StationCalibration.h"
#include "receiver/GPSConfig.h"
#include "res/StationCalibrationDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CConvertBaseChange_BaseDlg, CDialog)
  ON_BN_CLICKED(1069, OnReferencePoint)
  ON_BN_CLICKED(1072, OnBaseAntenna)
  ON_BN_CLICKED(1019, OnBaseInfo)
END_MESSAGE_MAP()

namespace {
// The receiver information dialog's base-station page.
constexpr int kBaseStationPage = 1;
}  // namespace

CConvertBaseChange_BaseDlg::CConvertBaseChange_BaseDlg(CWnd* parent) : CDialog(IDD_CONVERT_BASE_CHANGE_BASE, parent) {
  RegisterStationCalibrationDialogs();
}

void CConvertBaseChange_BaseDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1069, m_btnReference);
  DDX_Control(dx, 1072, m_btnAntenna);
  DDX_Control(dx, 1019, m_btnBaseInfo);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CConvertBaseChange_BaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpCoordinateSystemDialog(*this, m_btnOK, m_btnCancel);
  // Both stored points are loaded. Only the reference keeps its stored value, because
  // TakeBasePosition overwrites the current point whenever a valid base is received.
  if (g_pMainFrame) g_pMainFrame->m_BaseChangeCorrect.GetCorrectPoint(m_ReferencePoint, m_CurrentPoint);
  m_bReferenceSet = IsCalibrationPointSet(m_ReferencePoint);
  // Only the base the receiver reports now counts, whatever was stored.
  m_bCurrentSet = FALSE;
  TakeBasePosition();
  Refresh();
  return TRUE;
}

void CConvertBaseChange_BaseDlg::TakeBasePosition() {
  CMainFrame* frame = g_pMainFrame;
  // Without a frame or a valid received base, the current point stays unset and OK stays disabled.
  if (!frame || !frame->m_CurrentPosition.Base.Valid) return;
  const BaseStationBlock& base = frame->m_CurrentPosition.Base;
  m_CurrentPoint.NAME = base.StationID;
  m_CurrentPoint.Latitude = base.BLH.B;
  m_CurrentPoint.Longitude = base.BLH.L;
  // The antenna height is taken off to reach the ground mark: base H 52.3000 m with an antenna
  // height of 1.8000 m gives 50.5000 m.
  m_CurrentPoint.Altitude = base.BLH.H - frame->m_GPSConfig.GetBaseAntenna().AntennaHeight;
  m_bCurrentSet = TRUE;
}

void CConvertBaseChange_BaseDlg::Refresh() {
  m_nReferenceIcon = ShowCalibrationPoint(m_btnReference, _T("未设置"), m_ReferencePoint, m_bReferenceSet);
  CString height;
  // With no frame the antenna button shows an empty text.
  if (g_pMainFrame) height.Format(_T("%.4f"), g_pMainFrame->m_GPSConfig.GetBaseAntenna().AntennaHeight);
  m_btnAntenna.SetWindowText(height);
  // Both points must be set before the calibration can run.
  m_btnOK.EnableWindow(m_bReferenceSet && m_bCurrentSet);
}

void CConvertBaseChange_BaseDlg::OnReferencePoint() {
  if (!EnterReferencePoint(*this, m_ReferencePoint, m_bReferenceSet, 0)) return;
  m_bReferenceSet = TRUE;
  Refresh();
}

void CConvertBaseChange_BaseDlg::OnBaseAntenna() {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  CInputCoordinate_BaseAntennaDlg antenna(this);
  antenna.m_Antenna = frame->m_GPSConfig.GetBaseAntenna();
  if (antenna.DoModal() != IDOK) return;
  frame->m_GPSConfig.SetBaseAntenna(antenna.m_Antenna);
  // The current altitude depends on the antenna height, so it is recomputed before the buttons are
  // redrawn.
  TakeBasePosition();
  Refresh();
}

void CConvertBaseChange_BaseDlg::OnBaseInfo() { RunGPSInfoDlg(kBaseStationPage); }

void CConvertBaseChange_BaseDlg::OnOK() {
  // The dialog stays open unless the calibration returns success. The text passed along warns that
  // the before-change coordinates must not be ones measured from this base.
  if (RunStationCalibration(*this, m_ReferencePoint, m_bReferenceSet, m_CurrentPoint, m_bCurrentSet,
                            _T("请注意：变换前的坐标不能用本基准站测得的坐标！")))
    EndDialog(IDOK);
}

/*
 * Edits one stored point's name, code and antenna height on copies held in m_Point and m_GPS. A
 * new antenna height moves the point: under tilt compensation RecomputeStoredTilt recomputes it
 * from the stored receiver position, otherwise the height difference is applied directly. The
 * detail button shows the current edited state, and OnOK copies the name and code into m_Point.
 */
#include "record/RecordShowEditDlg.h"

#include "common/ExtendRemarkList.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/BaseChangeRule.h"
#include "record/AntennaReduction.h"
#include "record/RecordShowDetailDlg.h"
#include "res/RecordShowDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {
// π / 180, because BLHToxyh takes radians while the point stores degrees.
constexpr double kDegToRad = 0.017453292519943295;
constexpr int kTiltCompensation = 2;
}  // namespace

BOOL RecomputeStoredTilt(GPSCoordinateData& row, double poleLength, PointData& point) {
  CMainFrame* frame = g_pMainFrame;
  CGPSPositionData& fix = row.Position;
  xyhCoordinate tip;
  BOOL leaning = FALSE;
  // Nothing in row or point has been changed if this fails.
  if (!PoleTipOfFix(fix, poleLength, tip, leaning)) return FALSE;
  // The geodetic differences in force when the point was stored, the plane
  // shifts in force now.
  BaseChangeCorrectParameter par = frame->m_BaseChangeCorrect.GetCorrectPar();
  par.DLatitude = row.BaseChangeCorrect_Latitude;
  par.DLongitude = row.BaseChangeCorrect_Longitude;
  par.DAltitude = row.BaseChangeCorrect_Altitude;
  // The pole offset goes in flat; its height part is added after the rule has been applied.
  const xyhCoord pole{tip.x, tip.y, 0.0};
  // A stored row keeps no tilt-valid flag: a point was stored under tilt
  // correction only with a tilt result.
  BLHCoord corrected = ApplyBaseChangeRule(frame->m_ConvertWGS84, par, fix.Position, leaning ? &pole : nullptr);
  corrected.H += tip.h;
  point.Latitude = corrected.B;
  point.Longitude = corrected.L;
  point.Altitude = corrected.H;
  frame->m_CoordinateConvert.BLHToxyh(corrected.B * kDegToRad, corrected.L * kDegToRad, corrected.H, point.North,
                                      point.East, point.Height);
  // The fix's tilt offsets receive the new pole-tip components so they match the recomputed point.
  FixTiltOffsetX(fix) = tip.x;
  FixTiltOffsetY(fix) = tip.y;
  FixTiltOffsetH(fix) = tip.h;
  return TRUE;
}

BEGIN_MESSAGE_MAP(CRecordShowEditDlg, CDialog)
  ON_BN_CLICKED(1000, OnAntenna)
  ON_BN_CLICKED(1002, OnDetail)
END_MESSAGE_MAP()

CRecordShowEditDlg::CRecordShowEditDlg(CWnd* parent) : CDialog(IDD_RECORD_SHOW_EDIT, parent) {
  RegisterRecordShowDialogs();
}

void CRecordShowEditDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1064, m_comboCode);
  DDX_Text(dx, 1006, m_strName);
  DDX_CBString(dx, 1064, m_strCode);
}

BOOL CRecordShowEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  const CExtendRemarkList& remarks = g_pMainFrame->m_ExtendRemarkList;
  for (int i = 0; i < remarks.GetCount(); ++i) m_comboCode.AddString(remarks.GetRemark(i).key);
  m_strName = m_Point.NAME;
  m_strCode = m_Point.CODE;
  ShowAntennaHeight();
  UpdateData(FALSE);
  return TRUE;
}

void CRecordShowEditDlg::ShowAntennaHeight() {
  CString text;
  text.Format(u"天线高:%.3fm", m_GPS.Antenna.AntennaHeight);
  // Button 1000 shows the current height in metres to three decimals.
  GetDlgItem(1000)->SetWindowText(text);
}

void CRecordShowEditDlg::OnAntenna() {
  Config_Antenna antenna = m_GPS.Antenna;
  // The antenna dialog works on a copy, so Cancel changes nothing.
  if (RunGPSSettingAntennaDlg(antenna, m_AntennaModel) != IDOK) return;
  ApplyAntenna(antenna);
}

void CRecordShowEditDlg::ApplyAntenna(const Config_Antenna& antenna) {
  if (m_GPS.Position.CompensationType == kTiltCompensation) {
    // Works on copies and commits both only when the recompute succeeds.
    GPSCoordinateData row = m_GPS;
    PointData point = m_Point;
    if (!RecomputeStoredTilt(row, antenna.AntennaHeight, point)) {
      MessageBox(u"计算倾斜改正错误！", u"Warning", MB_OK | MB_ICONSTOP);
      return;
    }
    m_GPS.Position = row.Position;
    m_Point = point;
  } else {
    // Old minus new: a height change from 1.800 to 2.000 gives −0.200, which lowers both the
    // altitude and the grid height by 0.2.
    const double change = m_GPS.Antenna.AntennaHeight - antenna.AntennaHeight;
    m_Point.Altitude += change;
    m_Point.Height += change;
  }
  m_GPS.Antenna = antenna;
  ShowAntennaHeight();
}

void CRecordShowEditDlg::OnDetail() {
  GPSCoordinateData row = m_GPS;
  CRecordShowDetailDlg dlg(this);
  static_cast<PointData&>(dlg.m_Point) = m_Point;
  // The pointer to the local copy stays valid through DoModal, so the detail view shows unsaved
  // edits.
  dlg.m_Point.pGPSCoordinate = &row;
  dlg.DoModal();
}

void CRecordShowEditDlg::OnOK() {
  UpdateData(TRUE);
  // The name and code reach m_Point only on OK.
  m_Point.NAME = m_strName;
  m_Point.CODE = m_strCode;
  EndDialog(IDOK);
}

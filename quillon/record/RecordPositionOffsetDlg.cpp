/*
 * Two dialogs compute a point offset from known coordinates and hand it back in m_Point.
 * CRecordPositionOffsetDlg takes a line as start and end xyh text, typed or filled from the point
 * and line libraries. It steps a distance along the line's direction, or against it, from one of
 * the ends. CRecordPositionLineOffsetDlg steps a distance along an azimuth from a given start
 * point; the azimuth can be typed or taken from the receiver's current position. Both finish
 * through OffsetResultPoint, which adds the geodetic fields from the frame's converter.
 */
#include "record/RecordPositionOffsetDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "design/InputLineLibraryDlg.h"
#include "project/Project.h"
#include "res/RecordOffsetDialogs.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetUpIcons(CIconButton& ok, CIconButton& cancel) {
  ok.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  cancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

// Fixed-point text with six decimals, as %f gives: 1234.5 becomes 1234.500000.
CString Fixed(double value) {
  CString text;
  text.Format(u"%f", value);
  return text;
}

}  // namespace

PointData OffsetResultPoint(double north, double east, double height) {
  PointData p;
  p.North = north;
  p.East = east;
  p.Height = height;
  BLHCoord blh;
  // The grid values stay as passed; only latitude, longitude and altitude come from the
  // converter's B, L and H.
  g_pMainFrame->m_CoordinateConvert.xyhToBLH(xyhCoord{north, east, height}, blh);
  p.Latitude = blh.B;
  p.Longitude = blh.L;
  p.Altitude = blh.H;
  return p;
}

// ---- from a line's end

BEGIN_MESSAGE_MAP(CRecordPositionOffsetDlg, CDialog)
  ON_BN_CLICKED(1047, OnStartFromLibrary)
  ON_BN_CLICKED(1002, OnEndFromLibrary)
  ON_BN_CLICKED(1008, OnLineLibrary)
END_MESSAGE_MAP()

CRecordPositionOffsetDlg::CRecordPositionOffsetDlg(CWnd* parent) : CDialog(IDD_RECORD_POSITION_OFFSET, parent) {
  RegisterRecordOffsetDialogs();
}

void CRecordPositionOffsetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  // Same order as the DDX_Text lines below: start x, y, h, end x, y, h, offset, height difference.
  const int ids[8] = {1039, 1041, 1040, 1042, 1044, 1043, 1045, 1046};
  for (int i = 0; i < 8; ++i) DDX_Control(dx, ids[i], m_edit[i]);
  DDX_Text(dx, 1039, m_strStartX);
  DDX_Text(dx, 1041, m_strStartY);
  DDX_Text(dx, 1040, m_strStartH);
  DDX_Text(dx, 1042, m_strEndX);
  DDX_Text(dx, 1044, m_strEndY);
  DDX_Text(dx, 1043, m_strEndH);
  DDX_Text(dx, 1045, m_dOffset);
  DDX_Text(dx, 1046, m_dHeightDifference);
  DDX_CBIndex(dx, 1030, m_nDirection);
}

BOOL CRecordPositionOffsetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpIcons(m_btnOK, m_btnCancel);
  UpdateData(FALSE);
  return TRUE;
}

void CRecordPositionOffsetDlg::PickPoint(CString& x, CString& y, CString& h) {
  // Reads the edits first, so the UpdateData(FALSE) at the end writes back what was typed in the
  // other fields rather than stale members.
  if (!UpdateData(TRUE)) return;
  PointData point;
  int index = -1;
  // Cancelling the library, or closing it with no row picked, leaves the three fields as they
  // were.
  if (RunInputCoordinateLibDlg(TRUE, nullptr, &point, &index) != IDOK || index < 0) return;
  x = Fixed(point.North);
  y = Fixed(point.East);
  h = Fixed(point.Height);
  UpdateData(FALSE);
}

void CRecordPositionOffsetDlg::OnStartFromLibrary() { PickPoint(m_strStartX, m_strStartY, m_strStartH); }

void CRecordPositionOffsetDlg::OnEndFromLibrary() { PickPoint(m_strEndX, m_strEndY, m_strEndH); }

void CRecordPositionOffsetDlg::OnLineLibrary() {
  if (!UpdateData(TRUE)) return;
  CInputLineLibraryDlg dlg(this);
  dlg.SetDataPath(g_pMainFrame->m_Project.GetDataPath());
  dlg.SetConfigPath(g_pMainFrame->m_Project.GetConfigPath());
  if (dlg.DoModal() != IDOK) return;
  const int chosen = dlg.m_nSelectedLine;
  // A selection outside the library's array leaves all six fields unchanged.
  if (chosen < 0 || chosen >= dlg.m_LineLibrary.m_LineArray.GetSize()) return;
  const LineLibraryItem& line = dlg.m_LineLibrary.m_LineArray[chosen];
  m_strStartX = Fixed(line.Start.x);
  m_strStartY = Fixed(line.Start.y);
  m_strStartH = Fixed(line.Start.h);
  m_strEndX = Fixed(line.End.x);
  m_strEndY = Fixed(line.End.y);
  m_strEndH = Fixed(line.End.h);
  UpdateData(FALSE);
}

void CRecordPositionOffsetDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Only empty fields are refused; text that isn't a number reads as 0 through _wtof.
  if (m_strStartX.IsEmpty() || m_strStartY.IsEmpty() || m_strStartH.IsEmpty()) {
    MessageBox(u"请输入起点的xyh坐标!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (m_strEndX.IsEmpty() || m_strEndY.IsEmpty() || m_strEndH.IsEmpty()) {
    MessageBox(u"请输入终点的xyh坐标!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const double x0 = _wtof(m_strStartX), y0 = _wtof(m_strStartY), h0 = _wtof(m_strStartH);
  const double x1 = _wtof(m_strEndX), y1 = _wtof(m_strEndY), h1 = _wtof(m_strEndH);
  // x is north and y is east, so atan2(dy, dx) is the azimuth from north toward east, brought into
  // 0 to 360 degrees: start (0,0) and end (0,10) give 90.
  double azimuth = std::atan2(y1 - y0, x1 - x0) * 180.0 / kPi;
  if (azimuth < 0.0) azimuth += 360.0;
  // Items 1 and 3 reverse the direction: 270 becomes 450, which wraps to 90.
  if (m_nDirection == 1 || m_nDirection == 3) {
    azimuth += 180.0;
    if (azimuth > 360.0) azimuth -= 360.0;
  }
  // Items 0 and 1 measure from the end point, items 2 and 3 from the start point.
  const bool fromEnd = m_nDirection == 0 || m_nDirection == 1;
  const double bx = fromEnd ? x1 : x0, by = fromEnd ? y1 : y0, bh = fromEnd ? h1 : h0;
  const double a = azimuth * kPi / 180.0;
  // Start (0,0,0), end (0,10,5), item 0, offset 2 and height difference 1 give azimuth 90 and the
  // end as base, so the result is north 0, east 12, height 6. The height difference is added to
  // the base point's height, not taken from the line's slope.
  m_Point = OffsetResultPoint(bx + m_dOffset * std::cos(a), by + m_dOffset * std::sin(a), bh + m_dHeightDifference);
  EndDialog(IDOK);
}

// ---- from a start point and an azimuth

BEGIN_MESSAGE_MAP(CRecordPositionLineOffsetDlg, CDialog)
  ON_BN_CLICKED(1013, OnAzimuthFromReceiver)
END_MESSAGE_MAP()

CRecordPositionLineOffsetDlg::CRecordPositionLineOffsetDlg(CWnd* parent)
    : CDialog(IDD_RECORD_POSITION_LINE_OFFSET, parent) {
  RegisterRecordOffsetDialogs();
}

void CRecordPositionLineOffsetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1312, m_editDistance);
  DDX_Control(dx, 1145, m_editHeight);
  DDX_Control(dx, 1345, m_editAzimuth);
  DDX_Text(dx, 1019, m_strStartName);
  DDX_Text(dx, 1312, m_dDistance);
  DDX_Text(dx, 1145, m_dHeightDifference);
  DDX_Text(dx, 1345, m_dAzimuth);
}

BOOL CRecordPositionLineOffsetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpIcons(m_btnOK, m_btnCancel);
  UpdateData(FALSE);
  return TRUE;
}

void CRecordPositionLineOffsetDlg::OnAzimuthFromReceiver() {
  if (!UpdateData(TRUE)) return;
  // A receiver that has lost its solution still sends the coordinates it
  // holds; they give no direction, as they give no point to measure.
  if (!FixHasPosition(g_pMainFrame->m_CurrentPosition)) {
    MessageBox(u"当前点无效，不能定位！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_CurrentPosition = g_pMainFrame->m_CurrentPosition;
  // Direction from the receiver toward the start point, in radians, by the same north-first atan2
  // as the line dialog, then kept in 0 to 2π.
  double azimuth = std::atan2(m_StartPoint.Coord.y - m_CurrentPosition.Grid.y,
                              m_StartPoint.Coord.x - m_CurrentPosition.Grid.x);
  if (azimuth < 0.0) azimuth += 2.0 * kPi;
  if (azimuth > 2.0 * kPi) azimuth -= 2.0 * kPi;
  m_dLastAzimuth = azimuth;
  // The degrees go through AngleToString and back through _wtof, so the field holds the number
  // that text reads as; OnOK turns it into radians with ConvertAngleDMS.
  m_dAzimuth = _wtof(AngleToString(azimuth * 180.0 / kPi, 0, 6));
  UpdateData(FALSE);
}

void CRecordPositionLineOffsetDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // Zero and negative distances are refused, so the result lies along the azimuth and never behind
  // the start.
  if (m_dDistance <= 0.0) {
    MessageBox(u"请输入偏移距离!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  const double a = ConvertAngleDMS(m_dAzimuth, TRUE);
  // North grows by d·cos a and east by d·sin a: a distance of 10 at an azimuth of 90 degrees moves
  // the point 10 east.
  m_Point = OffsetResultPoint(m_StartPoint.Coord.x + m_dDistance * std::cos(a),
                              m_StartPoint.Coord.y + m_dDistance * std::sin(a),
                              m_StartPoint.Coord.h + m_dHeightDifference);
  EndDialog(IDOK);
}

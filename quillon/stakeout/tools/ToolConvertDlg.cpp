/*
 * Converts one entered point between WGS84 geodetic and local plane coordinates with the main
 * frame's converter, in the direction the radio pair selects. OnDirection clears the point
 * whenever the direction really changes, OnPoint asks for a point of the matching coordinate type,
 * and OnOK converts it, shows the result and, on confirmation, fills the record's other triple and
 * hands it to the shared store step. m_bPointSet gates OnOK, and m_nDirection decides both the
 * entry type and which triple is the typed one.
 */
#include "stakeout/tools/ToolConvertDlg.h"

#include "common/AngleText.h"
#include "project/PointData.h"
#include "res/ToolDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/tools/ToolDialogHelpers.h"

// Both radio buttons of the direction group go to OnDirection, which learns from the exchanged
// value which one is now checked.
BEGIN_MESSAGE_MAP(CToolConvertDlg, CDialog)
ON_BN_CLICKED(1028, OnDirection)
ON_BN_CLICKED(1067, OnDirection)
ON_BN_CLICKED(1068, OnPoint)
END_MESSAGE_MAP()

CToolConvertDlg::CToolConvertDlg(CWnd* parent) : CDialog(IDD_TOOL_CONVERT, parent) { RegisterToolDialogs(); }

void CToolConvertDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, 1028, m_nDirection);
  DDX_Control(dx, 1068, m_btnPoint);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1084, m_strLabel);
}

BOOL CToolConvertDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  ClearPoint();
  m_strLabel = u"WGS84大地坐标:";
  UpdateData(FALSE);
  return TRUE;
}

void CToolConvertDlg::ClearPoint() {
  m_bPointSet = FALSE;
  m_Point = InputCoordinate();
  tools::ShowUnsetPoint(m_btnPoint);
}

void CToolConvertDlg::OnDirection() {
  // The old value is kept so that a click on the already checked radio leaves the entered point
  // alone; only a real change clears it, since the point's coordinate type no longer fits the new
  // direction.
  const int before = m_nDirection;
  UpdateData(TRUE);
  if (m_nDirection != before) {
    m_strLabel = m_nDirection == 0 ? u"WGS84大地坐标:" : u"当地地方坐标:";
    ClearPoint();
  }
  UpdateData(FALSE);
}

void CToolConvertDlg::OnPoint() {
  CInputCoordinateDlg entry;
  // Direction 0 asks for a geodetic point (entry type 1), direction 1 for a plane point (type 0).
  entry.SetCoordinateType(m_nDirection == 0 ? 1 : 0);
  if (entry.DoModal() != IDOK) return;
  m_Point = entry.GetCoordinate();
  m_bPointSet = TRUE;
  m_btnPoint.SetWindowText(m_Point.Name);
  m_btnPoint.SetIcon(184, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnPoint.Invalidate();
}

void CToolConvertDlg::OnOK() {
  if (!m_bPointSet) {
    MessageBox(u"请先设置转换坐标！", u"Prompt", MB_OK | MB_ICONWARNING);
    return;
  }
  UpdateData(TRUE);
  if (!g_pMainFrame) return;
  CCoordinateConvert& convert = g_pMainFrame->m_CoordinateConvert;
  PointData point;
  point.NAME = m_Point.Name;
  point.CODE = u"Convert";
  CString question;
  if (m_nDirection == 0) {
    // pi / 180: the entry dialog's degrees become the radians this scalar BLHToxyh call is given.
    const double toRad = 0.017453292519943295;
    point.Latitude = m_Point.x;
    point.Longitude = m_Point.y;
    point.Altitude = m_Point.h;
    convert.BLHToxyh(m_Point.x * toRad, m_Point.y * toRad, m_Point.h, point.North, point.East, point.Height);
    // Checked before the question, so a point the converter could not place is never offered for
    // storing.
    if (!tools::CheckConverted(this, point.North, point.East, point.Height, point.Latitude, point.Longitude,
                               point.Altitude))
      return;
    // CoordinateType follows the typed triple; StorePoint's review lets the user edit plane values
    // only for 0 and geodetic values only for 1.
    point.CoordinateType = 0;
    question.Format(u"计算结果:\r\n%.4f\r\n%.4f\r\n%.4f\r\n\r\n存储到坐标点库中？", point.North, point.East,
                    point.Height);
  } else {
    point.North = m_Point.x;
    point.East = m_Point.y;
    point.Height = m_Point.h;
    double b = 0.0, l = 0.0;
    convert.xyhToBLH(m_Point.x, m_Point.y, m_Point.h, b, l, point.Altitude);
    // 180 / pi turns the converter's radians back into degrees for the message and the record.
    point.Latitude = b * 57.29577951308232;
    point.Longitude = l * 57.29577951308232;
    if (!tools::CheckConverted(this, point.North, point.East, point.Height, point.Latitude, point.Longitude,
                               point.Altitude))
      return;
    point.CoordinateType = 1;
    question.Format(u"计算结果:\r\n%s\r\n%s\r\n%.4f\r\n\r\n存储到坐标点库中？", AngleToString(point.Latitude, 0, 6),
                    AngleToString(point.Longitude, 0, 6), point.Altitude);
  }
  // Cancel here drops the result and nothing is stored.
  if (MessageBox(question, u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  // The record's other triple comes from the shown one through the same
  // converter.
  if (m_nDirection == 0) {
    BLHCoord blh;
    convert.xyhToBLH(xyhCoord{point.North, point.East, point.Height}, blh);
    point.Latitude = blh.B;
    point.Longitude = blh.L;
    point.Altitude = blh.H;
  } else {
    xyhCoord xyh;
    convert.BLHToxyh(BLHCoord{point.Latitude, point.Longitude, point.Altitude}, xyh);
    point.North = xyh.x;
    point.East = xyh.y;
    point.Height = xyh.h;
  }
  // StorePoint checks the values again and opens the review dialog before adding, reporting
  // success or failure to the user itself.
  tools::StorePoint(this, point);
}

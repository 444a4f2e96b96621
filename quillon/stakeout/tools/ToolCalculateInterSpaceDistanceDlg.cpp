/*
 * Computes, from two picked points, either the slope ratio between two plane points or the
 * straight-line spatial distance between two geodetic points, and shows the text through
 * tools::ShowResult. m_bPlaneMode decides both which picker Pick uses and which branch OnOK takes,
 * so the mode has to stay the same from the first pick to OK. Each pick records its point and set
 * flag, and OK is enabled only once start and end are both set.
 */
#include "stakeout/tools/ToolCalculateInterSpaceDistanceDlg.h"

#include <cmath>

#include "cartwell/CoordinateConvert.h"
#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolCalculateInterSpaceDistanceDlg, CDialog)
ON_BN_CLICKED(1114, OnStartPoint)
ON_BN_CLICKED(1115, OnEndPoint)
END_MESSAGE_MAP()

CToolCalculateInterSpaceDistanceDlg::CToolCalculateInterSpaceDistanceDlg(CWnd* parent)
    : CDialog(IDD_TOOL_INTERSPACE_DISTANCE, parent) {
  RegisterToolDialogs();
}

void CToolCalculateInterSpaceDistanceDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1114, m_btnStart);
  DDX_Control(dx, 1115, m_btnEnd);
}

BOOL CToolCalculateInterSpaceDistanceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpPointTool(*this, m_btnOK, m_btnCancel, {&m_btnStart, &m_btnEnd});
  return TRUE;
}

void CToolCalculateInterSpaceDistanceDlg::Pick(SurveyCoord& point, BLHCoord& blh, BOOL& set, CIconButton& button) {
  const BOOL picked = m_bPlaneMode ? tools::PickPlanePoint(*this, point, set, button)
                                   : tools::PickGeodeticPoint(*this, point, blh, set, button);
  // The enable state changes only after a successful pick, so a cancelled pick leaves OK as it
  // was.
  if (picked) m_btnOK.EnableWindow(m_bStartSet && m_bEndSet);
  UpdateData(FALSE);
}

void CToolCalculateInterSpaceDistanceDlg::OnStartPoint() { Pick(m_StartPoint, m_StartBLH, m_bStartSet, m_btnStart); }

void CToolCalculateInterSpaceDistanceDlg::OnEndPoint() { Pick(m_EndPoint, m_EndBLH, m_bEndSet, m_btnEnd); }

void CToolCalculateInterSpaceDistanceDlg::OnOK() {
  CString text;
  if (m_bPlaneMode) {
    const double dx = m_StartPoint.Coord.x - m_EndPoint.Coord.x, dy = m_StartPoint.Coord.y - m_EndPoint.Coord.y;
    const double d = std::sqrt(dx * dx + dy * dy);
    // Percent of height change over horizontal distance, end minus start: dx 3 and dy 4 give d 5,
    // and a rise of 0.5 gives 10.000%. A horizontal separation of 0.01 or less reports 0 instead
    // of dividing by almost nothing.
    const double slope = d > 0.01 ? (m_EndPoint.Coord.h - m_StartPoint.Coord.h) / d * 100.0 : 0.0;
    text.Format(u"计算结果:\r\n坡度比为:%.3f%%", slope);
  } else {
    // A converter of its own, on WGS 84 with every transformation off.
    CCoordinateConvert convert;
    // These are the WGS 84 semi-major axis and inverse flattening.
    convert.SetDestinationEllipsoid(6378137.0, 298.257223563);
    const double toRad = 0.017453292519943295;
    XYZCoord a, b;
    // The stored BLH angles are in degrees, and they are scaled to radians before BLHToXYZ.
    convert.BLHToXYZ(BLHCoord{m_StartBLH.B * toRad, m_StartBLH.L * toRad, m_StartBLH.H}, a);
    convert.BLHToXYZ(BLHCoord{m_EndBLH.B * toRad, m_EndBLH.L * toRad, m_EndBLH.H}, b);
    // The length of the earth-centred XYZ difference is the chord through space, so the height
    // difference is included in it.
    const double dX = a.X - b.X, dY = a.Y - b.Y, dZ = a.Z - b.Z;
    text.Format(u"计算结果:\r\n空间距离:%.3fm", std::sqrt(dX * dX + dY * dY + dZ * dZ));
  }
  tools::ShowResult(this, text);
}

#include "stakeout/tools/ToolCalculateTwoLineAngleDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolCalculateIntersectPointDlg.h"
#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolCalculateTwoLineAngleDlg, CDialog)
ON_COMMAND_RANGE(1002, 1003, OnPoint)
ON_COMMAND_RANGE(1116, 1117, OnPoint)
END_MESSAGE_MAP()

CToolCalculateTwoLineAngleDlg::CToolCalculateTwoLineAngleDlg(CWnd* parent) : CDialog(IDD_TOOL_TWO_LINE_ANGLE, parent) {
  RegisterToolDialogs();
}

void CToolCalculateTwoLineAngleDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1116, m_btnLine1Start);
  DDX_Control(dx, 1117, m_btnLine1End);
  DDX_Control(dx, 1002, m_btnLine2Start);
  DDX_Control(dx, 1003, m_btnLine2End);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CToolCalculateTwoLineAngleDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpPointTool(*this, m_btnOK, m_btnCancel,
                        {&m_btnLine1Start, &m_btnLine1End, &m_btnLine2Start, &m_btnLine2End});
  return TRUE;
}

void CToolCalculateTwoLineAngleDlg::OnPoint(UINT id) {
  tools::PointSlot slots[] = {{1116, &m_Line1Start, &m_bLine1StartSet, &m_btnLine1Start},
                              {1117, &m_Line1End, &m_bLine1EndSet, &m_btnLine1End},
                              {1002, &m_Line2Start, &m_bLine2StartSet, &m_btnLine2Start},
                              {1003, &m_Line2End, &m_bLine2EndSet, &m_btnLine2End}};
  tools::PickPointOfSlot(*this, id, slots, m_btnOK);
}

namespace {
// Azimuth in degrees; clearly negative values are raised by 360.
double LineAzimuth(const SurveyCoord& a, const SurveyCoord& b) {
  // 57.2957... is 180/pi, so the atan2 result is in degrees within (-180, 180]. The next step
  // lifts it to about [0, 360), so -90 becomes 270 while -1e-7 stays as it is.
  double az = std::atan2(b.Coord.y - a.Coord.y, b.Coord.x - a.Coord.x) * 57.29577951308232;
  if (az < 1e-6 && std::fabs(az) > 1e-6) az += 360.0;
  return az;
}
}  // namespace

void CToolCalculateTwoLineAngleDlg::OnOK() {
  // x and y receive the crossing point but are not used afterwards.
  double x = 0.0, y = 0.0;
  if (!CToolCalculateIntersectPointDlg::CalcIntersection(m_Line1Start.Coord.x, m_Line1Start.Coord.y, m_Line1End.Coord.x,
                                                         m_Line1End.Coord.y, m_Line2Start.Coord.x, m_Line2Start.Coord.y,
                                                         m_Line2End.Coord.x, m_Line2End.Coord.y, x, y)) {
    tools::Warn(this, u"这两条直线不能构成夹角，请检查!");
    return;
  }
  const double angle = LineAzimuth(m_Line2Start, m_Line2End) - LineAzimuth(m_Line1Start, m_Line1End);
  CString text;
  text.Format(u"这两条直线的夹角为: %s", AngleToString(angle, 2, 6));
  MessageBox(text, u"Info", MB_OK | MB_ICONINFORMATION);
}

/*
 * Validates two angles and two picked points, then places the point seen under those angles from A
 * and B through tools::CalcTwoAngles. The point goes to Finish with the mean height of A and B.
 */
#include "stakeout/tools/ToolCalculateOffset2Pt2AngleDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"
#include "stakeout/tools/ToolGeometry.h"

CToolCalculateOffset2Pt2AngleDlg::CToolCalculateOffset2Pt2AngleDlg(CWnd* parent)
    : CToolOffset2PtDlg(IDD_TOOL_OFFSET_2PT_2ANGLE, parent, 234, 239, 1122, 1121) {
  RegisterToolDialogs();
}

void CToolCalculateOffset2Pt2AngleDlg::OnOK() {
  if (!CheckInputs(u"没有输入偏转角度1，请检查！", u"没有输入偏转角度2，请检查！")) return;
  const double pi = 3.141592653589793;
  const double alpha = StringToAngle(m_strValue1, 0) * pi / 180.0;
  const double beta = StringToAngle(m_strValue2, 0) * pi / 180.0;
  // Any angle below 1e-6 radians is refused, zero included.
  if (alpha < 1e-6) {
    tools::Warn(this, u"偏转角度1不能小于0，请重新输入！");
    return;
  }
  if (beta < 1e-6) {
    tools::Warn(this, u"偏转角度2不能小于0，请重新输入！");
    return;
  }
  // Any sum from pi minus 1e-6 upward is refused. For example, 90 plus 90 degrees is exactly pi
  // and fails, because the sight lines from A and B would not meet.
  if (alpha + beta - pi > 1e-6 || std::fabs(alpha + beta - pi) < 1e-6) {
    tools::Warn(this, u"偏转角度之和必须小于180度，请检查！");
    return;
  }
  const SurveyCoord &a = m_PointA, &b = m_PointB;
  // When A and B lie within 1e-4 of each other on both axes, there is no baseline.
  if (std::fabs(b.Coord.y - a.Coord.y) < 1e-4 && std::fabs(b.Coord.x - a.Coord.x) < 1e-4) {
    tools::Warn(this, u"起止坐标重合，不能计算偏移点，请检查！");
    return;
  }
  double x = 0.0, y = 0.0;
  tools::CalcTwoAngles(a.Coord.x, a.Coord.y, b.Coord.x, b.Coord.y, alpha, beta, x, y);
  Finish(x, y, (a.Coord.h + b.Coord.h) / 2.0, a.Name, u"_2Pt2Angle", u"2Pt2Angle");
}

/*
 * Turns the typed deflection into radians and the typed length into a number.
 * tools::CalcDistanceAngle then places the point from the line A->B and the point B, and the
 * result finishes with B's height instead of a mean.
 */
#include "stakeout/tools/ToolCalculateOffset2PtDistanceAngleDlg.h"

#include "common/AngleText.h"
#include "platform/Numbers.h"
#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolGeometry.h"

CToolCalculateOffset2PtDistanceAngleDlg::CToolCalculateOffset2PtDistanceAngleDlg(CWnd* parent)
    : CToolOffset2PtDlg(IDD_TOOL_OFFSET_2PT_DISTANCE_ANGLE, parent, 236, 241, 1345, 1125) {
  RegisterToolDialogs();
}

void CToolCalculateOffset2PtDistanceAngleDlg::OnOK() {
  if (!CheckInputs(u"没有输入偏转角度，请检查！", u"没有输入长度，请检查！")) return;
  const SurveyCoord &a = m_PointA, &b = m_PointB;
  // Multiplying by pi/180 turns StringToAngle's degrees into radians.
  const double deflection = StringToAngle(m_strValue1, 0) * 3.141592653589793 / 180.0;
  double x = 0.0, y = 0.0;
  tools::CalcDistanceAngle(a.Coord.x, a.Coord.y, b.Coord.x, b.Coord.y, deflection, _tstof(m_strValue2), x, y);
  Finish(x, y, b.Coord.h, a.Name, u"_2PtDistanceAngle", u"2PtDistanceAngle");
}

/*
 * Reads two lengths and asks tools::CalcTwoDistances for the point at those lengths from A and B.
 * It then finishes with the mean height of A and B.
 */
#include "stakeout/tools/ToolCalculateOffset2Pt2DistanceDlg.h"

#include "platform/Numbers.h"
#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"
#include "stakeout/tools/ToolGeometry.h"

CToolCalculateOffset2Pt2DistanceDlg::CToolCalculateOffset2Pt2DistanceDlg(CWnd* parent)
    : CToolOffset2PtDlg(IDD_TOOL_OFFSET_2PT_2DISTANCE, parent, 235, 240, 1125, 1124) {
  RegisterToolDialogs();
}

void CToolCalculateOffset2Pt2DistanceDlg::OnOK() {
  if (!CheckInputs(u"没有输入长度1，请检查！", u"没有输入长度2，请检查！")) return;
  const SurveyCoord &a = m_PointA, &b = m_PointB;
  double x = 0.0, y = 0.0;
  // Also refused: one centre with equal lengths, which has no single point.
  if (!tools::CalcTwoDistances(a.Coord.x, a.Coord.y, b.Coord.x, b.Coord.y, _tstof(m_strValue1), _tstof(m_strValue2), x,
                               y)) {
    tools::Warn(this, u"长度设置错误，请检查！");
    return;
  }
  Finish(x, y, (a.Coord.h + b.Coord.h) / 2.0, a.Name, u"_2Pt2Distance", u"2Pt2Distance");
}

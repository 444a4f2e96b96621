/*
 * Lets the user pick four colour points, intersects line AB with line CD through
 * CToolCalculateIntersectPointDlg::CalcIntersection, and passes the crossing to the base class's
 * Finish. Each button id maps to one point through OnPoint's switch, and ColorButtons hands the
 * same four buttons to CToolOffsetDlg.
 */
#include "stakeout/tools/ToolCalculateOffset4PtDlg.h"

#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolCalculateIntersectPointDlg.h"
#include "stakeout/tools/ToolDialogHelpers.h"

// Each range holds a single id, so all four buttons share OnPoint, and OnPoint receives the id.
BEGIN_MESSAGE_MAP(CToolCalculateOffset4PtDlg, CToolOffsetDlg)
ON_COMMAND_RANGE(1020, 1020, OnPoint)
ON_COMMAND_RANGE(1022, 1022, OnPoint)
ON_COMMAND_RANGE(1117, 1117, OnPoint)
ON_COMMAND_RANGE(1123, 1123, OnPoint)
END_MESSAGE_MAP()

CToolCalculateOffset4PtDlg::CToolCalculateOffset4PtDlg(CWnd* parent)
    : CToolOffsetDlg(IDD_TOOL_OFFSET_4PT, parent, 237, 242) {
  RegisterToolDialogs();
}

void CToolCalculateOffset4PtDlg::DoDataExchange(CDataExchange* dx) {
  CToolOffsetDlg::DoDataExchange(dx);
  DDX_Control(dx, 1117, m_btnPointA);
  DDX_Control(dx, 1123, m_btnPointB);
  DDX_Control(dx, 1020, m_btnPointC);
  DDX_Control(dx, 1022, m_btnPointD);
}

void CToolCalculateOffset4PtDlg::ColorButtons(CColorButton** buttons, int& count) {
  buttons[0] = &m_btnPointA;
  buttons[1] = &m_btnPointB;
  buttons[2] = &m_btnPointC;
  buttons[3] = &m_btnPointD;
  count = 4;
}

void CToolCalculateOffset4PtDlg::OnPoint(UINT id) {
  switch (id) {
    case 1117:
      tools::PickColorPoint(*this, m_PointA, m_bPointASet, m_btnPointA);
      break;
    case 1123:
      tools::PickColorPoint(*this, m_PointB, m_bPointBSet, m_btnPointB);
      break;
    case 1020:
      tools::PickColorPoint(*this, m_PointC, m_bPointCSet, m_btnPointC);
      break;
    case 1022:
      tools::PickColorPoint(*this, m_PointD, m_bPointDSet, m_btnPointD);
      break;
  }
  // This also runs for an id the switch does not handle, where it only refreshes the controls.
  UpdateData(FALSE);
}

void CToolCalculateOffset4PtDlg::OnOK() {
  UpdateData(TRUE);
  // The checks short-circuit, so only the first unset point is reported, in the order A, B, C, D.
  if (!CheckSet(m_bPointASet, u"A") || !CheckSet(m_bPointBSet, u"B") || !CheckSet(m_bPointCSet, u"C") ||
      !CheckSet(m_bPointDSet, u"D"))
    return;
  const xyhCoord &a = m_PointA.Coord, &b = m_PointB.Coord, &c = m_PointC.Coord, &d = m_PointD.Coord;
  double x = 0.0, y = 0.0;
  if (!CToolCalculateIntersectPointDlg::CalcIntersection(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, x, y)) {
    tools::Warn(this, u"这两条直线没有交点，请检查!");
    return;
  }
  // The height is the mean of B and D, and the name comes from A with the _4Pt suffix.
  Finish(x, y, (b.h + d.h) / 2.0, m_PointA.Name, u"_4Pt", u"4Pt");
}

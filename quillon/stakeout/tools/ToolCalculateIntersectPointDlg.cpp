#include "stakeout/tools/ToolCalculateIntersectPointDlg.h"

#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"
#include "stakeout/tools/ToolGeometry.h"

BEGIN_MESSAGE_MAP(CToolCalculateIntersectPointDlg, CDialog)
ON_COMMAND_RANGE(1002, 1003, OnPoint)
ON_COMMAND_RANGE(1116, 1117, OnPoint)
END_MESSAGE_MAP()

CToolCalculateIntersectPointDlg::CToolCalculateIntersectPointDlg(CWnd* parent)
    : CDialog(IDD_TOOL_INTERSECT_POINT, parent) {
  RegisterToolDialogs();
}

// It is static so that other tools can call it without a dialog instance.
BOOL CToolCalculateIntersectPointDlg::CalcIntersection(double x1, double y1, double x2, double y2, double x3, double y3,
                                                       double x4, double y4, double& x, double& y) {
  return tools::CalcIntersection(x1, y1, x2, y2, x3, y3, x4, y4, x, y);
}

void CToolCalculateIntersectPointDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1116, m_btnLine1Start);
  DDX_Control(dx, 1117, m_btnLine1End);
  DDX_Control(dx, 1002, m_btnLine2Start);
  DDX_Control(dx, 1003, m_btnLine2End);
}

BOOL CToolCalculateIntersectPointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpPointTool(*this, m_btnOK, m_btnCancel,
                        {&m_btnLine1Start, &m_btnLine1End, &m_btnLine2Start, &m_btnLine2End});
  return TRUE;
}

void CToolCalculateIntersectPointDlg::OnPoint(UINT id) {
  // The table is rebuilt on each click, so every slot points into this instance's members.
  tools::PointSlot slots[] = {{1116, &m_Line1Start, &m_bLine1StartSet, &m_btnLine1Start},
                              {1117, &m_Line1End, &m_bLine1EndSet, &m_btnLine1End},
                              {1002, &m_Line2Start, &m_bLine2StartSet, &m_btnLine2Start},
                              {1003, &m_Line2End, &m_bLine2EndSet, &m_btnLine2End}};
  tools::PickPointOfSlot(*this, id, slots, m_btnOK);
}

void CToolCalculateIntersectPointDlg::OnOK() {
  double x = 0.0, y = 0.0;
  if (!CalcIntersection(m_Line1Start.Coord.x, m_Line1Start.Coord.y, m_Line1End.Coord.x, m_Line1End.Coord.y,
                        m_Line2Start.Coord.x, m_Line2Start.Coord.y, m_Line2End.Coord.x, m_Line2End.Coord.y, x, y)) {
    // On failure the dialog stays open, so points can be picked again.
    tools::Warn(this, u"这两条直线没有交点，请检查!");
    return;
  }
  tools::OfferResultPoint(this, x, y, 0.0, m_Line1Start.Name, u"_IntersectPt", u"IntersectPoint");
}

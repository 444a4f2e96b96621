/*
 * Places a point at a typed distance beyond the end of a picked line, turned from the line's
 * direction by a typed angle, and offers it as a new point. OnPoint routes buttons 1114 and 1115
 * through a slot table to tools::PickPointOfSlot. In OnOK both edits are parsed and
 * CalcOffsetPoint does the geometry. A line without length is reported instead of offered.
 */
#include "stakeout/tools/ToolCalculateOffsetPointDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "platform/Numbers.h"
#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolCalculateOffsetPointDlg, CDialog)
ON_COMMAND_RANGE(1114, 1115, OnPoint)
END_MESSAGE_MAP()

CToolCalculateOffsetPointDlg::CToolCalculateOffsetPointDlg(CWnd* parent) : CDialog(IDD_TOOL_OFFSET_POINT, parent) {
  RegisterToolDialogs();
}

BOOL CToolCalculateOffsetPointDlg::CalcOffsetPoint(double xS, double yS, double xE, double yE, double& x, double& y,
                                                   double distance, double angle) {
  if (std::fabs(xS - xE) < 1e-4 && std::fabs(yS - yE) < 1e-4) return FALSE;
  // The angle is added, in radians, to the start-to-end direction. For example, start (0,0), end
  // (10,0) and distance 5 give (15,0) at angle 0 and (10,5) at a quarter turn.
  const double direction = std::atan2(yE - yS, xE - xS) + angle;
  x = xE + distance * std::cos(direction);
  y = yE + distance * std::sin(direction);
  return TRUE;
}

void CToolCalculateOffsetPointDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1114, m_btnStart);
  DDX_Control(dx, 1115, m_btnEnd);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1418, m_editDistance);
  DDX_Control(dx, 1422, m_editAngle);
  DDX_Text(dx, 1418, m_strDistance);
  DDX_Text(dx, 1422, m_strAngle);
}

BOOL CToolCalculateOffsetPointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpPointTool(*this, m_btnOK, m_btnCancel, {&m_btnStart, &m_btnEnd});
  return TRUE;
}

void CToolCalculateOffsetPointDlg::OnPoint(UINT id) {
  tools::PointSlot slots[] = {{1114, &m_StartPoint, &m_bStartSet, &m_btnStart},
                              {1115, &m_EndPoint, &m_bEndSet, &m_btnEnd}};
  tools::PickPointOfSlot(*this, id, slots, m_btnOK);
}

void CToolCalculateOffsetPointDlg::OnOK() {
  UpdateData(TRUE);
  // A blank or non-numeric distance becomes 0, which puts the result on the end point itself.
  const double distance = _tstof(m_strDistance);
  const double angle = ConvertAngleDMS(_tstof(m_strAngle), TRUE);
  double x = 0.0, y = 0.0;
  if (!CalcOffsetPoint(m_StartPoint.Coord.x, m_StartPoint.Coord.y, m_EndPoint.Coord.x, m_EndPoint.Coord.y, x, y,
                       distance, angle)) {
    // Without a line there is no direction to turn from: said, not silent.
    tools::Warn(this, u"计算错误，请检查输入坐标！");
    return;
  }
  // The result has height 0.0 and takes its name from the end point plus the _OffsetPt suffix.
  tools::OfferResultPoint(this, x, y, 0.0, m_EndPoint.Name, u"_OffsetPt", u"OffsetPoint");
}

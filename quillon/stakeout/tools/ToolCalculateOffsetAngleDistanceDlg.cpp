/*
 * Measures where a third picked point lies relative to the line from a start point to an end
 * point. Buttons 1114 to 1116 share OnPoint through one command range. Its slot table ties each id
 * to its point, flag and button for tools::PickPointOfSlot, which also drives the OK button. OK
 * passes the three plane positions to CalcPointToLine and shows its six outputs as text.
 */
#include "stakeout/tools/ToolCalculateOffsetAngleDistanceDlg.h"

#include "common/GeometryHelpers.h"
#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolCalculateOffsetAngleDistanceDlg, CDialog)
ON_COMMAND_RANGE(1114, 1116, OnPoint)
END_MESSAGE_MAP()

CToolCalculateOffsetAngleDistanceDlg::CToolCalculateOffsetAngleDistanceDlg(CWnd* parent)
    : CDialog(IDD_TOOL_OFFSET_ANGLE_DISTANCE, parent) {
  RegisterToolDialogs();
}

void CToolCalculateOffsetAngleDistanceDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1114, m_btnStart);
  DDX_Control(dx, 1115, m_btnEnd);
  DDX_Control(dx, 1116, m_btnOffset);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CToolCalculateOffsetAngleDistanceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpPointTool(*this, m_btnOK, m_btnCancel, {&m_btnStart, &m_btnEnd, &m_btnOffset});
  return TRUE;
}

void CToolCalculateOffsetAngleDistanceDlg::OnPoint(UINT id) {
  tools::PointSlot slots[] = {{1114, &m_StartPoint, &m_bStartSet, &m_btnStart},
                              {1115, &m_EndPoint, &m_bEndSet, &m_btnEnd},
                              {1116, &m_OffsetPoint, &m_bOffsetSet, &m_btnOffset}};
  tools::PickPointOfSlot(*this, id, slots, m_btnOK);
}

void CToolCalculateOffsetAngleDistanceDlg::OnOK() {
  // These are left uninitialised and are read only after CalcPointToLine reports success.
  double fromStart, fromEnd, alongStart, alongEnd, perpendicular, turn;
  if (!CalcPointToLine(m_StartPoint.Coord.x, m_StartPoint.Coord.y, m_EndPoint.Coord.x, m_EndPoint.Coord.y,
                       m_OffsetPoint.Coord.x, m_OffsetPoint.Coord.y, fromStart, fromEnd, alongStart, alongEnd,
                       perpendicular, turn)) {
    // A failed calculation shows a warning and leaves the dialog open for new points.
    tools::Warn(this, u"计算错误，请检查输入坐标！");
    return;
  }
  CString text;
  // Lengths print with 3 decimals, which is millimetres in metres. The turn is formatted by
  // tools::AzimuthText, not as a plain number.
  text.Format(
      u"计算结果:\r\n起点距离:%.3fm\r\n终点距离:%.3fm\r\n起点垂距:%.3fm\r\n终点垂距:%.3fm\r\n偏离距离:%."
      u"3fm\r\n偏离角度:%s",
      fromStart, fromEnd, alongStart, alongEnd, perpendicular, tools::AzimuthText(turn));
  tools::ShowResult(this, text);
}

/*
 * Inverse calculation between two picked points. The two point buttons fill m_StartPoint and
 * m_EndPoint through the shared pick helper. OK formats the plane distance, the azimuth and the
 * height difference, and shows them without closing the dialog.
 */
#include "stakeout/tools/ToolCalculateDirectionDistanceDlg.h"

#include <cmath>

#include "res/ToolDialogs.h"
#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolCalculateDirectionDistanceDlg, CDialog)
ON_COMMAND_RANGE(1114, 1115, OnPoint)
END_MESSAGE_MAP()

CToolCalculateDirectionDistanceDlg::CToolCalculateDirectionDistanceDlg(CWnd* parent)
    : CDialog(IDD_TOOL_DIRECTION_DISTANCE, parent) {
  RegisterToolDialogs();
}

void CToolCalculateDirectionDistanceDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1114, m_btnStart);
  DDX_Control(dx, 1115, m_btnEnd);
}

BOOL CToolCalculateDirectionDistanceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  tools::SetUpPointTool(*this, m_btnOK, m_btnCancel, {&m_btnStart, &m_btnEnd});
  return TRUE;
}

void CToolCalculateDirectionDistanceDlg::OnPoint(UINT id) {
  // The helper gets both slots and the pressed ID, and picks into the slot whose ID matches.
  tools::PointSlot slots[] = {{1114, &m_StartPoint, &m_bStartSet, &m_btnStart},
                              {1115, &m_EndPoint, &m_bEndSet, &m_btnEnd}};
  tools::PickPointOfSlot(*this, id, slots, m_btnOK);
}

void CToolCalculateDirectionDistanceDlg::OnOK() {
  // The differences run from start to end; a start of (0, 0, 10) and an end of (3, 4, 12) give
  // 5.000m and a height difference of 2.000m.
  const double dx = m_EndPoint.Coord.x - m_StartPoint.Coord.x, dy = m_EndPoint.Coord.y - m_StartPoint.Coord.y;
  const double dh = m_EndPoint.Coord.h - m_StartPoint.Coord.h;
  CString text;
  text.Format(u"计算结果:\r\n平面距离:%.3fm\r\n方位角度:%s\r\n高 程 差:%.3fm", std::sqrt(dx * dx + dy * dy),
              tools::AzimuthText(tools::Azimuth(dx, dy)), dh);
  tools::ShowResult(this, text);
}

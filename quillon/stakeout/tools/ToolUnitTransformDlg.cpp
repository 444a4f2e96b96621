/*
 * Reads a latitude, longitude and height typed in the dialog, parses the two angles as decimal
 * degrees or radians according to the radio choice, and shows them back as packed
 * degrees-minutes-seconds with the height as typed. Only when the user confirms is the point given
 * grid coordinates through the main frame's converter and handed to the point store.
 */
#include "stakeout/tools/ToolUnitTransformDlg.h"

#include "common/AngleText.h"
#include "platform/Numbers.h"
#include "project/PointData.h"
#include "res/ToolDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/tools/ToolDialogHelpers.h"

CToolUnitTransformDlg::CToolUnitTransformDlg(CWnd* parent) : CDialog(IDD_TOOL_UNIT_TRANSFORM, parent) {
  RegisterToolDialogs();
}

void CToolUnitTransformDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, 1028, m_nDirection);
  DDX_Control(dx, 1042, m_editLatitude);
  DDX_Control(dx, 1043, m_editLongitude);
  DDX_Control(dx, 1044, m_editHeight);
  DDX_Text(dx, 1042, m_strLatitude);
  DDX_Text(dx, 1043, m_strLongitude);
  DDX_Text(dx, 1044, m_strHeight);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CToolUnitTransformDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  return TRUE;
}

void CToolUnitTransformDlg::OnOK() {
  // The typed texts reach the members only through this exchange, so it must come before the empty
  // checks. Only latitude and longitude are required; an empty height is read by _tstof as 0.
  UpdateData(TRUE);
  if (m_strLatitude.IsEmpty() || m_strLongitude.IsEmpty()) {
    tools::Warn(this, u"坐标数据不能为空，请重新输入！");
    return;
  }
  // Angle format 3 reads decimal degrees and 5 reads radians, so "1" in radians gives about
  // 57.2958 degrees.
  const int format = m_nDirection == 0 ? 3 : 5;
  PointData point;
  point.Latitude = StringToAngle(m_strLatitude, format);
  point.Longitude = StringToAngle(m_strLongitude, format);
  point.Altitude = _tstof(m_strHeight);
  CString question;
  // Format 0 with 6 decimals writes packed DD.MMSS plus six decimals of seconds, e.g.
  // 43.58123456789 typed as packed becomes "43.5812345679". The height is shown as typed, not as
  // the parsed value.
  question.Format(u"计算结果:\r\n%s\r\n%s\r\n%s\r\n\r\n存储到坐标点库中？", AngleToString(point.Latitude, 0, 6),
                  AngleToString(point.Longitude, 0, 6), m_strHeight);
  if (MessageBox(question, u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  point.CODE = u"DegreeTrans";
  point.CoordinateType = 1;
  // Without a main frame the point is stored with only its geodetic values set.
  if (g_pMainFrame) {
    xyhCoord xyh;
    g_pMainFrame->m_CoordinateConvert.BLHToxyh(BLHCoord{point.Latitude, point.Longitude, point.Altitude}, xyh);
    point.North = xyh.x;
    point.East = xyh.y;
    point.Height = xyh.h;
  }
  tools::StorePoint(this, point);
}

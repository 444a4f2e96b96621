/*
 * Computes the point at a typed or measured distance from point A along an azimuth, and hands it
 * to CToolOffsetDlg::Finish. From OnInitDialog until ReleaseLaserWindow, this dialog is the main
 * frame's laser data window. Range finder readings therefore arrive as WM_LASER_RANGE_DATA at
 * OnLaserData and fill the angle and distance edits. ReleaseLaserWindow runs from OnDestroy and
 * again from the destructor, and the taken flag turns the second call into a no-op.
 */
#include "stakeout/tools/ToolCalculateOffset1PtDirectionDistanceDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "platform/Numbers.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerConfig.h"
#include "res/ToolDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"
#include "stakeout/tools/ToolDialogHelpers.h"

BEGIN_MESSAGE_MAP(CToolCalculateOffset1PtDirectionDistanceDlg, CToolOffsetDlg)
ON_BN_CLICKED(1117, OnPointA)
ON_BN_CLICKED(1050, OnLaserSetting)
ON_MESSAGE(WM_LASER_RANGE_DATA, OnLaserData)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CToolCalculateOffset1PtDirectionDistanceDlg::CToolCalculateOffset1PtDirectionDistanceDlg(CWnd* parent)
    : CToolOffsetDlg(IDD_TOOL_OFFSET_1PT_DIRECTION_DISTANCE, parent, 233, 238) {
  RegisterToolDialogs();
}

CToolCalculateOffset1PtDirectionDistanceDlg::~CToolCalculateOffset1PtDirectionDistanceDlg() { ReleaseLaserWindow(); }

void CToolCalculateOffset1PtDirectionDistanceDlg::DoDataExchange(CDataExchange* dx) {
  CToolOffsetDlg::DoDataExchange(dx);
  DDX_Control(dx, 1117, m_btnPointA);
  DDX_Control(dx, 1345, m_editAngle);
  DDX_Control(dx, 1125, m_editDistance);
  DDX_Text(dx, 1345, m_strAngle);
  DDX_Text(dx, 1125, m_strDistance);
  DDX_Text(dx, 1019, m_strLaserStatus);
}

void CToolCalculateOffset1PtDirectionDistanceDlg::ColorButtons(CColorButton** buttons, int& count) {
  // Only A is a colour point button here, and count tells the base how many entries were written.
  buttons[0] = &m_btnPointA;
  count = 1;
}

BOOL CToolCalculateOffset1PtDirectionDistanceDlg::OnInitDialog() {
  if (g_pMainFrame) {
    // The previous holder is saved before the handle is replaced, so ReleaseLaserWindow can
    // restore it.
    m_hPreviousLaserWindow = g_pMainFrame->m_hWndLaserData;
    g_pMainFrame->m_hWndLaserData = GetSafeHwnd();
    m_bLaserWindowTaken = TRUE;
  }
  CToolOffsetDlg::OnInitDialog();
  ShowLaserStatus();
  UpdateData(FALSE);
  return TRUE;
}

void CToolCalculateOffset1PtDirectionDistanceDlg::ReleaseLaserWindow() {
  if (!m_bLaserWindowTaken) return;
  // The flag is cleared first, so the destructor's call after OnDestroy returns at once.
  m_bLaserWindowTaken = FALSE;
  // A feature dialog that opened this tool may receive readings itself:
  // it gets them back rather than nobody.
  if (g_pMainFrame && g_pMainFrame->m_hWndLaserData == GetSafeHwnd())
    g_pMainFrame->m_hWndLaserData = m_hPreviousLaserWindow;
}

void CToolCalculateOffset1PtDirectionDistanceDlg::OnDestroy() {
  ReleaseLaserWindow();
  CToolOffsetDlg::OnDestroy();
}

void CToolCalculateOffset1PtDirectionDistanceDlg::ShowLaserStatus() {
  if (!g_pMainFrame || !g_pMainFrame->m_LaserRangerConfig.GetLaserRangerPar().IsUse)
    m_strLaserStatus = u"不使用测距仪";
  else if (g_pMainFrame->m_LaserRanger.IsOpen())
    m_strLaserStatus = u"测距仪连接";
  else
    m_strLaserStatus = u"测距仪断开";
}

void CToolCalculateOffset1PtDirectionDistanceDlg::OnPointA() {
  tools::PickColorPoint(*this, m_PointA, m_bPointASet, m_btnPointA);
  UpdateData(FALSE);
}

void CToolCalculateOffset1PtDirectionDistanceDlg::OnLaserSetting() {
  // Typed values are read in first, because the UpdateData(FALSE) below would otherwise overwrite
  // them with stale member values.
  UpdateData(TRUE);
  // The frame's own settings command: the link dialog on a copy, stored on OK.
  if (g_pMainFrame) g_pMainFrame->SendMessage(WM_COMMAND, ID_RANGEFINDER_SETTING, 0);
  // SendMessage returns only after the frame has handled the command, so the status read here
  // reflects the new settings.
  ShowLaserStatus();
  UpdateData(FALSE);
}

LRESULT CToolCalculateOffset1PtDirectionDistanceDlg::OnLaserData(WPARAM wParam, LPARAM lParam) {
  // Readings are dropped while the range finder is not in use, and a null wParam carries no
  // reading.
  if (!g_pMainFrame || !g_pMainFrame->m_LaserRangerConfig.GetLaserRangerPar().IsUse || !wParam) return 0;
  const LaserRangerData data = *reinterpret_cast<const LaserRangerData*>(wParam);
  if (lParam == LASER_READING_HV) {
    // Reading the controls first keeps whatever the user typed into other fields when the
    // write-back runs.
    UpdateData(TRUE);
    m_strDistance.Format(u"%.3fm", data.HorizontalDistance);
    m_strAngle = AngleToString(data.Azimuth, 0, 6);
    m_strLaserStatus = u"获取水平向量";
    UpdateData(FALSE);
  } else if (lParam == LASER_READING_HT) {
    UpdateData(TRUE);
    m_strLaserStatus = u"获取高度数据";
    UpdateData(FALSE);
  }
  return 0;
}

void CToolCalculateOffset1PtDirectionDistanceDlg::OnOK() {
  UpdateData(TRUE);
  if (!CheckSet(m_bPointASet, u"A")) return;
  CString angle = m_strAngle, distance = m_strDistance;
  // Trim works on copies, so the members keep their text for the next UpdateData(FALSE).
  if (angle.Trim().IsEmpty()) {
    tools::Warn(this, u"没有输入偏转角度，请检查！");
    return;
  }
  if (distance.Trim().IsEmpty()) {
    tools::Warn(this, u"没有输入长度，请检查！");
    return;
  }
  const double a = StringToAngle(angle, 0) * 0.017453292519943295;
  // _tstof reads the leading number, so a laser-filled "12.345m" gives 12.345.
  const double d = _tstof(distance);
  // For example, A at (100, 200) with angle 90 and distance 10 gives a = pi/2, so x stays 100 and
  // y becomes 210. A's height is kept.
  Finish(m_PointA.Coord.x + d * std::cos(a), m_PointA.Coord.y + d * std::sin(a), m_PointA.Coord.h, m_PointA.Name,
         u"_1PtDirectionDistance", u"1PtDirectionDistance");
}

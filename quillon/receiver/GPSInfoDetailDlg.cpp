/*
 * Builds the detail page of the status dialog and two helpers it shares with the base page.
 * InitLabelList makes the label/value list. TiltCorrectionInUse tests the connected receiver's
 * sensor flag and the project's compensation type. OnInitDialog adds 18 fixed rows, plus 6 tilt
 * rows only if the tilt test held at that moment. RefreshDetail blanks column 1 and stops there
 * when the frame has no valid fix. Otherwise it copies the frame's status strings, and it fills
 * the tilt rows only while they exist and the test still holds.
 */
#include "receiver/GPSInfoDetailDlg.h"

#include <iterator>

#include "common/AngleText.h"
#include "project/Project.h"
#include "res/GPSInfoDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

const char16_t* const kRows[] = {u"纬度",   u"经度",     u"椭球高",  u"坐标x", u"坐标y", u"坐标h",
                                 u"解算状态", u"差分模式", u"差分延迟", u"卫星",  u"PDOP",  u"HDOP",
                                 u"VDOP",   u"HRMS",     u"VRMS",    u"UTC时间", u"当地时间", u"到基站距离"};
const char16_t* const kTiltRows[] = {u"传感器状态", u"倾斜角", u"投影角", u"x改正值", u"y改正值", u"h改正值"};

}  // namespace

void InitLabelList(CListCtrl& list, const char16_t* const* labels, int count) {
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  // Widths scale by g_ScreenMetrics[1], e.g. a factor of 2 gives columns 200 and 400 wide.
  list.InsertColumn(0, _T("标题"), LVCFMT_LEFT, 100 * g_ScreenMetrics[1]);
  list.InsertColumn(1, _T("内容"), LVCFMT_LEFT, 200 * g_ScreenMetrics[1]);
  // Labels are appended in order, so the row index equals the label index.
  for (int i = 0; i < count; ++i) list.InsertItem(list.GetItemCount(), labels[i]);
}

// Requires sensorPresent 1 and CompensationType 2 together, and is FALSE when there is no frame.
BOOL TiltCorrectionInUse() {
  return g_pMainFrame && g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent == 1 &&
         g_pMainFrame->m_Project.GetWorkOption().CompensationType == 2;
}

CGPSInfoDetailDlg::CGPSInfoDetailDlg(CWnd* parent) : CDialog(IDD_GPSINFO_DETAIL, parent) { RegisterGPSInfoDialogs(); }

void CGPSInfoDetailDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1029, m_list);
}

BOOL CGPSInfoDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitLabelList(m_list, kRows, static_cast<int>(std::size(kRows)));
  // Rows 18 to 23 exist only when this held at init, and RefreshDetail keys on the stored value.
  m_bTiltRows = TiltCorrectionInUse();
  if (m_bTiltRows)
    for (const char16_t* row : kTiltRows) m_list.InsertItem(m_list.GetItemCount(), row);
  RefreshDetail();
  return TRUE;
}

void CGPSInfoDetailDlg::RefreshDetail() {
  for (int i = 0; i < m_list.GetItemCount(); ++i) m_list.SetItemText(i, 1, _T(""));
  if (!g_pMainFrame || !g_pMainFrame->m_CurrentPosition.Valid) return;
  const PositionStatusText& t = g_pMainFrame->m_StatusText;
  // Rows 0 to 7 and 10 to 12 use the same index in the status text. Rows 8, 9 and 13 to 17 use
  // named entries.
  for (int i = 0; i <= 7; ++i) m_list.SetItemText(i, 1, t[i]);
  m_list.SetItemText(8, 1, t[PositionStatusText::CorrectionAge]);
  for (int i = 10; i <= 12; ++i) m_list.SetItemText(i, 1, t[i]);
  m_list.SetItemText(13, 1, t[PositionStatusText::HorizontalAccuracy]);
  m_list.SetItemText(14, 1, t[PositionStatusText::VerticalAccuracy]);
  CString text;
  text.Format(_T("%s %s"), t[PositionStatusText::UtcDate], t[PositionStatusText::UtcTime]);
  m_list.SetItemText(15, 1, text);
  text.Format(_T("%s %s"), t[PositionStatusText::LocalDate], t[PositionStatusText::LocalTime]);
  m_list.SetItemText(16, 1, text);
  m_list.SetItemText(17, 1, t[PositionStatusText::BaseDistance]);
  // Shows "used/in view", e.g. "12/18", or just the used count when the in-view text is empty.
  if (t[PositionStatusText::SatellitesInView].IsEmpty())
    text = t[PositionStatusText::SatellitesUsed];
  else
    text.Format(_T("%s/%s"), t[PositionStatusText::SatellitesUsed], t[PositionStatusText::SatellitesInView]);
  m_list.SetItemText(9, 1, text);

  // Both checks are needed: the rows must have been inserted, and the test must still hold now.
  // Otherwise the tilt rows keep the blanks from the clear above.
  if (!m_bTiltRows || !TiltCorrectionInUse()) return;
  const SensorRecord& sensor = g_pMainFrame->m_CurrentPosition.Sensor;
  CInclineSensor_Position& incline = g_pMainFrame->m_InclineSensor;
  text = sensor.IsStationary ? _T("静止, ") : _T("运动, ");
  text += sensor.IsMagneticInterference ? _T("有干扰") : _T("无干扰");
  m_list.SetItemText(18, 1, text);
  // Shown as 90 minus the pole-to-horizontal angle, e.g. 87 gives 3.
  m_list.SetItemText(19, 1,
                     AngleToString(90 - incline.GetAngleofPoletoHorizontal(sensor.Pitch, sensor.Roll), 0, 6));
  // The angle is shifted by 180 and wrapped. For example, 90 gives -90 and then 270, while exactly
  // 180 gives 0 and is shown as 360, since values up to 0.000001 get 360 added.
  auto projection = [&](double a, double b, double heading) {
    double angle = incline.GetAngleofPoleProject(a, b, heading) - 180;
    if (angle < 0.000001) angle += 360;
    return angle;
  };
  const double a1 = projection(sensor.Pitch, sensor.Roll, sensor.Yaw);
  // The second angle uses the negated pitch and roll with Yaw2. Only its difference from the first
  // is shown, in parentheses with three decimals, e.g. 270 and 270.5 give "(0.500)".
  const double a2 = projection(-sensor.Pitch, -sensor.Roll, sensor.Yaw2);
  text.Format(_T("%s(%.3f)"), AngleToString(a1, 0, 0), a2 - a1);
  m_list.SetItemText(20, 1, text);
  // Rows 21 to 23 take the x, y and h corrections at four decimals.
  const double corrections[] = {sensor.CorrectX, sensor.CorrectY, sensor.CorrectH};
  for (int i = 0; i < 3; ++i) {
    text.Format(_T("%.4f"), corrections[i]);
    m_list.SetItemText(21 + i, 1, text);
  }
}

/*
 * Fills a read-only two-column list of title and value rows for one point. OnInitDialog writes the
 * Point row's fields, then AddFixRows adds the receiver data when the opener set pGPSCoordinate.
 * Stored codes become text through three lookup tables, and the tilt rows appear only under
 * compensation type 2. Nothing is written back.
 */
#include "record/RecordShowDetailDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "res/RecordShowDialogs.h"
#include "shell/FrameServices.h"
#include "shell/FixFields.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

// Formats one double with the caller's printf-style format, for example u"%.4f".
CString Number(const char16_t* format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString Integer(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

// Types 0 to 6 get a name; any other value is shown as its number.
CString PointTypeText(int type) {
  static const char16_t* const kTypes[] = {u"辅助点", u"测量点", u"控制点", u"输入点",
                                           u"计算点", u"放样点", u"屏幕点"};
  if (type >= 0 && type <= 6) return kTypes[type];
  return Integer(type);
}

CString RecordModeText(int mode) {
  static const char16_t* const kModes[] = {u"地形点", u"控制点", u"快速点", u"连续点", u"塔基点", u"属性点"};
  // Unlike the other lookups, an out-of-range mode falls back to the first name instead of its
  // number.
  return mode >= 0 && mode <= 5 ? kModes[mode] : kModes[0];
}

CString MeasureModeText(int mode) {
  static const char16_t* const kModes[] = {u"杆高", u"直高", u"斜高", u"到测高片的斜高"};
  if (mode >= 0 && mode <= 3) return kModes[mode];
  return Integer(mode);
}

// CompensationType value for which the tilt rows are added.
constexpr int kTiltCompensation = 2;

}  // namespace

CRecordShowDetailDlg::CRecordShowDetailDlg(CWnd* parent) : CDialog(IDD_RECORD_SHOW_DETAIL, parent) {
  RegisterRecordShowDialogs();
}

void CRecordShowDetailDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1091, m_List);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

// Appends a row at the end, with the title in column 0 and the content in column 1.
void CRecordShowDetailDlg::AddRow(const char16_t* title, const CString& content) {
  const int row = m_List.InsertItem(m_List.GetItemCount(), title);
  m_List.SetItemText(row, 1, content);
}

BOOL CRecordShowDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_List.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
  // A 1-pixel-wide small image list gives each row its height from the screen metric.
  m_ImageList.Create(1, g_ScreenMetrics[0], ILC_COLOR, 1, 1);
  m_List.SetImageList(&m_ImageList, LVSIL_SMALL);
  const int scale = g_ScreenMetrics[1];
  m_List.InsertColumn(0, u"标题", LVCFMT_LEFT, 90 * scale);
  m_List.InsertColumn(1, u"内容", LVCFMT_LEFT, 120 * scale);

  const PointData& p = m_Point;
  AddRow(u"点名", p.NAME);
  AddRow(u"编码", p.CODE);
  AddRow(u"纬度", AngleToString(p.Latitude, 2, 6));
  AddRow(u"经度", AngleToString(p.Longitude, 2, 6));
  AddRow(u"高程", Number(u"%.4f", p.Altitude));
  AddRow(u"坐标x", Number(u"%.4f", p.North));
  AddRow(u"坐标y", Number(u"%.4f", p.East));
  AddRow(u"坐标h", Number(u"%.4f", p.Height));
  AddRow(u"类型", PointTypeText(p.PointType));
  // The receiver rows are added only when the opener supplied a GPSCoordinate row.
  if (m_Point.pGPSCoordinate) AddFixRows(*m_Point.pGPSCoordinate);
  UpdateData(FALSE);
  return TRUE;
}

void CRecordShowDetailDlg::AddFixRows(const GPSCoordinateData& row) {
  const CGPSPositionData& f = row.Position;
  // The base counts as known only when both latitude and longitude are away from zero. For
  // example, B = 0 turns every base row into "?".
  const bool baseKnown = std::fabs(f.Base.BLH.B) > 1e-6 && std::fabs(f.Base.BLH.L) > 1e-6;
  const CString unknown = u"?";
  CString text;
  AddRow(u"存储方式", RecordModeText(row.RecordMode));
  AddRow(u"解算卫星数", Integer(f.SatellitesLocked));
  AddRow(u"跟踪卫星数", Integer(f.SatellitesTracked));
  AddRow(u"HRMS", Number(u"%.4f", f.HRMS));
  AddRow(u"VRMS", Number(u"%.4f", f.VRMS));
  AddRow(u"PDOP", Number(u"%.4f", f.PDOP));
  AddRow(u"HDOP", Number(u"%.4f", f.HDOP));
  AddRow(u"VDOP", Number(u"%.4f", f.VDOP));
  AddRow(u"GPS状态", f.PosState);
  // A delay of 0 leaves the cell empty instead of showing "0".
  AddRow(u"差分延迟", f.PosDelay == 0 ? CString() : Integer(f.PosDelay));
  text.Format(u"%d-%d-%d", f.LocalDate.Year, f.LocalDate.Month, f.LocalDate.Day);
  AddRow(u"本地日期", text);
  text.Format(u"%d:%d:%.2f", f.LocalTime.Hour, f.LocalTime.Minute, f.LocalTime.Second);
  AddRow(u"本地时间", text);
  text.Format(u"%d-%d-%d", f.UTCDate.Year, f.UTCDate.Month, f.UTCDate.Day);
  AddRow(u"UTC日期", text);
  text.Format(u"%d:%d:%.2f", f.UTCTime.Hour, f.UTCTime.Minute, f.UTCTime.Second);
  AddRow(u"UTC时间", text);
  AddRow(u"里程", Number(u"%.4f", static_cast<double>(FixRunningDistance(f))));
  // The base distance is narrowed to float before formatting, so its extra digits follow float
  // precision.
  AddRow(u"到基站距离",
         baseKnown ? Number(u"%.4f", static_cast<double>(static_cast<float>(f.Base.DistancetoBase))) : unknown);
  AddRow(u"天线量取", MeasureModeText(row.Antenna.MeasureMode));
  AddRow(u"量取高度", Number(u"%.4f", row.Antenna.MeasureHeight));
  AddRow(u"天线高", Number(u"%.4f", row.Antenna.AntennaHeight));
  AddRow(u"基站ID", baseKnown ? f.Base.StationID : unknown);
  AddRow(u"基站纬度", baseKnown ? AngleToString(f.Base.BLH.B, 0, 6) : unknown);
  AddRow(u"基站经度", baseKnown ? AngleToString(f.Base.BLH.L, 0, 6) : unknown);
  AddRow(u"基站高程", baseKnown ? Number(u"%.4f", f.Base.BLH.H) : unknown);
  const bool tilt = f.CompensationType == kTiltCompensation;
  AddRow(u"倾斜改正", tilt ? u"使用" : u"不使用");
  // Without tilt compensation the list ends with the yes/no row.
  if (!tilt) return;
  CInclineSensor_Position sensor;
  const SensorRecord& s = f.Sensor;
  // The shown tilt is 90 minus the pole's angle to the horizontal. For example, 88° to the
  // horizontal shows as 2°.
  text.Format(u"%s", AngleToString(90.0 - sensor.GetAngleofPoletoHorizontal(s.Pitch, s.Roll), 2, 6).GetString());
  AddRow(u"倾斜角", text);
  // Both projection angles are shifted by 180 and wrapped into (0, 360]. For example, 100 becomes
  // −80 and then 280. The second angle uses negated pitch and roll with Yaw2.
  double a1 = sensor.GetAngleofPoleProject(s.Pitch, s.Roll, s.Yaw) - 180.0;
  double a2 = sensor.GetAngleofPoleProject(-s.Pitch, -s.Roll, s.Yaw2) - 180.0;
  if (a1 < 1e-6) a1 += 360.0;
  if (a2 < 1e-6) a2 += 360.0;
  // Shows the first angle, followed by the second angle's difference from it in parentheses.
  text.Format(u"%s(%.3f)", AngleToString(a1, 0, 0).GetString(), a2 - a1);
  AddRow(u"投影角", text);
  AddRow(u"x改正", Number(u"%.4f", s.CorrectX));
  AddRow(u"y改正", Number(u"%.4f", s.CorrectY));
  AddRow(u"h改正", Number(u"%.4f", s.CorrectH));
}

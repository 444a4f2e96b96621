// The road of one receiver fix: the receiver manager parses the bytes, the
// frame corrects the position (base change, tilt, antenna height), grids it,
// derives the relation to the last stored point, course and speed, rebuilds
// the status texts and tells the view, recording, the position window and the
// visible bars.
#include <cmath>
#include <cstring>

#include "common/AngleText.h"
#include "common/BuildPoseSensorData.h"
#include "common/GeometryHelpers.h"
#include "common/ProgressDlg.h"
#include "common/TextHelpers.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/BaseChangeRule.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "project/LogFile.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/DecoderLibrary.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_CommunicateDlg.h"
#include "receiver/LastGPSConfig.h"
#include "record/LaserRanger.h"
#include "record/PositionSmooth.h"
#include "satwire/EEPROMControl.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSParse_NMEA.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "tiltwise/InclineSensor_Position.h"

#if __has_include("decoder/DecoderApi.h")
#include "decoder/DecoderApi.h"
#define FRAME_HAS_DECODER_API 1
#endif

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// Tilt offsets of 10 m or more are not believed.
constexpr double kTiltOffsetLimit = 10.0;
// A UDP service answer older than this is not stamped on a fix.
constexpr DWORD kUdpResultMaxAgeMs = 2000;

constexpr int kReplyWorkingMode = 103;
constexpr int kReplySensorParameter = 119;
constexpr int kReceiverTypeOwn = 0;
constexpr int kWorkingModeBase = 1;
constexpr int kWorkingModeRover = 2;
constexpr int kDataLinkController = 4;
constexpr int kRtkStatusBaseStarted = 602;
constexpr int kCompensationTilt = 2;

// Seconds from one UTC time of day to a later one; a fix past UTC midnight
// counts on from the day before instead of going negative.
double ElapsedSeconds(const TimeData& later, const TimeData& earlier) {
  double t = ((later.Hour - earlier.Hour) * 60.0 + (later.Minute - earlier.Minute)) * 60.0 +
             (later.Second - earlier.Second);
  if (t < 0.0) t += 86400.0;
  return t;
}

bool BaseChanged(const BaseStationInfo& last, const BaseStationBlock& now) {
  if (last.StationID != now.StationID) return true;
  if (std::fabs(last.Latitude - now.BLH.B) > 1e-6) return true;
  if (std::fabs(last.Longitude - now.BLH.L) > 1e-6) return true;
  return std::fabs(last.Height - now.BLH.H) > 1e-6;
}

// The grid of a fix: its corrected position in the coordinate system.
void ProjectFix(CCoordinateConvert& convert, CGPSPositionData& fix) {
  convert.BLHToxyh(fix.CorrectedPosition.B * kDegToRad, fix.CorrectedPosition.L * kDegToRad, fix.CorrectedPosition.H,
                   fix.Grid.x, fix.Grid.y, fix.Grid.h);
}

// The local date and time of a fix from its UTC date and time. A fix that
// nothing dates keeps its local time of day, without a date.
void LocalTimeOfFix(CGPSPositionData& fix, int zone) {
  LocalDateOut date{fix.LocalDate.Year, fix.LocalDate.Month, fix.LocalDate.Day};
  LocalTimeOut time{fix.LocalTime.Hour, fix.LocalTime.Minute, fix.LocalTime.Second};
  if (CMainFrame::UtcToLocal(fix.UTCDate.Year, fix.UTCDate.Month, fix.UTCDate.Day, fix.UTCTime.Hour,
                             fix.UTCTime.Minute, fix.UTCTime.Second, date, time, zone, 0, 0.0)) {
    fix.LocalDate = DateData{date.Year, date.Month, date.Day};
    fix.LocalTime = TimeData{time.Hour, time.Minute, time.Second};
    return;
  }
  // Any day will do for the time of day: the same zone rule on 2000-01-01.
  LocalDateOut anyDay;
  LocalTimeOut local;
  CMainFrame::UtcToLocal(2000, 1, 1, fix.UTCTime.Hour, fix.UTCTime.Minute, fix.UTCTime.Second, anyDay, local, zone, 0,
                         0.0);
  fix.LocalDate = DateData{};
  fix.LocalTime = TimeData{local.Hour, local.Minute, local.Second};
}

// Whether a fix has a geodetic or a grid position to move from.
bool HasGeodetic(const CGPSPositionData& f) {
  return std::fabs(f.CorrectedPosition.B) > 1e-9 || std::fabs(f.CorrectedPosition.L) > 1e-9;
}
bool HasGrid(const CGPSPositionData& f) { return std::fabs(f.Grid.x) > 1e-6 || std::fabs(f.Grid.y) > 1e-6; }

// North and east (m) from one fix to the next: from the geodetic positions,
// which every projection agrees on, or, for fixes without them, from grids.
// False when the two have no common kind of position.
bool Movement(const CGPSPositionData& from, const CGPSPositionData& to, double& north, double& east) {
  if (HasGeodetic(from) && HasGeodetic(to)) {
    XYZCoord a, b;
    BLHToXYZ_WGS84(from.CorrectedPosition.B, from.CorrectedPosition.L, from.CorrectedPosition.H, a);
    BLHToXYZ_WGS84(to.CorrectedPosition.B, to.CorrectedPosition.L, to.CorrectedPosition.H, b);
    const double dx = b.X - a.X, dy = b.Y - a.Y, dz = b.Z - a.Z;
    const double phi = to.CorrectedPosition.B * kDegToRad, lambda = to.CorrectedPosition.L * kDegToRad;
    east = -std::sin(lambda) * dx + std::cos(lambda) * dy;
    north = -std::sin(phi) * std::cos(lambda) * dx - std::sin(phi) * std::sin(lambda) * dy + std::cos(phi) * dz;
    return true;
  }
  if (HasGrid(from) && HasGrid(to)) {
    north = to.Grid.x - from.Grid.x;
    east = to.Grid.y - from.Grid.y;
    return true;
  }
  return false;
}

BaseStationInfo BaseInfoOf(const BaseStationBlock& b) {
  BaseStationInfo info;
  info.Valid = b.Valid;
  info.StationID = b.StationID;
  info.Latitude = b.BLH.B;
  info.Longitude = b.BLH.L;
  info.Height = b.BLH.H;
  return info;
}

// A fix's speed and course are of its own epoch: the receiver's own where it
// sent them for this epoch, otherwise computed from this fix and the one
// before it. The computed pair is kept in its own slots as well, which stay
// 0 on a fix with the receiver's own values, so that nothing of an earlier
// epoch is carried.
void CompleteCourseAndSpeed(CMainFrame& frame) {
  CGPSPositionData& fix = frame.m_CurrentPosition;
  CGPSPositionData& previous = frame.m_PreviousFix;
  SetFixComputedCourse(fix, 0.0F);
  SetFixComputedSpeed(fix, 0.0F);
  if (std::fabs(fix.Direction) < 1e-6 && std::fabs(fix.Velocity) < 1e-6) {
    double north = 0.0, east = 0.0;
    const double t = previous.Valid ? ElapsedSeconds(fix.UTCTime, previous.UTCTime) : 0.0;
    // A time that does not advance (the same epoch again, or one that went
    // back and reads as almost a day) gives no speed.
    if (t > 0.0001 && t < 43200.0 && Movement(previous, fix, north, east)) {
      double course = std::atan2(east, north) * kRadToDeg;
      if (course < 0.0) course += 360.0;
      const float speed = static_cast<float>(std::sqrt(north * north + east * east) / t);
      SetFixComputedCourse(fix, static_cast<float>(course));
      SetFixComputedSpeed(fix, speed);
      fix.Direction = static_cast<float>(course);
      fix.Velocity = speed;
    }
  }
  previous = fix;
}

// The RMC of the current fix's second may reach the port in a read after
// the fix was handed over (the first fix of a connection has no earlier one
// to take its date from): the fix, which may be stored until the next one
// comes, takes its date then.
void DateLateFix(CMainFrame& frame) {
  auto* nmea = dynamic_cast<CGPSParse_NMEA*>(frame.m_GPSManage.GetGPSParse());
  CGPSPositionData& fix = frame.m_CurrentPosition;
  DateData date;
  if (!nmea || !fix.Valid || !nmea->GetDateOfFix(fix.UTCTime, date)) return;
  if (date.Year == fix.UTCDate.Year && date.Month == fix.UTCDate.Month && date.Day == fix.UTCDate.Day) return;
  fix.UTCDate = date;
  LocalTimeOfFix(fix, frame.m_Project.GetWorkOption().Zone);
  frame.UpdatePositionStatusText();
}

}  // namespace

LRESULT CMainFrame::OnReceiverData(WPARAM wParam, LPARAM lParam) {
  m_nNoDataSeconds = 0;
  if (m_hWndReceiverData) ::SendMessage(m_hWndReceiverData, WM_RECEIVER_DATA, wParam, lParam);
  if (!m_GPSManage.Process_RevData_GPS(wParam, lParam)) return 0;

  if (m_GPSConfig.GetGPSParameter().InstrumentType == kReceiverTypeOwn) {
    if (m_GPSManage.m_ReplyParser.IsHaving(kReplyWorkingMode)) OnWorkingModeReply();
    if (m_GPSManage.m_ReplyParser.IsHaving(kReplySensorParameter)) OnSensorParameterReply();
  }

  if (m_GPSManage.IsHavingPosData()) {
    m_nNoFixSeconds = 0;
    const WorkOption option = m_Project.GetWorkOption();
    // The parser fills a copy: a block it refuses (a position older than the
    // receiver's clock) would otherwise leave the current fix half new, its
    // receiver position of this epoch beside the corrections and grid of the
    // one before, and that fix is shown and stored as it stands.
    CGPSPositionData next = m_CurrentPosition;
    // The matrix is the one field that must not be carried over: the parser
    // writes it only while it holds one current (a receiver that stops
    // sending it, or a parser that has none), and a fix must not go on
    // showing, and storing, one of an epoch long gone.
    next.Covariance = CovarianceBlock{};
    // Nor are the receiver's speed and course: the parser writes them only
    // from sentences of this epoch, and the fix computes its own otherwise.
    next.Velocity = 0.0F;
    next.Direction = 0.0F;
    if (m_GPSManage.GetGPSData(next, option.ArithmeticType)) {
      m_CurrentPosition = next;
      CorrectFix();
      DistributeFix();
      CheckBaseStation();
    }
  } else if (m_GPSManage.IsHaving(6)) {
    DateLateFix(*this);
  }

  if (m_GPSManage.IsHavingSatData() && m_GPSManage.GetSatData(m_SatelliteData) && m_hWndPosition)
    ::SendMessage(m_hWndPosition, WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&m_CurrentPosition),
                  POSITION_NEW_SATELLITES);
  return 0;
}

// Reply 103: the receiver reported its whole working mode.
void CMainFrame::OnWorkingModeReply() {
  Config_WorkingMode mode = m_GPSManage.m_ReplyParser.workingMode;
  mode.DataLink.ExtendSource = m_GPSConfig.GetWorkingMode().DataLink.ExtendSource;
  m_GPSManage.SetWorkingMode(mode);
  m_GPSConfig.SetWorkingMode(mode);
  const Config_WorkingMode stored = m_GPSConfig.GetWorkingMode();
  CGPSCommand* command = m_GPSManage.GetGPSCommand();
  if (auto* own = dynamic_cast<CGPSCommand_Norvo*>(command))
    own->Cmd_Set_GetDeviceRtkStatus(stored.Mode == kWorkingModeBase ? 1 : 0);
  if (command && command->GetSerialPort() && m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent)
    command->GetSerialPort()->WritePort(CString(_T("SET,SENSOR.FREQUENCY,1")));
  const bool controllerSource = stored.Mode == kWorkingModeRover && stored.DataLink.Type == kDataLinkController;
  if (!controllerSource) {
    CGPSExtendSource* source = m_GPSManage.GetGPSExtendSource();
    if (source && source->IsStart()) source->Stop();
  }
  m_bAntennaSaved = FALSE;
}

// Reply 119: the magnetometer calibration of the tilt sensor, 21 fields
// separated by "@"; a missing field reads 0.
void CMainFrame::OnSensorParameterReply() {
  CString text = m_GPSManage.m_ReplyParser.deviceInfo.sensorParameter;
  if (!text.IsEmpty() && text[0] == _T('"')) text = text.Mid(1);
  double v[21] = {};
  int field = 0;
  int start = 0;
  while (field < 21 && start <= text.GetLength()) {
    int at = text.Find(_T('@'), start);
    CString part = at < 0 ? text.Mid(start) : text.Mid(start, at - start);
    v[field++] = _wtof(part.GetString());
    if (at < 0) break;
    start = at + 1;
  }
  auto magnetometer = [&v](int first) {
    Incline_MagneticCorrectParameter p;
    p.a = v[first];
    p.b = v[first + 1];
    p.c = v[first + 2];
    p.d = v[first + 3];
    p.e = v[first + 4];
    p.x0 = v[first + 5];
    p.y0 = v[first + 6];
    p.z0 = v[first + 7];
    return p;
  };
  m_InclineSensor.SetMagneticCorrectPar_A(magnetometer(0));
  m_InclineSensor.SetMagneticCorrectPar_B(magnetometer(8));
  Incline_MagneticTranslationParameter shift;
  shift.dX = v[16];
  shift.dY = v[17];
  shift.dZ = v[18];
  m_InclineSensor.SetMagneticTranslationPar(shift);
  m_InclineSensor.SetMagneticBiasAngle_A(v[19]);
  m_InclineSensor.SetMagneticBiasAngle_B(v[20]);

  bool allZero = true;
  for (int i = 0; i < 8; ++i) allZero = allZero && std::fabs(v[i]) < 1e-6;
  if (allZero) {
    ShowPrompt(_T("磁北传感器没有校准，如需使用倾斜测量，请校准后使用,不使用倾斜测量，可以忽略该提示，直接使用。"));
    m_bMagneticCalibrated = FALSE;
  } else {
    m_bMagneticCalibrated = TRUE;
  }

  SYSTEMTIME now{};
  GetLocalTime(&now);
  CString trace;
  trace.Format(_T("DateTime:%d-%d-%d %d:%d:%d\r\n%s\r\n"), now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
               now.wSecond, text);
  AppendTextFile(_T("Debug_Sensor_Parameter.txt"), trace, FALSE);
  trace.Format(
      _T("Parmeter:\r\nSensor A:\r\nm_MagneticA.a=%.10f;\r\nm_MagneticA.b=%.10f;\r\nm_MagneticA.c=%.10f;\r\n"
         "m_MagneticA.d=%.10f;\r\nm_MagneticA.e=%.10f;\r\nm_MagneticA.x0=%.10f;\r\nm_MagneticA.y0=%.10f;\r\n"
         "m_MagneticA.z0=%.10f;\r\n\r\n"),
      v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  AppendTextFile(_T("Debug_Sensor_Parameter.txt"), trace, FALSE);
  trace.Format(
      _T("SensorB:\r\nm_MagneticB.a=%.10f;\r\nm_MagneticB.b=%.10f;\r\nm_MagneticB.c=%.10f;\r\nm_MagneticB.d=%.10f;\r\n"
         "m_MagneticB.e=%.10f;\r\nm_MagneticB.x0=%.10f;\r\nm_MagneticB.y0=%.10f;\r\nm_MagneticB.z0=%.10f;\r\n"),
      v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15]);
  AppendTextFile(_T("Debug_Sensor_Parameter.txt"), trace, FALSE);
  trace.Format(_T("Offset:\r\ndX=%.10f;\r\ndY=%.10f;\r\ndZ=%.10f;\r\n\r\n"), v[16], v[17], v[18]);
  AppendTextFile(_T("Debug_Sensor_Parameter.txt"), trace, FALSE);
  trace.Format(_T("dBaisAngle_A: %.4f, dBaisAngle_B: %.4f, \r\n"), v[19], v[20]);
  AppendTextFile(_T("Debug_Sensor_Parameter.txt"), trace, FALSE);
}

// Completes a new fix: local time, corrections, antenna height, grid.
void CMainFrame::CorrectFix() {
  CGPSPositionData& fix = m_CurrentPosition;
  const Config_WorkingMode mode = m_GPSConfig.GetWorkingMode();
  if (mode.Mode == kWorkingModeBase && m_GPSManage.m_ReplyParser.deviceInfo.rtkStatus == kRtkStatusBaseStarted)
    fix.PosState = _T("基站");

  const WorkOption option = m_Project.GetWorkOption();
  LocalTimeOfFix(fix, option.Zone);

  fix.CompensationType = option.CompensationType;
  FixTiltValid(fix) = 0;
  xyhCoordinate offset;
  const double antennaHeight = m_GPSConfig.GetAntenna().AntennaHeight;
  const bool tiltInUse = m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent && option.CompensationType == kCompensationTilt &&
                         fix.Sensor.Valid;
  bool shiftByPole = false;
  if (tiltInUse) {
    PoseSensorData sample = BuildPoseSensorData(fix.Sensor);
    const int ok = m_InclineSensor.Position(sample, antennaHeight, offset);
    if (ok && std::fabs(offset.x) < kTiltOffsetLimit && std::fabs(offset.y) < kTiltOffsetLimit) FixTiltValid(fix) = 1;
    FixTiltHeadingA(fix) = sample.Yaw;
    FixTiltHeadingB(fix) = sample.Yaw2;
    FixTiltThirdAngle(fix) = sample.AxisYAzimuth;
    FixTiltOffsetX(fix) = offset.x;
    FixTiltOffsetY(fix) = offset.y;
    FixTiltOffsetH(fix) = offset.h;
    FixTiltStationary(fix) = m_InclineSensor.IsStationary();
    FixTiltMagneticInterference(fix) = m_InclineSensor.IsMagneticInterference();
    const double elevation = m_InclineSensor.GetAngleofPoletoHorizontal(fix.Sensor.Pitch, fix.Sensor.Roll);
    shiftByPole = FixTiltValid(fix) && std::fabs(90.0 - elevation) > kPoleUprightTolerance;
  }

  // Base change and pole shift in one pass of the correction rule.
  const xyhCoord pole{offset.x, offset.y, 0.0};
  BLHCoord corrected =
      ApplyBaseChangeRule(m_ConvertWGS84, m_BaseChangeCorrect.GetCorrectPar(), fix.Position, shiftByPole ? &pole : nullptr);

  if (tiltInUse && FixTiltValid(fix))
    corrected.H += offset.h;
  else
    corrected.H -= antennaHeight;
  FixAntennaHeight(fix) = antennaHeight;
  fix.CorrectedPosition = corrected;
  // Each fix is parsed into a copy of the one before: its grid's source is
  // set anew. While a set is in use the grid is missing until a fresh answer
  // of the service replaces the program's own (shown as missing, neither
  // averaged nor stored).
  FixNetGrid(fix) = m_bUdpCoordinateService ? kNetGridMissing : kNetGridOwn;

  if (m_CoordinateSystem.IsEncrypt() && LimitDatePassed()) {
    fix.Grid = xyhCoord{};
    return;
  }
  ApplyRtcmTransform();
  ProjectFix(m_CoordinateConvert, fix);
  if (m_bUdpCoordinateService && m_UDPSocket.IsCreated()) {
    std::string request =
        m_UDPCorsClient.BuildCoordinateRequest(CUDPCorsClient::PackAngle(fix.CorrectedPosition.B),
                                               CUDPCorsClient::PackAngle(fix.CorrectedPosition.L),
                                               fix.CorrectedPosition.H);
    if (!request.empty()) m_UDPSocket.SendData(reinterpret_cast<const BYTE*>(request.data()), static_cast<int>(request.size()));
    UDPCorsCoordinateResult result;
    if (m_UDPCorsClient.GetResultIfFresh(kUdpResultMaxAgeMs, result)) {
      fix.Grid = result.Grid;
      FixNetGrid(fix) = kNetGridService;
    }
  }
}

BOOL CMainFrame::LimitDatePassed() const {
  const SYSTEMTIME limit = m_CoordinateSystem.GetLimitDate();
  const int year = limit.wYear, month = limit.wMonth, day = limit.wDay;
  const DateData& d = m_CurrentPosition.UTCDate;
  if (d.Year != year) return d.Year > year;
  if (d.Month != month) return d.Month > month;
  return d.Day > day;
}

// The receiver's own datum transformation, through the decoder library.
void CMainFrame::ApplyRtcmTransform() {
  CGPSPositionData& fix = m_CurrentPosition;
  if (!fix.Transform.Has1021 || !m_pDecoderLibrary || !m_pDecoderLibrary->IsAvailable()) return;
#ifdef FRAME_HAS_DECODER_API
  static_assert(sizeof(Rtcm1021Params) + sizeof(Rtcm1023Grid) <= sizeof(TransformParameter));
  std::memset(&m_RtcmTransformPar, 0, sizeof(TransformParameter));
  std::memcpy(&m_RtcmTransformPar, &fix.Transform.Params1021, sizeof(Rtcm1021Params));
  if (fix.Transform.Has1023)
    std::memcpy(reinterpret_cast<unsigned char*>(&m_RtcmTransformPar) + sizeof(Rtcm1021Params),
                &fix.Transform.Grid1023, sizeof(Rtcm1023Grid));
#endif
  double b = 0.0, l = 0.0, h = 0.0, unused1 = 0.0, unused2 = 0.0;
  const int result = m_pDecoderLibrary->Transform(m_RtcmTransformPar, fix.CorrectedPosition.B * 0.017453292519943,
                                                  fix.CorrectedPosition.L * 0.017453292519943,
                                                  fix.CorrectedPosition.H, b, l, h, unused1, unused2);
  if (result == 0) {
    fix.CorrectedPosition = BLHCoord{b * 57.295779513082, l * 57.295779513082, h};
  } else if (result == 8) {
    fix.PosState = CString(_T("平面错误 ")) + fix.PosState;
  } else if (result == 9) {
    fix.PosState = CString(_T("高程错误 ")) + fix.PosState;
  }
}

void CMainFrame::DistributeFix() {
  if (m_nWorkType == WORK_ROAD_STAKEOUT) {
    ++m_nRoadFixCount;
    if (m_nRoadFixCount % 2 == 0) {
      CompleteFix();
    } else {
      CompleteCourseAndSpeed(*this);
      if (m_nRoadFixCount > 10000) m_nRoadFixCount = 0;
    }
  } else {
    CompleteFix();
  }
  UpdatePositionStatusText();
  const WPARAM fix = reinterpret_cast<WPARAM>(&m_CurrentPosition);
  if (m_hWndView) ::SendMessage(m_hWndView, WM_POSITION_UPDATE, fix, POSITION_NEW_FIX);
  if (m_nWorkType == WORK_ATTRIBUTE_COLLECT)
    SmoothRecordPoint(m_CurrentPosition);
  else
    AutoRecordPoint(m_CurrentPosition);
  if (m_hWndPosition) ::SendMessage(m_hWndPosition, WM_POSITION_UPDATE, fix, POSITION_NEW_FIX);
  SendPositionToBars(FixBars(), POSITION_NEW_FIX);
}

// A change of base station, checked every eleventh fix of a rover.
void CMainFrame::CheckBaseStation() {
  if (m_GPSConfig.GetWorkingMode().Mode != kWorkingModeRover) return;
  if (++m_nBaseCheckCount <= 10) return;
  m_nBaseCheckCount = 0;
  const CGPSPositionData& fix = m_CurrentPosition;
  if (!fix.Base.Valid) return;
  if (!m_LastBaseStation.Valid) {
    m_LastBaseStation = BaseInfoOf(fix.Base);
    return;
  }
  if (!BaseChanged(m_LastBaseStation, fix.Base)) return;

  const BaseStationInfo old = m_LastBaseStation;
  const BaseStationInfo now = BaseInfoOf(fix.Base);
  const double distance = CalcSpatialDistanceBLH(old.Latitude, old.Longitude, old.Height, now.Latitude, now.Longitude,
                                                 now.Height, TRUE);
  CString message;
  message.Format(
      _T("基站已经改变，请检查！\r\n原来基站ID:%s\r\n纬度:%s\r\n经度:%s\r\n椭球高:%.4f\r\n现在基站ID:%s\r\n纬度:%s\r\n"
         "经度:%s\r\n椭球高:%.4f\r\n两基站相距:%.3f米\r\n\r\n注意：如果基站是单点启动，请做测站校准；如果是连接CORS，"
         "则不用校准。"),
      old.StationID, AngleToString(old.Latitude, ANGLE_FORMAT_PACKED_DMS, 6),
      AngleToString(old.Longitude, ANGLE_FORMAT_PACKED_DMS, 6), old.Height, now.StationID,
      AngleToString(now.Latitude, ANGLE_FORMAT_PACKED_DMS, 6), AngleToString(now.Longitude, ANGLE_FORMAT_PACKED_DMS, 6),
      now.Height, distance);
  m_LastBaseStation = now;
  ShowPrompt(message);
  m_LogFile.WriteTimeStamp(fix.UTCDate.Year, fix.UTCDate.Month, fix.UTCDate.Day, fix.UTCTime.Hour, fix.UTCTime.Minute,
                           fix.UTCTime.Second);
  m_LogFile.WriteString(message);

  if (!m_PointManage.IsOpen()) return;
  PointData point;
  point.NAME.Format(_T("Base_%d"), m_PointManage.GetBasePointCount());
  point.CODE.Format(_T("%04d%02d%02d%02d%02d%02d"), fix.UTCDate.Year, fix.UTCDate.Month, fix.UTCDate.Day,
                    fix.UTCTime.Hour, fix.UTCTime.Minute, static_cast<int>(fix.UTCTime.Second));
  point.Latitude = now.Latitude;
  point.Longitude = now.Longitude;
  point.Altitude = now.Height;
  // The record form takes degrees, as every other point's grid is made.
  xyhCoord grid;
  m_CoordinateConvert.BLHToxyh(BLHCoord{now.Latitude, now.Longitude, now.Height}, grid);
  point.North = grid.x;
  point.East = grid.y;
  point.Height = grid.h;
  point.CoordinateType = 1;
  point.PointType = 1;
  point.DeleteSign = 0;
  m_PointManage.AddPoint(point);

  GPSCoordinateData row;
  row.Sub_Index = 1;
  row.Sub_Total = 1;
  row.RecordMode = -1;
  row.InstrumentID = m_GPSManage.m_ReplyParser.deviceInfo.serial;
  row.Antenna = m_GPSConfig.GetAntenna();
  row.Position = fix;
  const BaseChangeCorrectParameter par = m_BaseChangeCorrect.GetCorrectPar();
  row.BaseChangeCorrect_Latitude = par.DLatitude;
  row.BaseChangeCorrect_Longitude = par.DLongitude;
  row.BaseChangeCorrect_Altitude = par.DAltitude;
  row.BaseChangeCorrect_CorrectX = par.Dx;
  row.BaseChangeCorrect_CorrectY = par.Dy;
  row.BaseChangeCorrect_CorrectH = par.Dh;
  CString statement;
  m_PointManage.AddGPSCoordinate(row, statement);
}

int CMainFrame::CompleteFix() {
  CGPSPositionData& fix = m_CurrentPosition;
  const CGPSPositionData& last = m_LastStoredPosition;
  if (last.Valid) {
    const double dx = fix.Grid.x - last.Grid.x;
    const double dy = fix.Grid.y - last.Grid.y;
    const double dh = fix.Grid.h - last.Grid.h;
    const double horizontal = std::sqrt(dx * dx + dy * dy);
    FixStoredRelationValid(fix) = 1;
    FixStoredHeightDifference(fix) = static_cast<float>(dh);
    FixStoredHorizontalDistance(fix) = static_cast<float>(horizontal);
    FixStoredSlopeDistance(fix) = static_cast<float>(std::sqrt(dh * dh + dy * dy + dx * dx));
    FixStoredElapsedSeconds(fix) = static_cast<int>(ElapsedSeconds(fix.UTCTime, last.UTCTime) + 0.5);
    FixRunningDistance(fix) = FixStoredRelationValid(last)
                                  ? static_cast<float>(FixRunningDistance(last) + horizontal)
                                  : static_cast<float>(horizontal);
  } else {
    FixStoredRelationValid(fix) = 0;
    FixRunningDistance(fix) = 0.0F;
  }

  CompleteCourseAndSpeed(*this);

  fix.Base.DistancetoBase = 0.0;
  if (fix.PosType != 0 && fix.Base.Valid && std::fabs(fix.Base.BLH.B) > 1e-6 && std::fabs(fix.Base.BLH.L) > 1e-6) {
    XYZCoord rover, base;
    BLHToXYZ_WGS84(fix.Position.B, fix.Position.L, fix.Position.H, rover);
    BLHToXYZ_WGS84(fix.Base.BLH.B, fix.Base.BLH.L, fix.Base.BLH.H, base);
    const double dx = rover.X - base.X, dy = rover.Y - base.Y, dz = rover.Z - base.Z;
    fix.Base.DistancetoBase = std::sqrt(dx * dx + dy * dy + dz * dz);
  }

  switch (m_nWorkType) {
    case WORK_SCREEN_POINT_STAKEOUT:
      m_ScreenPointStakeout.UpdatePosition(fix);
      m_ScreenPointStakeout.UpdateInfoText();
      break;
    case WORK_POINT_STAKEOUT:
      m_PointStakeout.UpdatePosition(fix);
      m_PointStakeout.UpdateInfoText();
      break;
    case WORK_LINE_STAKEOUT:
      m_LineStakeout.UpdatePosition(fix);
      m_LineStakeout.UpdateInfoText();
      FixRunningDistance(fix) = static_cast<float>(m_LineStakeout.GetGuidance().Mileage);
      break;
    case WORK_CURVE_STAKEOUT:
      m_CurveStakeout.UpdatePosition(fix);
      m_CurveStakeout.UpdateInfoText();
      break;
    case WORK_ROAD_STAKEOUT:
      m_RoadwayStakeout.UpdatePosition(fix);
      m_RoadwayStakeout.UpdateInfoText();
      FixRunningDistance(fix) = static_cast<float>(m_RoadwayStakeout.GetRoadTask().GetGuidance().Mileage);
      break;
    case WORK_ELECTRIC_SURVEY:
      m_ElectricLine.UpdatePosition(fix);
      m_ElectricLine.UpdateInfoText();
      FixRunningDistance(fix) = static_cast<float>(m_ElectricLine.GetGuidance().Mileage);
      break;
    case WORK_TOWER_STAKEOUT:
      m_MapFeatureStakeout.UpdatePosition(fix);
      m_MapFeatureStakeout.UpdateInfoText();
      if (m_MapFeatureStakeout.GetSelectMode() == 2)
        FixRunningDistance(fix) = static_cast<float>(m_MapFeatureStakeout.GetLineTask().GetGuidance().Mileage);
      break;
    case WORK_GEOLOGY_STAKEOUT:
      m_GeologyStakeout.UpdatePosition(fix);
      m_GeologyStakeout.UpdateInfoText();
      m_GeologyStakeout.GetStakeMode();
      break;
    case WORK_COMPUTED_LINE_STAKEOUT:
      m_ComputedLineStakeout.UpdatePosition(fix);
      m_ComputedLineStakeout.UpdateInfoText();
      FixRunningDistance(fix) = static_cast<float>(m_ComputedLineStakeout.GetGuidance().Mileage);
      break;
    default:
      break;
  }
  return 1;
}

void CMainFrame::ApplyCoordinateSystemParameter(CoordinateSystem_Parameter par) {
  m_CoordinateConvert.InitializeParameter();
  m_CoordinateConvert.SetDestinationEllipsoid(par.EllipsoidPar);
  m_CoordinateConvert.SetProjection(par.ProjectPar);
  m_CoordinateConvert.SetFourParameter(par.FourPar);
  m_CoordinateConvert.SetSevenParameter(par.SevenPar);
  m_CoordinateConvert.SetHeightFittingPar(par.HeightFittingPar);
  m_CoordinateConvert.SetVerticalBalancingPar(par.VerticalPar);
  m_CoordinateConvert.SetCorrectPar(par.CorrectPar);
  m_CoordinateConvert.SetGeoidPar(par.GeoidPar.Use, par.GeoidPar.Mode, par.GeoidPar.GeoidFile);
  // The current fix was put on the grid of the system before (or of none,
  // when a new project's fixes came in before its system): until the next
  // epoch it is shown and may be stored, so it takes the grid of this one.
  if (m_CurrentPosition.Valid) {
    if (m_CoordinateSystem.IsEncrypt() && LimitDatePassed())
      m_CurrentPosition.Grid = xyhCoord{};
    else
      ProjectFix(m_CoordinateConvert, m_CurrentPosition);
  }
  // Averages under way hold grids of the system before: they start again,
  // so that no stored point is the mean of two systems.
  ResetContinuousSmooth();
  if (m_pCollectSmooth && m_pCollectSmooth->IsCollecting()) m_pCollectSmooth->Start(1);
  const CGPSPositionData& fix = m_CurrentPosition;
  m_LogFile.WriteTimeStamp(fix.UTCDate.Year, fix.UTCDate.Month, fix.UTCDate.Day, fix.UTCTime.Hour, fix.UTCTime.Minute,
                           fix.UTCTime.Second);
  m_LogFile.WriteCoordinateSystem(par);
}

// Sensor output rate of the maker's own receivers with a tilt sensor.
BOOL CMainFrame::SetSensorFrequency(int frequency) {
  if (m_GPSConfig.GetGPSParameter().InstrumentType != kReceiverTypeOwn) return FALSE;
  CGPSCommand* command = m_GPSManage.GetGPSCommand();
  if (!command || !command->GetSerialPort() || !m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent) return FALSE;
  CString text;
  text.Format(_T("SET,SENSOR.FREQUENCY,%d"), frequency);
  return command->GetSerialPort()->WritePort(text) ? TRUE : FALSE;
}

LRESULT CMainFrame::OnExtendSourceData(WPARAM wParam, LPARAM lParam) {
  m_GPSManage.Process_RevData_ExtendSource(wParam, lParam);
  if (m_hWndExtendSource) ::SendMessage(m_hWndExtendSource, WM_EXTEND_SOURCE_DATA, wParam, lParam);
  return 0;
}

// Each datagram of the UDP service is decoded once, here; the service
// dialog reads the client's result instead of decoding the copy again.
LRESULT CMainFrame::OnUdpCorsData(WPARAM wParam, LPARAM lParam) {
  m_UDPCorsClient.Receive(reinterpret_cast<const BYTE*>(wParam), static_cast<int>(lParam));
  if (m_hWndUdpCors) ::SendMessage(m_hWndUdpCors, WM_EXTEND_SOURCE_DATA, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnLaserPortData(WPARAM wParam, LPARAM lParam) {
  if (m_hWndLaserRaw) ::SendMessage(m_hWndLaserRaw, WM_LASER_PORT_DATA, wParam, lParam);
  if (!m_LaserRanger.ParseData(reinterpret_cast<const BYTE*>(wParam), static_cast<long>(lParam))) return 0;
  if (!m_hWndLaserData) return 0;
  LaserRangerData reading = m_LaserRanger.GetMeasurement();
  LPARAM kind = 0;
  if (m_LaserRanger.HasSentence(LASER_READING_HV))
    kind = LASER_READING_HV;
  else if (m_LaserRanger.HasSentence(LASER_READING_HT))
    kind = LASER_READING_HT;
  if (kind) ::SendMessage(m_hWndLaserData, WM_LASER_RANGE_DATA, reinterpret_cast<WPARAM>(&reading), kind);
  return 0;
}

// ---------------------------------------------------------------- status texts

void CMainFrame::ResetPositionStatusText() {
  for (int i = 0; i < PositionStatusText::Count; ++i) m_StatusText[i].Empty();
  m_StatusText[PositionStatusText::Solution] = _T("无效解");
  for (int i = PositionStatusText::StoredHeightDifference; i < PositionStatusText::Count; ++i)
    m_StatusText[i] = _T("?");
}

namespace {
CString CorrectionFormatName(int differentialType) {
  static const char16_t* const kNames[] = {u"RTCM3", u"CMR", u"RTCM", u"DGPS", u"RTCA",
                                           u"NovatelX", u"RTCM3.2", u"SBAS", u"ROX", u"sCMRx"};
  if (differentialType >= 0 && differentialType < 10) return kNames[differentialType];
  return _T("UNKNOW");
}
}  // namespace

void CMainFrame::UpdatePositionStatusText() {
  const CGPSPositionData& fix = m_CurrentPosition;
  if (fix.SatellitesLocked == 0 || fix.SatellitesTracked == 0 || fix.PosType == 0) {
    ResetPositionStatusText();
    return;
  }
  using T = PositionStatusText;
  PositionStatusText& s = m_StatusText;
  s[T::Latitude] = AngleToString(fix.CorrectedPosition.B, ANGLE_FORMAT_PACKED_DMS, 4);
  s[T::Longitude] = AngleToString(fix.CorrectedPosition.L, ANGLE_FORMAT_PACKED_DMS, 4);
  s[T::EllipsoidHeight].Format(_T("%.3fm"), fix.CorrectedPosition.H);
  if (FixNetGridMissing(fix)) {
    // The program's own grid lies in another frame than the service's.
    s[T::GridNorth] = kNetGridMissingText;
    s[T::GridEast] = _T("?");
    s[T::GridHeight] = _T("?");
  } else {
    s[T::GridNorth].Format(_T("%.3fm"), fix.Grid.x);
    s[T::GridEast].Format(_T("%.3fm"), fix.Grid.y);
    s[T::GridHeight].Format(_T("%.3fm"), fix.Grid.h);
  }

  const WorkOption option = m_Project.GetWorkOption();
  if (m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent && option.CompensationType == kCompensationTilt) {
    CString tilt;
    tilt.Format(_T("%.0f"), 90.0 - m_InclineSensor.GetAngleofPoletoHorizontal(fix.Sensor.Pitch, fix.Sensor.Roll));
    s[T::Solution].Format(FixTiltStationary(fix) ? _T("%s(静,%s)") : _T("%s(动,%s)"), fix.PosState, tilt);
  } else {
    s[T::Solution].Format(_T("%s(%d/%d)"), fix.PosState, fix.SatellitesLocked, fix.SatellitesTracked);
  }

  if (fix.PosDelay == 0)
    s[T::CorrectionAge] = _T("无差分信号");
  else
    s[T::CorrectionAge].Format(_T("%d"), fix.PosDelay);
  s[T::SatellitesInView].Format(_T("%d"), fix.SatellitesTracked);
  s[T::SatellitesUsed].Format(_T("%d"), fix.SatellitesLocked);
  s[T::PDOP].Format(_T("%.2f"), fix.PDOP);
  s[T::HDOP].Format(_T("%.2f"), fix.HDOP);
  s[T::VDOP].Format(_T("%.2f"), fix.VDOP);
  s[T::LocalDate].Format(_T("%d-%02d-%02d"), fix.LocalDate.Year, fix.LocalDate.Month, fix.LocalDate.Day);
  s[T::LocalTime].Format(_T("%02d:%02d:%.2f"), fix.LocalTime.Hour, fix.LocalTime.Minute, fix.LocalTime.Second);
  s[T::UtcDate].Format(_T("%d-%02d-%02d"), fix.UTCDate.Year, fix.UTCDate.Month, fix.UTCDate.Day);
  s[T::UtcTime].Format(_T("%02d:%02d:%.2f"), fix.UTCTime.Hour, fix.UTCTime.Minute, fix.UTCTime.Second);
  s[T::HorizontalAccuracy].Format(_T("%.4f"), fix.HRMS);
  s[T::VerticalAccuracy].Format(_T("%.4f"), fix.VRMS);

  if (std::fabs(fix.Direction) < 1e-6 && std::fabs(fix.Velocity) < 1e-6) {
    s[T::Course] = _T("?");
    s[T::Speed] = _T("?");
  } else {
    s[T::Course] = AngleToString(fix.Direction, ANGLE_FORMAT_SYMBOL_DMS, 2);
    s[T::Speed].Format(_T("%.2fm/s"), fix.Velocity);
  }

  if (FixStoredRelationValid(fix)) {
    s[T::StoredHeightDifference].Format(_T("%.3fm"), FixStoredHeightDifference(fix));
    s[T::StoredHorizontalDistance].Format(_T("%.3fm"), FixStoredHorizontalDistance(fix));
    s[T::StoredSlopeDistance].Format(_T("%.3fm"), FixStoredSlopeDistance(fix));
    s[T::RunningDistance].Format(_T("%.2fm"), FixRunningDistance(fix));
  } else {
    for (int i = T::StoredHeightDifference; i <= T::RunningDistance; ++i) s[i] = _T("?");
  }

  s[T::BaseDistance] = _T("?");
  if (fix.Base.DistancetoBase > 1e-6) s[T::BaseDistance].Format(_T("%.3fm"), fix.Base.DistancetoBase);

  s[T::CorrectionFormat] = CorrectionFormatName(m_GPSConfig.GetWorkingMode().Option.DifferentialType);
}

// Command 32799: the connection dialog on the stored connection, stored
// back when it ends with IDOK.
void CMainFrame::OnCommunicationSetting() {
  Config_GPSParameter par = m_GPSConfig.GetGPSParameter();
  if (RunGPSSettingCommunicateDlg(par) == IDOK) m_GPSConfig.SetGPSParameter(par);
}

// Command 32947: the last receiver and the current one change places.
void CMainFrame::OnConnectLast() {
  if (!m_LastGPSConfig.Load()) {
    ::MessageBox(GetSafeHwnd(), _T("读取上一台GPS配置错误!"), _T("Warning"), MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_GPSManage.IsOpen()) m_GPSManage.Close(0, 0);
  const Config_GPSParameter last = m_LastGPSConfig.GetGPSParameter();
  const Config_GPSParameter current = m_GPSConfig.GetGPSParameter();
  m_GPSManage.SetGPSPar(last);
  if (!m_GPSManage.Open()) {
    ::MessageBox(GetSafeHwnd(), _T("打开串口失败，请检查！"), _T("Warning"), MB_OK | MB_ICONWARNING);
    return;
  }
  m_GPSConfig.SetGPSParameter(last);
  m_LastGPSConfig.SetGPSParameter(current);
  if (m_GPSManage.GetGPSCommand() && last.InstrumentType == 0)
    ReadReceiverConfiguration(m_GPSManage, this);
  m_GPSManage.Cmd_SetMessagepar(nullptr, 0);
}

// ---------------------------------------------------------------- receiver commands

namespace {
constexpr int kReceiverTypeNovatel = 2;
constexpr int kReceiverTypeNovatelOther = 3;
constexpr int kSourceNtrip = 1;
constexpr int kSourceUdp = 2;
constexpr int kSourceSerial = 3;
// A cut-off the receiver cannot track under: it drops every satellite.
constexpr int kRepositionCutoff = 89;
constexpr DWORD kRepositionPauseMs = 1000;

// Starts the receiver command sequence queued under the progress dialog
// with its title and stops it unless the dialog ends with IDOK.
INT_PTR RunReceiverSequence(CMainFrame& frame, LPCTSTR title, BOOL closeWhenDone) {
  CGPSManage& manage = frame.m_GPSManage;
  CProgressDlg progress(&frame);
  progress.m_bCloseWhenDone = closeWhenDone;
  // The dialog registers itself again once its window exists.
  manage.Cmd_SetMessagepar(progress.GetSafeHwnd(), WM_COMMAND_PROGRESS);
  manage.Cmd_Start(CString(title));
  const INT_PTR result = progress.DoModal();
  if (result != IDOK) manage.Cmd_Stop();
  manage.Cmd_SetMessagepar(nullptr, 0);
  return result;
}

// The tilt sensor reports five times a second while a calibration runs.
void RunSensorCalibration(CMainFrame& frame, INT_PTR (*calibration)()) {
  frame.SetSensorFrequency(5);
  calibration();
  frame.SetSensorFrequency(1);
}

CGPSCommand_Norvo* OwnCommand(CGPSManage& manage, const Config_GPSParameter& par) {
  if (par.InstrumentType != kReceiverTypeOwn) return nullptr;
  return dynamic_cast<CGPSCommand_Norvo*>(manage.GetGPSCommand());
}
}  // namespace

// Command 32924: the receiver starts its solution again. A hardware key can
// reach it whatever the menu shows, so the type is checked here too.
void CMainFrame::OnReposition() {
  const int type = m_GPSConfig.GetGPSParameter().InstrumentType;
  if (type != kReceiverTypeOwn && type != kReceiverTypeNovatel && type != kReceiverTypeNovatelOther) return;
  if (::MessageBox(GetSafeHwnd(), _T("使用该功能会导致接收机重新定位，是否继续?"), _T("Warning"),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  CGPSCommand* command = m_GPSManage.GetGPSCommand();
  if (!command) return;
  if (type == kReceiverTypeOwn) {
    command->Send(CString(_T("SET,GPS.RTKRESET\r\n")));
    return;
  }
  command->SetCutoffAngle(kRepositionCutoff);
  Sleep(kRepositionPauseMs);
  m_GPSManage.SetMaskAngle();
}

// Command 32782: the correction source the controller runs, or the
// receiver's own link status. The source dialogs have no visible OK: what
// the surveyor set there is stored whichever way the dialog was closed.
void CMainFrame::OnDataLinkState() {
  Config_WorkingMode mode = m_GPSConfig.GetWorkingMode();
  GPS_Difference_ExtendSource& source = mode.DataLink.ExtendSource;
  if (m_GPSConfig.GetGPSParameter().InstrumentType != kReceiverTypeOwn) {
    switch (source.Type) {
      case kSourceNtrip:
        RunDataLinkNtripDlg(source.NtripPar);
        break;
      case kSourceUdp:
        RunDataLinkUDPDlg(source.UDPPar);
        break;
      case kSourceSerial:
        RunDataLinkSerialPortDlg(source.CommunicatePar);
        break;
      default:
        return;
    }
  } else if (mode.DataLink.Type == kDataLinkController) {
    RunDataLinkNtripDlg(source.NtripPar);
  } else {
    RunDataLinkStatusDlg();
    return;
  }
  m_GPSConfig.SetWorkingMode(mode);
}

// Command 32800: the maker's receiver gets its data link sent; any other
// takes its corrections from the controller's NTRIP client.
void CMainFrame::OnDataLinkSetting() {
  Config_WorkingMode mode = m_GPSConfig.GetWorkingMode();
  if (CGPSCommand_Norvo* own = OwnCommand(m_GPSManage, m_GPSConfig.GetGPSParameter())) {
    Config_DataLink link = mode.DataLink;
    const int role = mode.Mode == kWorkingModeBase || mode.Mode == kWorkingModeRover ? mode.Mode : 0;
    if (RunDataLink2Dlg(link, 1, role) != IDOK) return;
    mode.DataLink = link;
    m_GPSConfig.SetWorkingMode(mode);
    own->Cmd_Set_DataLink(link, 1);
    RunReceiverSequence(*this, _T("设置数据链"), TRUE);
    return;
  }
  mode.DataLink.ExtendSource.Type = kSourceNtrip;
  RunDataLinkNtripDlg(mode.DataLink.ExtendSource.NtripPar);  // kept however it closed, as above
  m_GPSConfig.SetWorkingMode(mode);
  m_GPSManage.SetWorkingMode(mode);
}

// Command 32989: the internal radio's default channel of the maker's receiver.
void CMainFrame::OnRadioDefaults() {
  CGPSCommand_Norvo* own = OwnCommand(m_GPSManage, m_GPSConfig.GetGPSParameter());
  if (!own) return;
  Config_WorkingMode mode = m_GPSConfig.GetWorkingMode();
  Config_DataLink_UHF uhf = mode.DataLink.UHF;
  if (RunDataLinkUHFDefaultSetDlg(uhf) != IDOK) return;
  mode.DataLink.UHF = uhf;
  m_GPSConfig.SetWorkingMode(mode);
  own->Cmd_Set_DataLink_UHF_Default(uhf, 1);
  RunReceiverSequence(*this, _T("设置电台默认频率"), TRUE);
}

// Command 32842: the working-mode screen of the receiver in use.
void CMainFrame::OnWorkMode() {
  const Config_GPSParameter par = m_GPSConfig.GetGPSParameter();
  if (par.InstrumentType != kReceiverTypeOwn) {
    CEEPROMControl eeprom;
    CString board;
    eeprom.GPSID_Read(board);
    const CString head = board.Left(3);
    if (head == _T("184") || head == _T("188")) {
      RunHandDeviceModeDlg();
      return;
    }
    Config_WorkingMode mode = m_GPSConfig.GetWorkingMode();
    Config_WorkingMode_Option option = mode.Option;
    Config_SBAS sbas = mode.SBAS;
    if (RunDeviceModeOption2Dlg(option, sbas) != IDOK) return;
    mode.Option = option;
    mode.SBAS = sbas;
    m_GPSConfig.SetWorkingMode(mode);
    if (CGPSCommand* command = m_GPSManage.GetGPSCommand()) {
      command->SetCutoffAngle(option.ElevationMask);
      command->SetDifferentialMode(option.DifferentialType, par.DifferentialSerialPort.Baud, _ttoi(sbas.Sat1Prn),
                                   _ttoi(sbas.Sat2Prn));
    }
    return;
  }
  RunDeviceModeDlg();
  // A rover on corrections relayed by the controller needs the source
  // running with the current position; every other mode needs it stopped.
  const Config_WorkingMode stored = m_GPSConfig.GetWorkingMode();
  CGPSExtendSource* source = m_GPSManage.GetGPSExtendSource();
  if (!source) return;
  if (stored.Mode == kWorkingModeRover && stored.DataLink.Type == kDataLinkController) {
    source->SetGGA(m_GPSManage.CompagesGGA(m_CurrentPosition));
    if (!source->IsStart()) source->Start(0);
  } else if (source->IsStart()) {
    source->Stop();
  }
}

void CMainFrame::OnSensorHorizontal() {
  RunSensorCalibration(*this, +[]() -> INT_PTR { return RunDeviceBlisterDlg(); });
}

void CMainFrame::OnSensorAzimuth() { RunSensorCalibration(*this, &RunDeviceCalibrateDlg); }

// The declination is kept by the receiver: its configuration is read back.
void CMainFrame::OnSensorDeclination() {
  RunSensorCalibration(*this, &RunDeviceMagneticDeclinationDlg);
  CGPSCommand_Norvo* own = dynamic_cast<CGPSCommand_Norvo*>(m_GPSManage.GetGPSCommand());
  if (!own) return;
  own->Cmd_Read(1);
  RunReceiverSequence(*this, _T("读取配置"), FALSE);
}

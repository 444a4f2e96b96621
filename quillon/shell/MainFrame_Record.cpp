// Point recording from the live fix: the kinds stored by the record commands
// and hardware keys, the further points of a continuous run and the averaged
// vertices of the feature being collected.
//
// All rows of one point go into the data file inside one transaction: a
// failed insert leaves nothing of the point behind, and nothing of it is
// copied to the receiver, the call-back server or the view.
#include <cmath>
#include <memory>
#include <vector>

#include "common/AngleText.h"
#include "common/GeometryHelpers.h"
#include "common/MapPointItem.h"
#include "common/SoundPlayer.h"
#include "common/TextHelpers.h"
#include "common/VoicePrompt.h"
#include "coordsys/BaseChangeCorrect.h"
#include "gis/Entity.h"
#include "gis/Entity_PositionReadout.h"
#include "project/PointData.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "receiver/AntennaHeights.h"
#include "receiver/GPSConfig.h"
#include "record/AntennaReduction.h"
#include "record/PositionSmooth.h"
#include "record/RecordConfig.h"
#include "satwire/GPSCommand.h"
#include "satwire/SocketClient.h"
#include "shell/DialogPorts.h"
#include "shell/FixFields.h"
#include "shell/InfoBarContinueSaveDlg.h"
#include "shell/InfoBarEntitySaveDlg.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {

constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;
// A pole leaning further than this cannot be corrected reliably; one nearly
// upright has no usable tilt direction.
constexpr double kMaxPoleTilt = 30.0;
constexpr double kMinPoleTilt = 0.0001;

// Sets the hot-key flag back however the store ends.
class HotkeyGuard {
 public:
  explicit HotkeyGuard(CMainFrame& frame) : frame_(frame) { frame_.m_bHotkeyEnable = FALSE; }
  ~HotkeyGuard() { frame_.m_bHotkeyEnable = TRUE; }
  HotkeyGuard(const HotkeyGuard&) = delete;
  HotkeyGuard& operator=(const HotkeyGuard&) = delete;

 private:
  CMainFrame& frame_;
};

// Marks the point's transaction as open, so that the per-fix recording does
// not begin a second one while a store dialog pumps messages.
class StoreFlag {
 public:
  explicit StoreFlag(BOOL& flag) : flag_(flag) { flag_ = TRUE; }
  ~StoreFlag() { flag_ = FALSE; }
  StoreFlag(const StoreFlag&) = delete;
  StoreFlag& operator=(const StoreFlag&) = delete;

 private:
  BOOL& flag_;
};

StoreCondition ConditionOfKind(const CRecordConfig& config, int kind) {
  switch (kind) {
    case 1: return config.GetStoreCondition_Control();
    case 2: return config.GetStoreCondition_Quick();
    case 3: return config.GetStoreCondition_Continum();
    default: return config.GetStoreCondition_LandForm();
  }
}

CString Mileage(double value) {
  CString text;
  text.Format(_T("%.4f"), value);
  return text;
}

BOOL BarVisible(CWnd& bar) { return bar.GetSafeHwnd() && bar.IsWindowVisible() ? TRUE : FALSE; }

// While a parameter set of the network conversion is in use, a fix without
// the service's answer holds the program's own grid, another frame: its row
// would claim a conversion that its coordinates did not get.
bool NetGridOwed(const CMainFrame& frame, const CGPSPositionData& fix) {
  return frame.m_bUdpCoordinateService && FixNetGrid(fix) != kNetGridService;
}
constexpr const char16_t* kNetGridRefusal = u"网络转换无应答，不能保存数据！";

StakeoutResult FromPointGuidance(const Stakeout_PointGuidance& g) {
  StakeoutResult r;
  r.Target = g.Target.NAME;
  r.Dx = g.dN;
  r.Dy = g.dE;
  r.Dh = g.dH;
  r.Distance = g.Distance;
  return r;
}

// A line row's distance is the signed offset, negative left of the line's
// direction: the side is what the lists and cross-sections read from it.
StakeoutResult FromLineGuidance(const Stakeout_LineGuidance& g) {
  StakeoutResult r;
  r.Target = g.Target.Name;
  r.Dx = g.DeltaN;
  r.Dy = g.DeltaE;
  r.Dh = g.DeltaH;
  r.Mileage = g.Mileage;
  r.Distance = g.Offset;
  return r;
}

StakeoutResult FromCurveGuidance(const Stakeout_CurveGuidance& g) {
  StakeoutResult r;
  r.Target = g.TargetName;
  r.Dx = g.DeltaN;
  r.Dy = g.DeltaE;
  r.Dh = g.DeltaH;
  r.Distance = g.Distance;
  return r;
}

// A road row names the road; its distance is the offset from the centre line.
StakeoutResult FromRoadGuidance(CMainFrame& frame, const Stakeout_RoadGuidance& g) {
  StakeoutResult r;
  r.Target = frame.m_RoadwayStakeout.GetRoadTask().GetRoadEntry().Name;
  r.Dx = g.DeltaN;
  r.Dy = g.DeltaE;
  r.Dh = g.DeltaH;
  r.Mileage = g.Mileage;
  r.Distance = g.Offset;
  return r;
}

// The target name and code of a point task, when it has one.
void PointTarget(const CStakeoutTask_Point& task, CString& name, CString& code) {
  const Stakeout_PointGuidance g = task.GetGuidance();
  if (!g.HasTarget) return;
  name = g.Target.NAME;
  code = g.Target.CODE;
}

// Sub result of the road's embedded point or line part, or of its
// construction cross-section, for the stored fix; the calculated points of
// the cross-section's ends are added to extra.
void RoadSubResult(CMainFrame& frame, const CGPSPositionData& fix, StakeoutData& row, const CString& code,
                   std::vector<PointData>& extra) {
  CStakeoutTask_Roadway& roadway = frame.m_RoadwayStakeout;
  const int subMode = roadway.GetSubMode();
  row.Sub.WorkMode = subMode;
  const double stakeMileage = roadway.GetRoadwaySetting().StakeoutMileage;
  if (subMode == 2) {
    const Stakeout_PointGuidance g = roadway.PointGuidanceFor(fix);
    if (g.Valid) row.Sub = FromPointGuidance(g);
    row.Sub.WorkMode = subMode;
    row.Sub.Mileage = stakeMileage;
  } else if (subMode == 3) {
    const Stakeout_LineGuidance g = roadway.LineGuidanceFor(fix);
    if (g.Valid) row.Sub = FromLineGuidance(g);
    row.Sub.WorkMode = subMode;
    row.Sub.Mileage = stakeMileage;
  } else if (subMode == 4) {
    // The section is the one placed at the stored fix's own peg, which its
    // Sub_Mileage names and the cross-section export groups it by. A fix
    // the road cannot place, or a peg where no section can be placed,
    // stores none: the section the task holds is another fix's.
    const Stakeout_RoadGuidance road = roadway.RoadGuidanceFor(fix);
    LineLibraryItem line{CString(), 0.0, {}, {}, -1, CString(), CString()};
    const BOOL hasLine = road.Valid && roadway.CrossSectionAt(road, line);
    if (hasLine) row.Sub.Target = line.Name;
    row.Sub.Mileage = road.Mileage;
    if (!hasLine) return;
    const xyhCoord ends[2] = {line.Start, line.End};
    const char16_t* suffix[2] = {u"%.2f_Left", u"%.2f_Right"};
    for (int i = 0; i < 2; ++i) {
      PointData p;
      p.NAME.Format(suffix[i], row.Sub.Mileage);
      p.CODE = code;
      p.PointType = POINTTYPE_CALCULATE;
      p.CoordinateType = 0;
      p.GPSID = row.GPSID;
      p.North = ends[i].x;
      p.East = ends[i].y;
      p.Height = ends[i].h;
      BLHCoord blh{};
      frame.m_CoordinateConvert.xyhToBLH(ends[i], blh);
      p.Latitude = blh.B;
      p.Longitude = blh.L;
      p.Altitude = blh.H;
      extra.push_back(p);
    }
  }
}

// The mileage written as a staked point's code: the guidance's for the fix,
// else the fix's running distance.
CString MileageCode(const Stakeout_LineGuidance& g, const CGPSPositionData& fix) {
  return Mileage(g.Valid ? g.Mileage : FixRunningDistance(fix));
}

// The name and code proposed in the recording dialog by work type, over the
// preset from the newest survey point; mileages are those of the given fix.
void PresetByWorkType(CMainFrame& frame, const CGPSPositionData& fix, CString& name, CString& code) {
  switch (frame.m_nWorkType) {
    case WORK_SCREEN_POINT_STAKEOUT:
    case WORK_POINT_STAKEOUT: {
      const CStakeoutTask_Point& task =
          frame.m_nWorkType == WORK_POINT_STAKEOUT ? frame.m_PointStakeout : frame.m_ScreenPointStakeout;
      const Stakeout_PointGuidance g = task.GetGuidance();
      if (g.HasTarget) name = g.Target.NAME;
      break;
    }
    case WORK_LINE_STAKEOUT:
    case WORK_COMPUTED_LINE_STAKEOUT: {
      const CStakeoutTask_Line& task =
          frame.m_nWorkType == WORK_LINE_STAKEOUT ? frame.m_LineStakeout : frame.m_ComputedLineStakeout;
      const Stakeout_LineGuidance g = task.GuidanceFor(fix);
      if (g.HasTarget) code = MileageCode(g, fix);
      break;
    }
    case WORK_CURVE_STAKEOUT: {
      const Stakeout_CurveGuidance g = frame.m_CurveStakeout.GetGuidance();
      if (g.HasTarget) {
        name = g.TargetName;
        code = g.TargetCode;
      }
      break;
    }
    case WORK_ROAD_STAKEOUT: {
      // Not the live guidance: the road's is refreshed every second fix.
      const Stakeout_RoadGuidance g = frame.m_RoadwayStakeout.RoadGuidanceFor(fix);
      if (g.Valid) code = Mileage(g.Mileage);
      break;
    }
    case WORK_TOWER_STAKEOUT: {
      CStakeoutTask_Tower& task = frame.m_MapFeatureStakeout;
      if (task.GetSelectMode() == 1) {
        PointTarget(task.GetPointTask(), name, code);
      } else if (task.GetSelectMode() == 2) {
        const Stakeout_LineGuidance g = task.GetLineTask().GuidanceFor(fix);
        if (g.HasTarget) code = Mileage(g.Mileage);
      }
      break;
    }
    default:
      break;
  }
}

// The Stakeout row of a point stored with the recording dialog: the task's
// guidance for the stored fix, which fixes that came in while the dialogs
// were open have moved the live guidance away from.
void RecordStakeoutRow(CMainFrame& frame, const CGPSPositionData& fix, StakeoutData& row, const CString& code,
                       std::vector<PointData>& extra) {
  row.Main.WorkMode = frame.m_nWorkType;
  const int workMode = row.Main.WorkMode;
  switch (frame.m_nWorkType) {
    case WORK_SCREEN_POINT_STAKEOUT:
    case WORK_POINT_STAKEOUT: {
      const CStakeoutTask_Point& task =
          frame.m_nWorkType == WORK_POINT_STAKEOUT ? frame.m_PointStakeout : frame.m_ScreenPointStakeout;
      const Stakeout_PointGuidance g = task.GuidanceFor(fix);
      if (g.Valid) row.Main = FromPointGuidance(g);
      break;
    }
    case WORK_LINE_STAKEOUT: {
      const Stakeout_LineGuidance g = frame.m_LineStakeout.GuidanceFor(fix);
      if (g.Valid) row.Main = FromLineGuidance(g);
      if (frame.m_nWorkKind == 1) {
        const Stakeout_LineGuidance a = frame.m_LineStakeout.AuxiliaryGuidanceFor(fix);
        row.Sub.WorkMode = 1;
        if (g.Valid && a.Valid) {
          row.Sub.Mileage = a.Mileage;
          // The cross-section line's guidance has its distance as Offset.
          row.Sub.Distance = a.Offset;
        }
      }
      break;
    }
    case WORK_COMPUTED_LINE_STAKEOUT: {
      const Stakeout_LineGuidance g = frame.m_ComputedLineStakeout.GuidanceFor(fix);
      if (g.Valid) row.Main = FromLineGuidance(g);
      break;
    }
    case WORK_CURVE_STAKEOUT: {
      const Stakeout_CurveGuidance g = frame.m_CurveStakeout.GuidanceFor(fix);
      if (g.Valid) row.Main = FromCurveGuidance(g);
      break;
    }
    case WORK_ROAD_STAKEOUT: {
      const Stakeout_RoadGuidance g = frame.m_RoadwayStakeout.RoadGuidanceFor(fix);
      if (g.Valid) row.Main = FromRoadGuidance(frame, g);
      RoadSubResult(frame, fix, row, code, extra);
      break;
    }
    case WORK_TOWER_STAKEOUT: {
      CStakeoutTask_Tower& task = frame.m_MapFeatureStakeout;
      const int select = task.GetSelectMode();
      if (select == 1) {
        const Stakeout_PointGuidance g = task.GetPointTask().GuidanceFor(fix);
        if (g.Valid) row.Main = FromPointGuidance(g);
      } else if (select == 2) {
        const Stakeout_LineGuidance g = task.GetLineTask().GuidanceFor(fix);
        if (g.Valid) row.Main = FromLineGuidance(g);
      }
      row.Sub.WorkMode = select;
      break;
    }
    case WORK_GEOLOGY_STAKEOUT: {
      CStakeoutTask_Geology& task = frame.m_GeologyStakeout;
      if (task.GetStakeMode() != 1) break;
      // The peg part follows only a fix that the line part takes.
      const Stakeout_LineGuidance line = task.GetLineTask().GuidanceFor(fix);
      if (line.Valid) row.Main.Mileage = line.Mileage;
      const Stakeout_PointGuidance g = task.GetPointTask().GuidanceFor(fix);
      if (line.Valid && g.Valid) row.Sub = FromPointGuidance(g);
      row.Sub.WorkMode = 1;
      break;
    }
    default:
      break;
  }
  row.Main.WorkMode = workMode;
}

// Name, code and Stakeout row of a continuous point by work type, for the
// averaged fix it stores.
void AutoStakeoutRow(CMainFrame& frame, const CGPSPositionData& fix, PointData& point, StakeoutData& row) {
  row.Main.WorkMode = frame.m_nWorkType;
  const int workMode = row.Main.WorkMode;
  const auto pointTask = [&](const CStakeoutTask_Point& task) {
    const Stakeout_PointGuidance g = task.GuidanceFor(fix);
    point.NAME.Empty();
    point.CODE.Empty();
    PointTarget(task, point.NAME, point.CODE);
    if (g.Valid) row.Main = FromPointGuidance(g);
  };
  const auto lineTask = [&](const CStakeoutTask_Line& task) {
    const Stakeout_LineGuidance g = task.GuidanceFor(fix);
    point.CODE = MileageCode(g, fix);
    if (g.Valid) row.Main = FromLineGuidance(g);
  };
  switch (frame.m_nWorkType) {
    case WORK_SCREEN_POINT_STAKEOUT: pointTask(frame.m_ScreenPointStakeout); break;
    case WORK_POINT_STAKEOUT: pointTask(frame.m_PointStakeout); break;
    case WORK_LINE_STAKEOUT: lineTask(frame.m_LineStakeout); break;
    case WORK_ELECTRIC_SURVEY: lineTask(frame.m_ElectricLine); break;
    case WORK_COMPUTED_LINE_STAKEOUT: lineTask(frame.m_ComputedLineStakeout); break;
    case WORK_CURVE_STAKEOUT: {
      const Stakeout_CurveGuidance g = frame.m_CurveStakeout.GuidanceFor(fix);
      point.NAME.Empty();
      point.CODE.Empty();
      if (g.HasTarget) {
        point.NAME = g.TargetName;
        point.CODE = g.TargetCode;
      }
      if (g.Valid) row.Main = FromCurveGuidance(g);
      break;
    }
    case WORK_ROAD_STAKEOUT: {
      const Stakeout_RoadGuidance g = frame.m_RoadwayStakeout.RoadGuidanceFor(fix);
      point.CODE = Mileage(g.Valid ? g.Mileage : FixRunningDistance(fix));
      if (g.Valid) row.Main = FromRoadGuidance(frame, g);
      // No calculated cross-section points for a continuous point.
      const int subMode = frame.m_RoadwayStakeout.GetSubMode();
      if (subMode == 2 || subMode == 3) {
        std::vector<PointData> none;
        RoadSubResult(frame, fix, row, point.CODE, none);
      } else {
        row.Sub.WorkMode = subMode;
      }
      break;
    }
    case WORK_TOWER_STAKEOUT: {
      CStakeoutTask_Tower& task = frame.m_MapFeatureStakeout;
      if (task.GetSelectMode() == 1) pointTask(task.GetPointTask());
      if (task.GetSelectMode() == 2) lineTask(task.GetLineTask());
      break;
    }
    default:
      break;
  }
  row.Main.WorkMode = workMode;
}

// Seconds from one UTC time of day to a later one, across midnight.
double SecondsBetween(const TimeData& earlier, const TimeData& later) {
  double t = ((later.Hour - earlier.Hour) * 60.0 + (later.Minute - earlier.Minute)) * 60.0 +
             (later.Second - earlier.Second);
  if (t < 0.0) t += 86400.0;
  return t;
}

PositionCovariance CovarianceOf(const CGPSPositionData& fix) {
  PositionCovariance c;
  const CovarianceBlock& b = fix.Covariance;
  c.Valid = b.Valid;
  c.Covxx = b.Covxx;
  c.Covxy = b.Covxy;
  c.Covxz = b.Covxz;
  c.Covyx = b.Covyx;
  c.Covyy = b.Covyy;
  c.Covyz = b.Covyz;
  c.Covzx = b.Covzx;
  c.Covzy = b.Covzy;
  c.Covzz = b.Covzz;
  return c;
}

}  // namespace

// ---- Rows and copies shared by the recorders

void CMainFrame::FillRecordRows(const CGPSPositionData& fix, int recordMode, const Config_Antenna& antenna,
                                PointData& point, GPSCoordinateData& gps, StakeoutData& stakeout) {
  const CString gpsId = CPointManage::GPSRowID(fix.UTCDate, fix.UTCTime);
  point.Latitude = fix.CorrectedPosition.B;
  point.Longitude = fix.CorrectedPosition.L;
  point.Altitude = fix.CorrectedPosition.H;
  point.North = fix.Grid.x;
  point.East = fix.Grid.y;
  point.Height = fix.Grid.h;
  point.PointType = POINTTYPE_SURVEY;
  point.DeleteSign = 0;
  point.GPSID = gpsId;
  point.NetConvertType = m_bUdpCoordinateService && FixNetGrid(fix) == kNetGridService ? 1 : -1;

  gps.ID = gpsId;
  gps.Sub_Index = 1;
  gps.Sub_Total = 1;
  gps.RecordMode = recordMode;
  gps.Antenna = antenna;
  gps.Position = fix;
  gps.InstrumentID = m_GPSManage.m_ReplyParser.deviceInfo.serial;
  const BaseChangeCorrectParameter par = m_BaseChangeCorrect.GetCorrectPar();
  gps.BaseChangeCorrect_Latitude = par.DLatitude;
  gps.BaseChangeCorrect_Longitude = par.DLongitude;
  gps.BaseChangeCorrect_Altitude = par.DAltitude;
  gps.BaseChangeCorrect_CorrectX = par.Dx;
  gps.BaseChangeCorrect_CorrectY = par.Dy;
  gps.BaseChangeCorrect_CorrectH = par.Dh;

  stakeout.GPSID = gpsId;
}

BOOL CMainFrame::InsertRecordRows(const CGPSPositionData& stored, PointData& point, GPSCoordinateData& gps,
                                  StakeoutData& stakeout, CStringArray& statements) {
  statements.RemoveAll();
  CString pointSql, gpsSql, stakeoutSql, covarianceSql;
  // The matrix of the epoch the GPS ID names (an average keeps its last
  // epoch's), not the live fix's: a dialog held open for a few seconds has
  // let later epochs in, or lost the position meanwhile.
  const PositionCovariance covariance = CovarianceOf(stored);
  if (covariance.Valid && !m_PointManage.AddCovariance(point.GPSID, covariance, covarianceSql)) return FALSE;
  if (!m_PointManage.InsertPoint(point, pointSql)) return FALSE;
  if (!m_PointManage.AddGPSCoordinate(gps, gpsSql)) return FALSE;
  if (!m_PointManage.AddStakeout(stakeout, stakeoutSql)) return FALSE;
  statements.Add(pointSql);
  statements.Add(gpsSql);
  statements.Add(stakeoutSql);
  statements.Add(covarianceSql);
  return TRUE;
}

void CMainFrame::SendRecordCopies(const PointData& point, const CGPSPositionData& fix,
                                  const CStringArray& statements) {
  const CString dataFile = m_Project.GetDataOption().DataFileName;
  CGPSCommand* command = m_GPSManage.GetGPSCommand();
  IReceiverPort* port = command ? command->GetSerialPort() : nullptr;
  if (port && !dataFile.IsEmpty()) {
    const CString file = EncodeNonAscii(dataFile, FALSE);
    for (INT_PTR i = 0; i < statements.GetSize(); ++i) {
      if (statements[i].IsEmpty()) continue;
      CString line;
      line.Format(_T("SET,DEVICE.WRITETXT,%s.RTK|\"%s\""), file.GetString(),
                  EncodeNonAscii(statements[i], TRUE).GetString());
      port->WritePort(line);
    }
  }
  if (m_SocketClientGGA.IsConnected() && m_GPSConfig.GetCallbackPar().bDataCallback) {
    CString line;
    line.Format(_T("###,%s,%s,%s,%s,%.4f,%.4f,%.4f,%.4f,%s,%d,%.3f,%.3f,%.3f,%04d-%02d-%02d %02d:%02d:%02d,\r\n"),
                point.NAME.GetString(), point.CODE.GetString(), AngleToString(point.Latitude, 2, 6).GetString(),
                AngleToString(point.Longitude, 2, 6).GetString(), point.Altitude, point.North, point.East,
                point.Height, fix.PosState.GetString(), fix.SatellitesLocked, fix.PDOP, fix.HRMS, fix.VRMS,
                fix.LocalDate.Year, fix.LocalDate.Month, fix.LocalDate.Day, fix.LocalTime.Hour, fix.LocalTime.Minute,
                static_cast<int>(fix.LocalTime.Second));
    const std::string bytes = line.ToAnsi();
    m_SocketClientGGA.SendData(bytes.data(), static_cast<int>(bytes.size()));
  }
}

void CMainFrame::NotifyStoredPoint(const PointData& point) {
  MapPointItem item;
  item.ID = point.ID;
  item.Name = point.NAME;
  item.Code = point.CODE;
  item.x = point.North;
  item.y = point.East;
  item.h = point.Height;
  if (m_hWndView) ::SendMessage(m_hWndView, WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&item), VIEW_ADD_POINT);
  if (BarVisible(m_wndContinueSaveBar))
    ::SendMessage(m_wndContinueSaveBar.GetSafeHwnd(), WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&item),
                  VIEW_ADD_POINT);
}

// ---- A point stored by command or hardware key

BOOL CMainFrame::RecordPoint(int kind) {
  const HWND owner = GetSafeHwnd();
  const auto refuse = [owner](const char16_t* text) {
    ::MessageBox(owner, text, _T("Warning"), kWarning);
    return FALSE;
  };
  if (!m_GPSManage.IsOpen()) return refuse(u"GPS没有打开，不能采集数据！");
  if (!m_Project.IsOpen()) return refuse(u"工程没有打开，不能保存数据！");
  if (!m_PointManage.IsOpen()) return refuse(u"数据文件没有打开，不能保存数据！");
  if (!FixHasPosition(m_CurrentPosition)) return refuse(u"当前点无效，不能保存数据！");
  if (NetGridOwed(*this, m_CurrentPosition)) return refuse(kNetGridRefusal);
  const BOOL tiltSensor = m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent ? TRUE : FALSE;
  const int compensation = m_Project.GetWorkOption().CompensationType;
  if (tiltSensor && compensation == 2 && (!FixTiltValid(m_CurrentPosition) || !m_bMagneticCalibrated))
    return refuse(u"没有校准或者校正误差过大，不能保存倾斜测量的数据！");
  if (m_nWorkType == WORK_ELECTRIC_SURVEY) {
    LineLibraryItem line{CString(), 0.0, {}, {}, -1, CString(), CString()};
    if (!m_ElectricLine.GetTarget(line)) return refuse(u"请先选择电力线！");
  }

  if (!m_bAntennaSaved) {
    m_bAntennaSaved =
        m_PointManage.SetAntenna(m_GPSManage.m_ReplyParser.deviceInfo.serial, ReceiverAntennaModel(&m_GPSManage));
  }

  HotkeyGuard hotkeys(*this);

  if (kind == 3 && m_nContinuousState != 0) {
    if (::MessageBox(owner, _T("正在自动记录连续点，是否停止？"), _T("Prompt"), MB_OKCANCEL | MB_ICONQUESTION) !=
        IDOK)
      return FALSE;
    if (BarVisible(m_wndContinueSaveBar)) ShowControlBar(&m_wndContinueSaveBar, FALSE, FALSE);
    m_nContinuousState = 0;
    ResetContinuousSmooth();
  }

  const StoreCondition condition = ConditionOfKind(m_RecordConfig, kind);
  {
    CPositionSmooth check;
    check.SetStoreCondition(condition);
    check.SetPointKind(kind);
    CString reason;
    if (!check.CheckLimit(m_CurrentPosition, reason)) {
      CString text;
      text.Format(_T("该点超过限制条件[%s]，是否存储？"), reason.GetString());
      if (::MessageBox(owner, text, _T("Warning"), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return FALSE;
    }
  }

  CVoicePrompt().Play(1, SND_ASYNC);

  if (kind == 1 && tiltSensor && (compensation == 1 || compensation == 2))
    return refuse(u"控制点测量不允许使用倾斜测量！");

  RecordPositionRequest request;
  if (tiltSensor && compensation == 2) {
    const CGPSPositionData& fix = m_CurrentPosition;
    if (!FixTiltStationary(fix)) return refuse(u"非静止状态，请保持静止，然后记录！");
    if (fix.Sensor.IsMagneticInterference) return refuse(u"有磁场干扰，不能进行倾斜改正！");
    if (!FixTiltValid(fix)) return refuse(u"倾斜改正计算错误，不能存储！");
    const double tilt = std::fabs(90.0 - m_InclineSensor.GetAngleofPoletoHorizontal(fix.Sensor.Pitch, fix.Sensor.Roll));
    if (tilt > kMaxPoleTilt) return refuse(u"请将对中杆倾斜角度调整到30度以内存储！");
    if (tilt < kMinPoleTilt) return refuse(u"倾斜角太小，倾斜改正计算错误，不能存储！");
    request.Fix = fix;
  } else if (tiltSensor && compensation == 1) {
    SetSensorFrequency(5);
    CGPSPositionData levelled;
    if (RunDeviceBlisterDlg(TRUE, &levelled) == IDOK) request.Fix = levelled;
    SetSensorFrequency(1);
    m_bHotkeyEnable = FALSE;
  } else {
    request.Fix = m_CurrentPosition;
  }

  request.Antenna = m_GPSConfig.GetAntenna();
  request.Condition = condition;
  request.PointKind = kind;
  PointData last;
  if (m_PointManage.GetLastPoint(last, POINTTYPE_SURVEY) && last.ID > 0) {
    request.Name = NextPointName(last.NAME, m_RecordConfig.GetPointNameAddStep());
    request.Code = last.CODE;
  }
  PresetByWorkType(*this, request.Fix, request.Name, request.Code);
  if (m_nWorkType == WORK_ELECTRIC_SURVEY) request.HideNameCode = TRUE;

  if (kind == 2) {
    // A quick point takes the fix of the moment: no epochs are averaged
    // whatever the quick condition's smoothing number says. The questions
    // above let fixes in, and the receiver may have lost its position since
    // the command was given.
    if (!FixHasPosition(m_CurrentPosition)) return refuse(u"当前点无效，不能保存数据！");
    if (NetGridOwed(*this, m_CurrentPosition)) return refuse(kNetGridRefusal);
    // No dialog asks for a name here, and a point without one cannot be
    // found again: the first point of a data file takes the name the naming
    // rule gives when there is no name before it.
    if (request.Name.IsEmpty()) request.Name = NextPointName(CString(), m_RecordConfig.GetPointNameAddStep());
    request.Average = m_CurrentPosition;
    request.Epochs.RemoveAll();
    request.Epochs.Add(m_CurrentPosition);
  } else {
    const INT_PTR result = RunRecordPositionDlg(request);
    m_bHotkeyEnable = FALSE;
    if (result != IDOK) return FALSE;
  }
  // The fix was reduced by the antenna height of its moment, which a store
  // just before may have changed since; the rows record the antenna of this
  // store and hold heights reduced by it.
  ReduceToAntennaHeight(*this, request.Average, request.Antenna.AntennaHeight);
  for (INT_PTR i = 0; i < request.Epochs.GetSize(); ++i)
    ReduceToAntennaHeight(*this, request.Epochs[i], request.Antenna.AntennaHeight);
  const CGPSPositionData stored = request.Average;
  // The dialog averages only epochs with the service's grid: an average of
  // none has none either.
  if (NetGridOwed(*this, stored)) return refuse(kNetGridRefusal);

  PointData point;
  GPSCoordinateData gps;
  StakeoutData stakeout;
  std::vector<PointData> calculated;
  FillRecordRows(stored, kind, request.Antenna, point, gps, stakeout);
  point.NAME = request.Name;
  point.CODE = request.Code;

  stakeout.Main.WorkMode = m_nWorkType;
  const BOOL powerLine = m_nWorkType == WORK_ELECTRIC_SURVEY;
  ElectricPointRow electricRow;
  if (powerLine) {
    // The power-line store dialog names the point and fills its record; it
    // saves the antenna record itself.
    if (!RecordElectricPoint(request, point.GPSID, point, stakeout, electricRow)) return FALSE;
  } else {
    m_GPSConfig.SetAntenna(request.Antenna);
    point.CoordinateType = 1;
    RecordStakeoutRow(*this, stored, stakeout, point.CODE, calculated);
  }
  m_bHotkeyEnable = FALSE;

  StoreFlag storing(m_bStoreTransactionOpen);
  BOOL begun = FALSE;
  const auto fail = [&]() {
    if (begun) m_PointManage.RollbackTransaction();
    CVoicePrompt().Play(2, SND_ASYNC);
    return refuse(u"保存坐标错误，请检查！");
  };
  begun = m_PointManage.BeginTransaction();
  if (!begun) return fail();
  if (powerLine && !StoreElectricRow(electricRow)) {
    // Refused silently, as the power-line formats have always done.
    m_PointManage.RollbackTransaction();
    return FALSE;
  }
  for (PointData& extra : calculated)
    if (!m_PointManage.AddPoint(extra)) return fail();
  CStringArray statements;
  if (!InsertRecordRows(stored, point, gps, stakeout, statements)) return fail();
  if (kind == 4) StoreTowerRow(point);
  for (int i = 0; i < request.Epochs.GetSize(); ++i) {
    GPSCoordinateData epoch = gps;
    epoch.Position = request.Epochs[i];
    epoch.Sub_Index = i + 1;
    epoch.Sub_Total = static_cast<int>(request.Epochs.GetSize());
    CString unused;
    m_PointManage.AddGPSBackup(epoch, unused);
  }
  if (!m_PointManage.CommitTransaction()) return fail();
  begun = FALSE;

  if (kind == 3 && !powerLine) {
    m_nContinuousState = 1;
    ResetContinuousSmooth();
    ShowControlBar(&m_wndContinueSaveBar, TRUE, FALSE);
  }
  SendRecordCopies(point, stored, statements);
  NotifyStoredPoint(point);
  m_LastStoredPosition = stored;
  return TRUE;
}

// ---- Continuous points, fix by fix

void CMainFrame::ResetContinuousSmooth() {
  if (m_pContinuousSmooth) m_pContinuousSmooth->Reset();
}

BOOL CMainFrame::AutoRecordPoint(CGPSPositionData fix) {
  if (m_nContinuousState != 1) {
    // A paused or stopped run starts its next average afresh.
    if (m_pContinuousSmooth && m_pContinuousSmooth->GetCount() > 0) ResetContinuousSmooth();
    return FALSE;
  }
  if (!m_Project.IsOpen() || !m_PointManage.IsOpen()) return FALSE;
  if (!FixStoredRelationValid(fix) || m_bStoreTransactionOpen) return FALSE;

  const StoreCondition condition = m_RecordConfig.GetStoreCondition_Continum();
  if (condition.AutoMode == 0) {
    // Measured on the fixes' times, not on the rounded whole seconds: a
    // 10 Hz receiver would otherwise store half a second early.
    if (static_cast<int>(condition.StepLength) - SecondsBetween(m_LastStoredPosition.UTCTime, fix.UTCTime) > 0.0001)
      return FALSE;
  } else {
    if (FixStoredSlopeDistance(fix) - condition.StepLength < 0.0001) return FALSE;
  }

  // The average of a continuous point spans several fixes: the averager
  // lives with the frame until the point is stored or the run leaves state 1.
  if (!m_pContinuousSmooth) m_pContinuousSmooth = std::make_shared<CPositionSmooth>();
  CPositionSmooth& smooth = *m_pContinuousSmooth;
  smooth.SetStoreCondition(condition);
  smooth.SetPointKind(3);
  CString reason;
  if (!smooth.CheckLimit(fix, reason)) return TRUE;
  if (!smooth.AddPosition(fix, 0)) return TRUE;
  if (!smooth.IsEnough() || !smooth.ComputeAverage()) return TRUE;
  // The epochs may have been reduced by different antenna heights; the
  // point is reduced by the one its row records.
  const Config_Antenna antenna = m_GPSConfig.GetAntenna();
  CGPSPositionData average = smooth.GetAveragePosition();
  ReduceToAntennaHeight(*this, average, antenna.AntennaHeight);
  ResetContinuousSmooth();

  PointData point;
  GPSCoordinateData gps;
  StakeoutData stakeout;
  FillRecordRows(average, 3, antenna, point, gps, stakeout);
  point.CoordinateType = 0;
  PointData last;
  if (m_PointManage.GetLastPoint(last, POINTTYPE_SURVEY) && last.ID > 0) {
    point.NAME = NextPointName(last.NAME, m_RecordConfig.GetPointNameAddStep());
    point.CODE = last.CODE;
  } else {
    point.NAME = _T("C1");
  }
  AutoStakeoutRow(*this, average, point, stakeout);

  StoreFlag storing(m_bStoreTransactionOpen);
  CStringArray statements;
  BOOL stored = m_PointManage.BeginTransaction();
  if (stored) {
    stored = InsertRecordRows(average, point, gps, stakeout, statements);
    if (stored) {
      CString unused;
      m_PointManage.AddGPSBackup(gps, unused);
      stored = m_PointManage.CommitTransaction();
    }
    if (!stored) m_PointManage.RollbackTransaction();
  }
  if (!stored) {
    CVoicePrompt().Play(2, SND_ASYNC);
    return FALSE;
  }
  SendRecordCopies(point, average, statements);
  CVoicePrompt().Play(1, SND_ASYNC);
  NotifyStoredPoint(point);
  m_LastStoredPosition = average;
  return TRUE;
}

// ---- Averaged vertices of the feature being collected

BOOL CMainFrame::SmoothRecordPoint(CGPSPositionData fix) {
  if (!m_pCollectEntity || !m_pCollectSmooth) return FALSE;
  if (!m_Project.IsOpen() || !m_PointManage.IsOpen()) return FALSE;
  CPositionSmooth& smooth = *m_pCollectSmooth;
  if (!smooth.IsCollecting()) return FALSE;
  CEntity& feature = *m_pCollectEntity;
  const INT_PTR vertices = feature.m_Vertices.GetSize();
  if (feature.m_Head.Type == 0 && vertices > 0) return FALSE;

  if (vertices > 0) {
    const StoreCondition gis = m_RecordConfig.GetStoreCondition_GIS();
    if (gis.AutoMode == 2) return FALSE;
    const PointGPSData* previous = nullptr;
    for (INT_PTR i = vertices - 1; i >= 0 && !previous; --i)
      if (feature.m_Vertices[i] && feature.m_Vertices[i]->pGPSCoordinate) previous = feature.m_Vertices[i];
    if (previous) {
      const CGPSPositionData& then = previous->pGPSCoordinate->Position;
      if (gis.AutoMode == 0) {
        if (CalcTimeSpan(then.UTCTime, fix.UTCTime) < gis.StepLength) return FALSE;
      } else if (gis.AutoMode == 1) {
        const double distance = CalcDistance(previous->North, previous->East, 0.0, fix.Grid.x, fix.Grid.y, 0.0, TRUE);
        if (gis.StepLength - distance > 1e-6) return FALSE;
      }
    }
  }

  const BOOL barShown = BarVisible(m_wndEntitySaveBar);
  const auto tellBar = [&](const CString& text) {
    if (barShown)
      ::SendMessage(m_wndEntitySaveBar.GetSafeHwnd(), WM_VIEW_COMMAND,
                    reinterpret_cast<WPARAM>(static_cast<LPCTSTR>(text)), 60);
  };
  if (smooth.AddPosition(fix, 1)) {
    if (smooth.IsEnough()) {
      CGPSPositionData average = smooth.GetAveragePosition();
      if (average.Valid) {
        const Config_Antenna antenna = m_GPSConfig.GetAntenna();
        ReduceToAntennaHeight(*this, average, antenna.AntennaHeight);
        feature.m_Vertices.Add(entitypos::MakeAveragedVertex(average, antenna));
        CVoicePrompt().Play(1, SND_ASYNC);
        if (feature.m_Head.Type == 1 || feature.m_Head.Type == 2) smooth.Start(1);
        tellBar(fix.PosState);
        if (m_hWndView)
          ::SendMessage(m_hWndView, WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&feature), VIEW_ENTITY_SEGMENT);
      }
    } else if (smooth.GetCount() > 0) {
      CString text;
      text.Format(_T("平滑...%d/%d"), smooth.GetCount(), smooth.GetStoreCondition().SmoothNumber);
      tellBar(text);
    }
  } else {
    const CString limit = smooth.GetLimitMessage();
    tellBar(limit.IsEmpty() ? CString(_T("超过限制")) : limit);
  }
  return TRUE;
}

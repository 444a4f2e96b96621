/*
 * Turns a known point and a position observed on it into a correction. RunStationCalibration
 * checks that both points are set and places the known plane point back in geodetic terms through
 * the project's converter. It then projects both points into the frame's local WGS-84 plane and
 * takes their x, y and height differences. Points close enough get those differences as the
 * base-change correction. For points farther apart the user is asked whether to put a single-point
 * shift into the coordinate system instead, through MoveShiftIntoSystem. The entry helpers fill
 * the PointData fields that the run reads, and every completed run is logged with the receiver's
 * UTC time.
 */
#include "coordsys/StationCalibration.h"

#include <cmath>

#include "common/IconButton.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/BaseChangeRule.h"
#include "coordsys/CoordinateSystemCorrectDlg.h"
#include "coordsys/InputCoordinateDlg.h"
#include "project/LogFile.h"
#include "project/Project.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {

// Degrees to radians (pi/180): PointData keeps degrees, but BLH2xyh is handed radians.
constexpr double kDegToRad = 0.017453292519943295;
// Beyond these the two points cannot be one mark seen from two bases.
constexpr double kPlausibleDegrees = 1.0;
// Height limit in metres, checked against the Altitude difference only.
constexpr double kPlausibleHeight = 1000.0;
// Shifts below this (metres) mean both points are one position.
constexpr double kIdentical = 1e-6;

// All three differences must be within their limits. For example, latitudes 30.2 and 30.9 differ
// by 0.7 and pass, but altitudes 10 and 1210 differ by 1200 and fail the whole test.
bool Plausible(const PointData& reference, const PointData& current) {
  return std::fabs(reference.Latitude - current.Latitude) <= kPlausibleDegrees &&
         std::fabs(reference.Longitude - current.Longitude) <= kPlausibleDegrees &&
         std::fabs(reference.Altitude - current.Altitude) <= kPlausibleHeight;
}

// The single-point path: the shift between the current position and the
// known point goes into the coordinate system's shift parameters, confirmed
// by the user, and the base-change correction is cleared. False on Cancel.
bool MoveShiftIntoSystem(CDialog& dialog, CMainFrame& frame, const PointData& reference, const PointData& current) {
  // The measured mark is converted to grid coordinates by the project's own system, so each shift
  // is the known value minus where the system puts the mark. For example, North 1000.00 against
  // grid.x 998.50 gives Dx 1.50.
  xyhCoord grid;
  frame.m_CoordinateConvert.BLHToxyh(BLHCoord{current.Latitude, current.Longitude, current.Altitude}, grid);
  CCoordinateSystemCorrectDlg shift(&dialog);
  shift.m_Parameter.Use = 1;
  shift.m_Parameter.Dx = reference.North - grid.x;
  shift.m_Parameter.Dy = reference.East - grid.y;
  shift.m_Parameter.Dh = reference.Height - grid.h;
  if (shift.DoModal() != IDOK) return false;
  // Only CorrectPar is replaced; the rest of the system's parameters are read back and kept. The
  // new parameters are then saved, applied to the frame, and the data file is refreshed.
  CoordinateSystem_Parameter par = frame.m_CoordinateSystem.GetCoordinateSystemPar();
  par.CorrectPar = shift.m_Parameter;
  frame.m_CoordinateSystem.SetCoordinateSystemPar(par);
  frame.m_CoordinateSystem.Save();
  frame.ApplyCoordinateSystemParameter(par);
  frame.RefreshDataFile();
  // The shift now lives in the coordinate system, so the base-change correction is zeroed and does
  // not add its own shift on top.
  frame.m_BaseChangeCorrect.SetCorrectPar(0, 0, 0, 0, 0, 0);
  return true;
}

}  // namespace

// The threshold is 0.0001 degree on either coordinate. For example, a point at (0.00005, 0) counts
// as unset, so a point at or very near 0,0 can never count as set.
bool IsCalibrationPointSet(const PointData& point) {
  return std::fabs(point.Latitude) > 0.0001 || std::fabs(point.Longitude) > 0.0001;
}

UINT ShowCalibrationPoint(CIconButton& button, const CString& unsetText, const PointData& point, BOOL set) {
  const UINT icon = set ? 184 : 185;
  button.SetIcon(icon, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  button.SetWindowText(set ? point.NAME : unsetText);
  return icon;
}

// Coordinate type 0 is read back into North, East and Height. The geodetic fields are filled only
// while a main frame exists; otherwise they keep their old values until RunStationCalibration
// recomputes them.
bool EnterReferencePoint(CDialog& dialog, PointData& reference, BOOL set, int libraryBaseFilter) {
  CInputCoordinateDlg entry(&dialog);
  entry.SetCoordinateType(0);
  // A known point is typed or picked, never measured now.
  entry.ShowGPSButton = 0;
  entry.ShowBaseButton = 0;
  entry.LibraryBaseFilter = libraryBaseFilter;
  if (set) entry.SetCoordinate(reference.NAME, reference.North, reference.East, reference.Height);
  if (entry.DoModal() != IDOK) return false;
  const InputCoordinate typed = entry.GetCoordinate();
  reference.NAME = typed.Name;
  reference.North = typed.x;
  reference.East = typed.y;
  reference.Height = typed.h;
  if (g_pMainFrame) {
    BLHCoord blh;
    g_pMainFrame->m_CoordinateConvert.xyhToBLH(xyhCoord{typed.x, typed.y, typed.h}, blh);
    reference.Latitude = blh.B;
    reference.Longitude = blh.L;
    reference.Altitude = blh.H;
  }
  return true;
}

// Coordinate type 1 is read back into Latitude, Longitude and Altitude; the plane fields are left
// untouched.
bool EnterCurrentPoint(CDialog& dialog, PointData& current, BOOL set) {
  CInputCoordinateDlg entry(&dialog);
  entry.SetCoordinateType(1);
  entry.ShowBaseButton = 0;
  entry.ShowGPSButton = 1;
  // Measured as a control point, from the receiver's own position: the
  // correction being measured must not already be in it.
  entry.MeasureBySmoothing = 1;
  entry.UseReceiverPosition = 1;
  entry.LibraryBaseFilter = 1;
  // Measuring is refused only when the receiver reports a sensor present and the work option's
  // compensation type is 1 or 2.
  if (CMainFrame* frame = g_pMainFrame) {
    const int compensation = frame->m_Project.GetWorkOption().CompensationType;
    if (frame->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent == 1 && (compensation == 1 || compensation == 2))
      entry.AllowMeasure = 0;
  }
  if (set) entry.SetCoordinate(current.NAME, current.Latitude, current.Longitude, current.Altitude);
  if (entry.DoModal() != IDOK) return false;
  const InputCoordinate typed = entry.GetCoordinate();
  current.NAME = typed.Name;
  current.Latitude = typed.x;
  current.Longitude = typed.y;
  current.Altitude = typed.h;
  return true;
}

bool RunStationCalibration(CDialog& dialog, PointData& reference, BOOL referenceSet, PointData& current,
                           BOOL currentSet, const CString& identicalWarning) {
  if (!referenceSet) {
    dialog.MessageBox(_T("没有设置已知WGS84坐标，请设置！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!currentSet) {
    dialog.MessageBox(_T("没有设置当前WGS84坐标，请设置！"), _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return false;
  // The local plane must be set before both BLH2xyh calls, using the current point's longitude and
  // altitude. Otherwise the two points would be projected with whatever plane was set before.
  SetLocalPlane(frame->m_ConvertWGS84, current.Longitude, current.Altitude);
  // The known point as the project's system places it.
  BLHCoord known;
  // The reference's geodetic fields are always recomputed here from its plane coordinates, so any
  // values they held before are overwritten.
  frame->m_CoordinateConvert.xyhToBLH(xyhCoord{reference.North, reference.East, reference.Height}, known);
  reference.Latitude = known.B;
  reference.Longitude = known.L;
  reference.Altitude = known.H;
  double x1 = 0, y1 = 0, h1 = 0, x2 = 0, y2 = 0, h2 = 0;
  frame->m_ConvertWGS84.BLH2xyh(reference.Latitude * kDegToRad, reference.Longitude * kDegToRad, reference.Altitude,
                                x1, y1, h1);
  frame->m_ConvertWGS84.BLH2xyh(current.Latitude * kDegToRad, current.Longitude * kDegToRad, current.Altitude, x2,
                                y2, h2);
  // Asked before anything is stored: shifts the question itself calls
  // unusable are never put in force.
  const bool plausible = Plausible(reference, current);
  if (!plausible && dialog.MessageBox(_T("测站校准结果误差太大，不能使用，是否进行单点平移校正？"), _T("Warning"),
                                      MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  CBaseChangeCorrect& correct = frame->m_BaseChangeCorrect;
  // SetCorrectPoint runs on both paths. If it fails, nothing is stored, logged or shown apart from
  // the failure message.
  if (!correct.SetCorrectPoint(reference, current)) {
    dialog.MessageBox(_T("计算校正参数失败，请检查!"), _T("Prompt"), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Known minus measured. For example, x1 12.340 and x2 12.300 give dx 0.040. The message shows
  // these differences even when the system shift was used instead.
  const double dx = x1 - x2, dy = y1 - y2, dh = h1 - h2;
  CString message;
  message.Format(_T("校准参数为:\r\n平面差值为:\r\n坐标x:%.4f\r\n坐标y:%.4f\r\n高程h:%.4f"), dx, dy, dh);
  if (plausible) {
    correct.SetCorrectPar(0, 0, 0, dx, dy, dh);
    // The identical-position warning is shown only after the zero-size correction has already been
    // stored; it does not stop the run.
    if (std::fabs(dx) < kIdentical && std::fabs(dy) < kIdentical && std::fabs(dh) < kIdentical)
      dialog.MessageBox(identicalWarning, _T("Warning"), MB_OK | MB_ICONEXCLAMATION);
  } else if (!MoveShiftIntoSystem(dialog, *frame, reference, current)) {
    return false;
  }
  // The timestamp comes from the receiver's last fix, not from the controller's clock.
  const CGPSPositionData& fix = frame->m_CurrentPosition;
  frame->m_LogFile.WriteTimeStamp(fix.UTCDate.Year, fix.UTCDate.Month, fix.UTCDate.Day, fix.UTCTime.Hour,
                                  fix.UTCTime.Minute, fix.UTCTime.Second);
  frame->m_LogFile.WriteString(message + _T("\r\n\r\n"));
  dialog.MessageBox(message, _T("Information"), MB_OK | MB_ICONINFORMATION);
  frame->RefreshDataFileForStationCalibration();
  return true;
}

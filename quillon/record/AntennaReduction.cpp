#include "record/AntennaReduction.h"

#include <cmath>

#include "common/BuildPoseSensorData.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/BaseChangeRule.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"

namespace {
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kSameHeight = 1e-9;  // m
}  // namespace

void ShiftToAntennaHeight(CGPSPositionData& fix, double antennaHeight) {
  const double d = FixAntennaHeight(fix) - antennaHeight;
  fix.Grid.h += d;
  fix.CorrectedPosition.H += d;
  FixAntennaHeight(fix) = antennaHeight;
}

BOOL PoleTipOfFix(const CGPSPositionData& fix, double poleLength, xyhCoordinate& tip, BOOL& leaning) {
  // Only the frame's Position computes headings (from the calibration of
  // its moment): the fix's own are taken, never computed again here.
  const PoseSensorData sample = PoseSensorSampleFromFix(fix.Sensor);
  CInclineSensor_Position positioning;
  if (!positioning.Position_Geometry_A(xyhCoordinate(0.0, 0.0, 0.0), sample, poleLength, tip)) return FALSE;
  const double elevation = positioning.GetAngleofPoletoHorizontal(sample.Pitch, sample.Roll);
  leaning = std::fabs(90.0 - elevation) > kPoleUprightTolerance ? TRUE : FALSE;
  return TRUE;
}

BOOL RetiltToAntennaHeight(CMainFrame& frame, CGPSPositionData& fix, double antennaHeight) {
  xyhCoordinate tip;
  BOOL leaning = FALSE;
  if (!PoleTipOfFix(fix, antennaHeight, tip, leaning)) return FALSE;
  // As the frame places a new fix: the plane part only for a valid tilt
  // result of a leaning pole; the height by the tip's own or, without a
  // tilt result, by the pole length.
  const bool tilted = FixTiltValid(fix) != 0;
  const xyhCoord pole{tip.x, tip.y, 0.0};
  BLHCoord corrected = ApplyBaseChangeRule(frame.m_ConvertWGS84, frame.m_BaseChangeCorrect.GetCorrectPar(),
                                           fix.Position, tilted && leaning ? &pole : nullptr);
  corrected.H += tilted ? tip.h : -antennaHeight;
  fix.CorrectedPosition = corrected;
  frame.m_CoordinateConvert.BLHToxyh(corrected.B * kDegToRad, corrected.L * kDegToRad, corrected.H, fix.Grid.x,
                                     fix.Grid.y, fix.Grid.h);
  FixTiltOffsetX(fix) = tip.x;
  FixTiltOffsetY(fix) = tip.y;
  FixTiltOffsetH(fix) = tip.h;
  // The tip now stands at this length: a later change of height moves it
  // from here, not from the height the fix first arrived with.
  FixAntennaHeight(fix) = antennaHeight;
  return TRUE;
}

BOOL ReduceToAntennaHeight(CMainFrame& frame, CGPSPositionData& fix, double antennaHeight) {
  // An average's applied height is the mean of its epochs' and may differ
  // from each by a rounding: that is no change of height.
  if (std::fabs(FixAntennaHeight(fix) - antennaHeight) < kSameHeight) return TRUE;
  if (FixTiltValid(fix)) return RetiltToAntennaHeight(frame, fix, antennaHeight);
  ShiftToAntennaHeight(fix, antennaHeight);
  return TRUE;
}

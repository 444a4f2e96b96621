#include "record/AntennaReduction.h"

#include "common/BuildPoseSensorData.h"
#include "coordsys/BaseChangeCorrect.h"
#include "coordsys/BaseChangeRule.h"
#include "shell/FixFields.h"
#include "shell/MainFrame.h"
#include "tiltwise/InclineSensor_Position.h"

namespace {
constexpr double kDegToRad = 0.017453292519943295;
}  // namespace

void ShiftToAntennaHeight(CGPSPositionData& fix, double antennaHeight) {
  const double d = FixAntennaHeight(fix) - antennaHeight;
  fix.Grid.h += d;
  fix.CorrectedPosition.H += d;
  FixAntennaHeight(fix) = antennaHeight;
}

BOOL RetiltToAntennaHeight(CMainFrame& frame, CGPSPositionData& fix, double antennaHeight) {
  PoseSensorData sample = BuildPoseSensorData(fix.Sensor);
  CInclineSensor_Position positioning;
  xyhCoordinate tip;
  if (!positioning.Position_Geometry_A(xyhCoordinate(0.0, 0.0, 0.0), sample, antennaHeight, tip)) return FALSE;
  const xyhCoord pole{tip.x, tip.y, 0.0};
  BLHCoord corrected =
      ApplyBaseChangeRule(frame.m_ConvertWGS84, frame.m_BaseChangeCorrect.GetCorrectPar(), fix.Position, &pole);
  corrected.H += tip.h;
  fix.CorrectedPosition = corrected;
  frame.m_CoordinateConvert.BLHToxyh(corrected.B * kDegToRad, corrected.L * kDegToRad, corrected.H, fix.Grid.x,
                                     fix.Grid.y, fix.Grid.h);
  FixTiltOffsetX(fix) = tip.x;
  FixTiltOffsetY(fix) = tip.y;
  FixTiltOffsetH(fix) = tip.h;
  return TRUE;
}

BOOL ReduceToAntennaHeight(CMainFrame& frame, CGPSPositionData& fix, double antennaHeight) {
  if (FixAntennaHeight(fix) == antennaHeight) return TRUE;
  if (FixTiltValid(fix)) {
    if (!RetiltToAntennaHeight(frame, fix, antennaHeight)) return FALSE;
    FixAntennaHeight(fix) = antennaHeight;
    return TRUE;
  }
  ShiftToAntennaHeight(fix, antennaHeight);
  return TRUE;
}

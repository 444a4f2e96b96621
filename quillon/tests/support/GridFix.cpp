/*
 * Builds a valid fixed fix whose geodetic position moves 1e-8 degree per grid unit (x 100 gives
 * latitude 30.000001) and sits 1 above the grid height. Local time runs 8 hours ahead of UTC.
 */
#include "support/GridFix.h"

namespace uitest {

CGPSPositionData GridFix(double x, double y, double h, double seconds) {
  CGPSPositionData f;
  f.Valid = 1;
  f.PosType = 4;
  f.PosState = u"固定解";
  f.SatellitesLocked = 14;
  f.SatellitesTracked = 20;
  f.HRMS = 0.01;
  f.VRMS = 0.02;
  f.PosDelay = 1;
  f.PDOP = 1.5;
  f.Grid = xyhCoord{x, y, h};
  f.Position = BLHCoord{30.0 + x * 1e-8, 114.0 + y * 1e-8, h + 1.0};
  f.CorrectedPosition = f.Position;
  f.LocalDate = DateData{2026, 12, 13};
  f.LocalTime = TimeData{10, 20, seconds};
  f.UTCDate = f.LocalDate;
  f.UTCTime = TimeData{2, 20, seconds};
  return f;
}

}  // namespace uitest

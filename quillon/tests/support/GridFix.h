// A valid fixed fix for frame tests: grid (x, y, h), a geodetic position that
// moves with it, good precision, UTC 2026-12-13 02:20:seconds.
#pragma once

#include "satwire/GPSPositionData.h"

namespace uitest {

CGPSPositionData GridFix(double x, double y, double h, double seconds = 30.0);

}  // namespace uitest

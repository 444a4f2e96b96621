/*
 * Represents one element of a road alignment, chosen by a type code: 1 is a start point, 2 a
 * tangent, 3 a circular arc and 4 a spiral. AddPar fills the element from one pair of values.
 * Compute then derives the end point, end azimuth and end mileage. GetAngleAndXY maps a station
 * and offset to coordinates, and GetPegAndOffset maps coordinates back to a station and offset.
 * Each method builds a fresh CXLine, CXYuan, CXLuoXuan or CXHuanQu from the stored fields, so the
 * element keeps no geometry object between calls. For a spiral, StartRadius and EndRadius must
 * already hold the neighbours' radii before Compute is called.
 */
#include "cartwell/RoadElement.h"

#include <cmath>
#include <numbers>

#include "cartwell/XHuanQu.h"
#include "cartwell/XLine.h"
#include "cartwell/XLuoXuan.h"
#include "cartwell/XYuan.h"

// Type is stored before the switch, so an unknown code is still kept even though 0 is returned.
// For a tangent, p2 is in degrees; for example, 90 becomes pi/2 radians.
int CRoadElement::AddPar(unsigned int type, double p1, double p2) {
  Type = static_cast<int>(type);
  switch (type) {
    case 1:
      StartY = p1;  // the file gives east first
      StartX = p2;
      return 1;
    case 2:
      Length = p1;
      StartAngle = p2 * std::numbers::pi / 180.0;
      return 1;
    case 3:
      Length = p1;
      StartRadius = p2;
      // A zero or negative length is refused, but Length is still overwritten.
      return Length <= 1e-10 ? 0 : 1;
    case 4:
      Length = p1;  // the clothoid parameter is implied by the neighbours' radii
      return Length <= 1e-10 ? 0 : 1;
    default:
      return 0;
  }
}

// A start point copies its start into its end and sets no EndAngle. For every other type,
// EndMileage is StartMileage plus Length, so stations run on without gaps from element to element.
int CRoadElement::Compute() {
  switch (Type) {
    case 1:
      EndX = StartX;
      EndY = StartY;
      EndMileage = StartMileage;
      return 1;
    case 2: {
      CXLine line;
      line.SetPars(StartX, StartY, StartAngle, Length);
      // The end of a tangent is its point at peg = Length with zero offset.
      line.GetVXY(Length, EndX, EndY, 0.0);
      EndAngle = StartAngle;
      EndMileage = StartMileage + Length;
      return 1;
    }
    case 3: {
      CXYuan arc;
      if (!arc.SetPars(StartX, StartY, StartAngle, Length, StartRadius)) return 0;
      // The end azimuth comes from the arc, folded into roughly (0, 2pi].
      arc.GetVXY(Length, EndAngle, EndX, EndY, 0.0);
      EndRadius = StartRadius;
      EndMileage = StartMileage + Length;
      return 1;
    }
    case 4: {
      // A spiral needs a radius on at least one side; between two tangents
      // it has no geometry and the alignment cannot be computed.
      if (StartRadius != 0.0 && EndRadius != 0.0) {
        CXLuoXuan sp;
        if (!sp.SetPars(StartX, StartY, StartAngle, Length, StartRadius, EndRadius)) return 0;
        sp.GetVXY(Length, EndAngle, EndX, EndY, 0.0);
      } else if (StartRadius != 0.0) {
        CXHuanQu sp;
        if (!sp.SetPars(StartX, StartY, StartAngle, Length, StartRadius, 0)) return 0;
        sp.GetVXY(Length, EndAngle, EndX, EndY, 0.0);
      } else if (EndRadius != 0.0) {
        CXHuanQu sp;
        if (!sp.SetPars(StartX, StartY, StartAngle, Length, EndRadius, 1)) return 0;
        sp.GetVXY(Length, EndAngle, EndX, EndY, 0.0);
      } else {
        return 0;
      }
      EndMileage = StartMileage + Length;
      return 1;
    }
    default:
      return 0;
  }
}

// The station is turned into a distance from the element's start with no range check, so stations
// outside the element are extrapolated along its curve. A start point returns 0.
int CRoadElement::GetAngleAndXY(double station, double& x, double& y, double& azimuth, double offset) {
  const double peg = station - StartMileage;
  switch (Type) {
    case 2: {
      CXLine line;
      line.SetPars(StartX, StartY, StartAngle, Length);
      line.GetVXY(peg, x, y, offset);
      azimuth = StartAngle;
      return 1;
    }
    case 3: {
      CXYuan arc;
      // The SetPars result is ignored here. An invalid arc makes GetVXY return early and leaves
      // the outputs as the caller passed them.
      arc.SetPars(StartX, StartY, StartAngle, Length, StartRadius);
      arc.GetVXY(peg, azimuth, x, y, offset);
      return 1;
    }
    case 4: {
      if (StartRadius != 0.0 && EndRadius != 0.0) {
        CXLuoXuan sp;
        sp.SetPars(StartX, StartY, StartAngle, Length, StartRadius, EndRadius);
        sp.GetVXY(peg, azimuth, x, y, offset);
      } else if (StartRadius != 0.0) {
        CXHuanQu sp;
        sp.SetPars(StartX, StartY, StartAngle, Length, StartRadius, 0);
        sp.GetVXY(peg, azimuth, x, y, offset);
      } else if (EndRadius != 0.0) {
        CXHuanQu sp;
        sp.SetPars(StartX, StartY, StartAngle, Length, EndRadius, 1);
        sp.GetVXY(peg, azimuth, x, y, offset);
      }
      return 1;
    }
    default:
      return 0;
  }
}

// The element's own Compute gives the distance along it, and the station adds StartMileage. A
// radius of 1e-6 or less counts as straight here, whereas Compute and GetAngleAndXY test for exact
// zero.
int CRoadElement::GetPegAndOffset(double x, double y, double& station, double& offset) {
  double peg = 0.0;
  switch (Type) {
    case 2: {
      CXLine line;
      line.SetPars(StartX, StartY, StartAngle, Length);
      if (!line.Compute(x, y, peg, offset)) return 0;
      break;
    }
    case 3: {
      CXYuan arc;
      arc.SetPars(StartX, StartY, StartAngle, Length, StartRadius);
      if (!arc.Compute(x, y, peg, offset)) return 0;
      break;
    }
    case 4: {
      const bool startCurved = std::fabs(StartRadius) > 1e-6, endCurved = std::fabs(EndRadius) > 1e-6;
      if (startCurved && endCurved) {
        CXLuoXuan sp;
        sp.SetPars(StartX, StartY, StartAngle, Length, StartRadius, EndRadius);
        if (!sp.Compute(x, y, peg, offset)) return 0;
      } else if (startCurved) {
        CXHuanQu sp;
        sp.SetPars(StartX, StartY, StartAngle, Length, StartRadius, 0);
        if (!sp.Compute(x, y, peg, offset)) return 0;
      } else if (endCurved) {
        CXHuanQu sp;
        sp.SetPars(StartX, StartY, StartAngle, Length, EndRadius, 1);
        if (!sp.Compute(x, y, peg, offset)) return 0;
      } else {
        return 0;
      }
      break;
    }
    default:
      return 0;
  }
  station = StartMileage + peg;
  return 1;
}

/*
 * Describes a straight tangent by its start, azimuth and length. It gives the point at a distance
 * along it with a sideways offset, and it projects a point back onto it.
 */
#include "cartwell/XLine.h"

#include <cmath>

// No value is checked, so the tangent is always marked valid.
int CXLine::SetPars(double startX, double startY, double angle, double length) {
  StartX = startX;
  StartY = startY;
  Angle = angle;
  Length = length;
  Valid = 1;
  return 1;
}

void CXLine::GetVXY(double peg, double& x, double& y, double offset) {
  if (Valid != 1) return;
  x = StartX + peg * std::cos(Angle) - offset * std::sin(Angle);
  y = StartY + peg * std::sin(Angle) + offset * std::cos(Angle);
}

// Works in slope-intercept form; where cos is nearly zero (due east or west) the line is x =
// StartX. For example, start (0,0), azimuth 0, length 100 and point (30,5) give foot (30,0), peg
// 30 and offset +5 to the right.
int CXLine::Compute(double x, double y, double& peg, double& offset) {
  // Points at either end are snapped to peg 0 or Length within 1e-6.
  if (std::fabs(x - StartX) < 1e-6 && std::fabs(y - StartY) < 1e-6) {
    peg = 0.0;
    offset = 0.0;
    return 1;
  }
  double ex = StartX, ey = StartY;
  GetVXY(Length, ex, ey, 0.0);
  if (std::fabs(x - ex) < 1e-6 && std::fabs(y - ey) < 1e-6) {
    peg = Length;
    offset = 0.0;
    return 1;
  }
  double fx, fy;
  if (std::fabs(std::cos(Angle)) > 1e-6) {
    const double k = std::tan(Angle);
    const double b = StartY - k * StartX;
    fx = (x + k * (y - b)) / (k * k + 1.0);
    fy = k * fx + b;
  } else {
    fx = StartX;
    fy = y;
  }
  peg = std::hypot(fx - StartX, fy - StartY);
  // The peg becomes negative when the foot lies on the far side of the start from the end.
  if ((StartX - fx) * (StartX - ex) < -1e-6 || (StartY - fy) * (StartY - ey) < -1e-6) peg = -peg;
  offset = std::hypot(x - fx, y - fy);
  if ((y - fy) * std::cos(Angle) - (x - fx) * std::sin(Angle) < 0.0) offset = -offset;

  // Pegs within 0.01 m of either end are accepted; anything further before the start or past the
  // end returns 0.
  if (std::fabs(peg) < 0.01) return 1;
  if (peg < 1e-6) return 0;
  if (peg - Length > 0.01) return 0;
  return 1;
}

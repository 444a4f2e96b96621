/*
 * Models a circular arc given its start point, start azimuth, length and signed radius. It gives
 * the point and tangent azimuth at any distance along the arc, optionally offset sideways.
 */
#include "design/CurveArc.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

int CCurveArc::Init(double startX, double startY, double startAzimuth, double length, double signedRadius) {
  if (std::fabs(signedRadius) < 1e-6) {
    Valid = 0;
    return 0;
  }
  // A positive radius makes the arc clockwise: radius 100 from (0,0) at azimuth 0 puts the centre
  // at (0,100).
  Clockwise = signedRadius < 1e-6 ? 0 : 1;
  Radius = std::fabs(signedRadius);
  StartX = startX;
  StartY = startY;
  StartAzimuth = startAzimuth;
  Length = length;
  if (Clockwise) {
    CentreX = startX - Radius * std::sin(startAzimuth);
    CentreY = startY + Radius * std::cos(startAzimuth);
  } else {
    CentreX = startX + Radius * std::sin(startAzimuth);
    CentreY = startY - Radius * std::cos(startAzimuth);
  }
  Valid = 1;
  double az, ex, ey;
  // Valid must already be set here, because GetPointAt supplies the end point used for the end's
  // centre angle.
  GetPointAt(length, az, ex, ey, 0.0);
  StartCentreAzimuth = std::atan2(startY - CentreY, startX - CentreX);
  if (StartCentreAzimuth < 1e-6) StartCentreAzimuth += kTwoPi;
  EndCentreAzimuth = std::atan2(ey - CentreY, ex - CentreX);
  if (EndCentreAzimuth < 1e-6) EndCentreAzimuth += kTwoPi;
  return 1;
}

void CCurveArc::GetPointAt(double distance, double& azimuth, double& x, double& y, double offset) {
  if (!Valid) return;
  double phi;
  if (Clockwise) {
    phi = StartAzimuth + distance / Radius;
    // A positive offset moves toward the centre on clockwise arcs and away from it on the others.
    x = CentreX + (Radius - offset) * std::sin(phi);
    y = CentreY - (Radius - offset) * std::cos(phi);
  } else {
    phi = StartAzimuth - distance / Radius;
    x = CentreX - (Radius + offset) * std::sin(phi);
    y = CentreY + (Radius + offset) * std::cos(phi);
  }
  if (phi - kTwoPi > 1e-6) phi -= kTwoPi;
  if (phi < 1e-6) phi += kTwoPi;
  azimuth = phi;
}

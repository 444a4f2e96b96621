/*
 * Describes a circular arc by its start, azimuth, length and signed radius. SetPars places the
 * centre on the turning side and records the polar angles of the start and end around it. Those
 * angles are atan2 of the east and north differences, kept in (1e-6, 2pi + 1e-6]. GetVXY turns a
 * distance and offset into a point. Compute inverts it through the point's polar angle, with
 * JudgeInRange deciding whether that angle lies within the arc's sweep.
 */
#include "cartwell/XYuan.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}  // namespace

// A positive radius puts the centre to the right and turns right; a negative radius turns left.
int CXYuan::SetPars(double startX, double startY, double startAngle, double length, double radius) {
  if (std::fabs(radius) < 1e-6) {
    Valid = 0;
    return 0;
  }
  TurnRight = radius < 1e-6 ? 0 : 1;
  StartX = startX;
  StartY = startY;
  StartAngle = startAngle;
  Length = length;
  Radius = std::fabs(radius);
  if (TurnRight) {
    // For example, start (0,0), azimuth 0 and R = 100 turning right give the centre (0,100) and a
    // start polar angle of 3pi/2.
    CenterX = StartX - Radius * std::sin(StartAngle);
    CenterY = StartY + Radius * std::cos(StartAngle);
  } else {
    CenterX = StartX + Radius * std::sin(StartAngle);
    CenterY = StartY - Radius * std::cos(StartAngle);
  }
  Valid = 1;
  double a = 0.0, ex = 0.0, ey = 0.0;
  // Valid is set first because GetVXY returns early without it; the end point is needed for the
  // end polar angle.
  GetVXY(Length, a, ex, ey, 0.0);
  StartCenterAngle = std::atan2(StartY - CenterY, StartX - CenterX);
  // Angles at or below 1e-6 are shifted up by 2pi to keep them in the one range used everywhere.
  if (StartCenterAngle < 1e-6) StartCenterAngle += kTwoPi;
  EndCenterAngle = std::atan2(ey - CenterY, ex - CenterX);
  if (EndCenterAngle < 1e-6) EndCenterAngle += kTwoPi;
  return 1;
}

void CXYuan::GetVXY(double peg, double& angle, double& x, double& y, double offset) {
  if (Valid != 1) return;
  double a;
  if (TurnRight) {
    // A right turn raises the azimuth by peg/R radians, a left turn lowers it, and the point is R
    // from the centre along the matching radius.
    a = StartAngle + peg / Radius;
    x = CenterX + Radius * std::sin(a) - offset * std::sin(a);
    y = CenterY - Radius * std::cos(a) + offset * std::cos(a);
  } else {
    a = StartAngle - peg / Radius;
    x = CenterX - Radius * std::sin(a) - offset * std::sin(a);
    y = CenterY + Radius * std::cos(a) + offset * std::cos(a);
  }
  if (a - kTwoPi > 1e-6) a -= kTwoPi;
  if (a < 1e-6) a += kTwoPi;
  angle = a;
}

// With sameSide 0, the direction opposite the point is tested. Angles within 1e-4 of either end
// count as inside. When the end angle is below the start angle, the sweep wraps through 2pi and
// either half is accepted.
int CXYuan::JudgeInRange(double angle, double s, double e, int sameSide) {
  const double t = 1e-4;
  if (sameSide == 0) {
    angle += kPi;
    if (angle - kTwoPi > 1e-6) angle -= kTwoPi;
  }
  if (std::fabs(angle - s) < t || std::fabs(angle - e) < t) return 1;
  if (TurnRight) {
    if (e - s > t) return (angle - s > t && angle - e < t) ? 1 : 0;
    return (angle - s > t || angle - e < t) ? 1 : 0;
  }
  if (e - s < t) return (angle - e > t && angle - s < t) ? 1 : 0;
  return (angle - s < t || angle - e > t) ? 1 : 0;
}

int CXYuan::Compute(double x, double y, double& peg, double& offset) {
  if (Valid != 1) return 0;
  // A point at the centre is given peg 0 and an offset of one radius toward the centre.
  const double d = std::hypot(x - CenterX, y - CenterY);
  if (d < 1e-6) {
    peg = 0.0;
    offset = TurnRight ? Radius : -Radius;
    return 1;
  }
  double theta = std::atan2(y - CenterY, x - CenterX);
  if (theta < 1e-6) theta += kTwoPi;

  // A point beyond the centre is taken to the arc point on its line through
  // the centre; only then is the swept angle turned by half a circle, so that
  // points on arcs sweeping more than half a circle keep their own station.
  bool beyondCentre = false;
  // A polar angle outside the sweep is retried half a turn away. If it is outside that too, the
  // point has no foot on the arc and 0 is returned.
  if (!JudgeInRange(theta, StartCenterAngle, EndCenterAngle, 1)) {
    if (!JudgeInRange(theta, StartCenterAngle, EndCenterAngle, 0)) return 0;
    beyondCentre = true;
  }
  // The centre lies on the turning side, so for a right turn a point inside the circle has a
  // positive (right) offset.
  double off = TurnRight ? Radius - d : d - Radius;

  // The swept angle from the start is measured in the turning direction and wraps past 2pi. For
  // example, a right turn with start 3pi/2 and theta pi/4 gives pi/4 + 2pi - 3pi/2 = 3pi/4.
  double delta;
  if (std::fabs(theta - StartCenterAngle) < 1e-6) {
    delta = 0.0;
  } else if (TurnRight) {
    delta = theta - StartCenterAngle > 1e-6 ? theta - StartCenterAngle : theta + kTwoPi - StartCenterAngle;
  } else {
    delta = StartCenterAngle - theta > 1e-6 ? StartCenterAngle - theta : (kTwoPi - theta) + StartCenterAngle;
  }
  if (beyondCentre) {
    delta = delta - kPi > 1e-6 ? delta - kPi : delta + kPi;
    if (delta - kTwoPi > 1e-6) delta -= kTwoPi;
  }

  // The peg is the arc length R times the swept angle; 3pi/4 at R = 100 gives about 235.6.
  const double p = Radius * std::fabs(delta);
  double a = 0.0, ax = CenterX, ay = CenterY;
  GetVXY(p, a, ax, ay, 0.0);
  // When the point and its arc point lie on opposite sides of the centre, the offset becomes R +
  // d, signed to the turning side.
  if ((CenterX - ax) * (CenterX - x) < 0.0 || (CenterY - ay) * (CenterY - y) < 0.0)
    off = TurnRight ? Radius + d : -(Radius + d);
  peg = p;
  offset = off;
  // Only a peg more than 0.01 m past the end is refused; the peg is never negative here.
  return (peg - Length > 0.01) ? 0 : 1;
}

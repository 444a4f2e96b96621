/*
 * Evaluates a spiral that joins a tangent to an arc of radius R over length L, with clothoid
 * constant A^2 = R * L. SetPars must succeed before GetVXY or Compute, because both return early
 * unless Valid is 1. Each call builds a SpiralPath from the stored fields and works from the
 * element's start.
 */
#include "cartwell/XHuanQu.h"

#include <cmath>
#include <numbers>

#include "road/RoadText.h"
#include "road/SpiralPath.h"

using cartwell::road::kRoadMaxLength;
using cartwell::road::SpiralPath;
using cartwell::road::WithinRoad;

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Curvature at the element's start and its signed rate along the element.
SpiralPath MakePath(const CXHuanQu& s) {
  // With FromTangent set, curvature runs from 0 up to 1/R. Otherwise it starts at L/A^2 = 1/R and
  // the rate is reversed, so curvature reaches 0 at L. For example, R = 200 and L = 50 give A^2 =
  // 10000 and a start curvature of 0.005.
  const double sign = s.TurnRight ? 1.0 : -1.0;
  const double rate = sign / s.ASquare;
  if (s.FromTangent) return SpiralPath(s.StartX, s.StartY, s.StartAngle, 0.0, rate);
  return SpiralPath(s.StartX, s.StartY, s.StartAngle, sign * s.Length / s.ASquare, -rate);
}

// Folds only once, so an angle more than one turn away from [0, 2pi] stays outside it.
void FoldOnce(double& a) {
  if (a > kTwoPi) a -= kTwoPi;
  if (a < 0.0) a += kTwoPi;
}
}  // namespace

int CXHuanQu::SetPars(double startX, double startY, double startAngle, double length, double radius,
                      int fromTangent) {
  FromTangent = fromTangent;
  // A radius too close to zero gives no clothoid and is refused.
  if (!WithinRoad(length, kRoadMaxLength) || std::fabs(radius) < 1e-6) {
    Valid = 0;
    return 0;
  }
  // A positive radius turns right and a negative one left; the sign is dropped afterwards.
  TurnRight = radius < 1e-6 ? 0 : 1;
  radius = std::fabs(radius);
  StartAngle = startAngle;
  StartX = startX;
  StartY = startY;
  Length = length;
  ASquare = radius * Length;
  if (!(std::fabs(ASquare) > 0.0) || !std::isfinite(ASquare)) {
    // A spiral without length has no clothoid; it cannot be evaluated.
    Valid = 0;
    return 0;
  }
  if (FromTangent) {
    OriginAngle = StartAngle;
    OriginX = StartX;
    OriginY = StartY;
  } else {
    // The origin is the end point; its outward tangent points back along the element.
    double a;
    // When the spiral ends at the tangent, the origin is the tangent end.
    MakePath(*this).Point(Length, OriginX, OriginY, a);
    OriginAngle = a + std::numbers::pi;
  }
  Valid = 1;
  return 1;
}

void CXHuanQu::GetVXY(double peg, double& angle, double& x, double& y, double offset) {
  if (Valid != 1) return;
  double px, py, a;
  MakePath(*this).Point(peg, px, py, a);
  // The right-hand normal of azimuth a is (-sin a, cos a) in the north/east frame, so a positive
  // offset lies to the right.
  x = px - offset * std::sin(a);
  y = py + offset * std::cos(a);
  FoldOnce(a);
  angle = a;
}

int CXHuanQu::Compute(double x, double y, double& peg, double& offset) {
  if (Valid != 1) return 0;
  const SpiralPath path = MakePath(*this);
  double s = 0.0;
  // The search reaches 0.02 m past each end. Foot's result is ignored, and when no foot is found s
  // holds its estimate, which the checks below accept or reject.
  path.Foot(x, y, -0.02, Length + 0.02, s);
  peg = s;
  offset = path.OffsetAt(x, y, s);
  // Points within 0.01 m of the start are accepted even if slightly before it. Otherwise any
  // negative peg, or one more than 1e-6 past Length, is refused.
  if (std::fabs(peg) <= 0.01) return 1;
  if (peg < 1e-6) return 0;
  if (peg - Length > 1e-6) return 0;
  return 1;
}

// Finds the distance along a right-turning clothoid laid from the origin along local north, for
// local coordinates (u, v). When radius * length is not a positive finite number, u is returned
// unchanged.
double CXHuanQu::ComputeMileage(double radius, double length, double u, double v) {
  const double k = radius * length;
  if (!(k > 0.0) || !std::isfinite(k)) return u;
  const SpiralPath path(0.0, 0.0, 0.0, 0.0, 1.0 / k);
  double l = u;
  path.Foot(u, v, -0.02, length + 0.02, l);
  return l;
}

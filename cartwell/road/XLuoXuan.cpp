#include "cartwell/XLuoXuan.h"

#include <cmath>
#include <numbers>

#include "road/RoadText.h"
#include "road/SpiralPath.h"

using cartwell::road::kRoadMaxLength;
using cartwell::road::SpiralPath;
using cartwell::road::WithinRoad;

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Evaluated from the element's own start: the curvature runs linearly from
// 1/R1 to 1/R2, which stays exact however far away the clothoid origin is.
SpiralPath MakePath(const CXLuoXuan& s) {
  const double sign = s.TurnRight ? 1.0 : -1.0;
  const double k0 = sign * s.OriginDistance / s.ASquare;
  const double rate = sign * (s.Outward ? 1.0 : -1.0) / s.ASquare;
  return SpiralPath(s.StartX, s.StartY, s.StartAngle, k0, rate);
}

void FoldOnce(double& a) {
  if (a > kTwoPi) a -= kTwoPi;
  if (a < 0.0) a += kTwoPi;
}
}  // namespace

int CXLuoXuan::SetPars(double startX, double startY, double startAngle, double length, double startRadius,
                       double endRadius) {
  if (!WithinRoad(length, kRoadMaxLength) || std::fabs(startRadius - endRadius) < 0.001 || startRadius * endRadius <= 0.0) {
    Valid = 0;
    return 0;
  }
  TurnRight = startRadius < 0.0 ? 0 : 1;
  const double r1 = std::fabs(startRadius), r2 = std::fabs(endRadius);
  StartAngle = startAngle;
  StartX = startX;
  StartY = startY;
  Length = length;
  Outward = r1 > r2 ? 1 : 0;
  ASquare = Length * r2 * r1 / std::fabs(r1 - r2);
  if (!(ASquare > 0.0) || !std::isfinite(ASquare)) {
    Valid = 0;
    return 0;
  }
  OriginDistance = ASquare / r1;
  Valid = 1;

  // The clothoid origin is only described here; no evaluation uses it. One
  // more than two turns away is not walked to.
  const SpiralPath path = MakePath(*this);
  const double toOrigin = Outward ? -OriginDistance : OriginDistance;
  if (OriginDistance * OriginDistance / (2.0 * ASquare) <= 2.0 * kTwoPi) {
    double a;
    path.Point(toOrigin, OriginX, OriginY, a);
    OriginAngle = Outward ? a : a + std::numbers::pi;
  } else {
    OriginX = StartX;
    OriginY = StartY;
    OriginAngle = Outward ? StartAngle : StartAngle + std::numbers::pi;
  }
  return 1;
}

void CXLuoXuan::GetVXY(double peg, double& angle, double& x, double& y, double offset) {
  if (Valid != 1) return;
  double px, py, a;
  MakePath(*this).Point(peg, px, py, a);
  x = px - offset * std::sin(a);
  y = py + offset * std::cos(a);
  FoldOnce(a);
  angle = a;
}

int CXLuoXuan::Compute(double x, double y, double& peg, double& offset) {
  if (Valid != 1) return 0;
  const SpiralPath path = MakePath(*this);
  double s = 0.0;
  path.Foot(x, y, -0.02, Length + 0.02, s);
  if (s < 0.0 && s > -1e-9) s = 0.0;  // rounding at the start is not "before" it
  peg = s;
  offset = path.OffsetAt(x, y, s);
  if (peg < 0.0) return 0;
  if (peg - Length > 0.01) return 0;
  return 1;
}

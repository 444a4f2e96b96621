// A piece of curve whose curvature changes linearly with the distance
// travelled (tangent, arc and clothoid are special cases), evaluated from its
// own start. Internal to the road geometry.
#pragma once

namespace cartwell::road {

class SpiralPath {
 public:
  // Start point (x north, y east), start azimuth (rad, clockwise from north),
  // curvature at the start and its rate of change per metre; positive
  // curvature turns right.
  SpiralPath(double startX, double startY, double startAngle, double k0, double rate)
      : x0_(startX), y0_(startY), a0_(startAngle), k0_(k0), rate_(rate) {}

  double Curvature(double s) const { return k0_ + rate_ * s; }
  double Angle(double s) const { return a0_ + s * (k0_ + rate_ * s / 2.0); }

  // Point at distance s (any sign) on the centre line and its tangent azimuth.
  void Point(double s, double& x, double& y, double& angle) const;

  // Foot of (px, py) within [lo, hi]: every root of the foot condition
  // (P - C(s)) . T(s) = 0 is bracketed (a curvature bound proves the other
  // stretches root-free) and refined by Newton kept inside its bracket; the
  // root nearest to the point wins. False when no foot lies in [lo, hi]; s
  // then holds an estimate from the nearer end.
  bool Foot(double px, double py, double lo, double hi, double& s) const;

  // Signed offset of (px, py) from the point at s (positive to the right).
  double OffsetAt(double px, double py, double s) const;

 private:
  void Local(double s, double& X, double& Y) const;
  double FootCondition(double px, double py, double s, double* slope) const;

  double x0_, y0_, a0_, k0_, rate_;
};

}  // namespace cartwell::road

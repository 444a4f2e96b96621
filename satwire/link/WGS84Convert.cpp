// Earth-centred <-> geodetic conversion on the WGS-84 ellipsoid.
#include <cmath>

#include "satwire/GPSPositionData.h"

namespace {
constexpr double kA = 6378137.0;
constexpr double kF = 1.0 / 298.257223563;
constexpr double kE2 = 2.0 * kF - kF * kF;
constexpr double kPi = 3.141592653589793;
constexpr int kMaxRounds = 100;

double PrimeVerticalRadius(double B) {
  const double s = std::sin(B);
  return kA / std::sqrt(1.0 - kE2 * s * s);
}

// Height above the ellipsoid at latitude B. Z / sin B loses all precision in
// the equatorial plane, p / cos B near the poles: take the better one.
double EllipsoidHeight(double p, double Z, double B) {
  const double N = PrimeVerticalRadius(B);
  const double c = std::cos(B);
  const double s = std::sin(B);
  if (std::fabs(c) > std::fabs(s)) return p / c - N;
  return Z / s - N * (1.0 - kE2);
}
}  // namespace

BLHCoord WGS84_XYZToBLH(double X, double Y, double Z) {
  BLHCoord out;
  const double L = std::atan2(Y, X);
  const double p = std::sqrt(X * X + Y * Y);
  const double r = std::sqrt(X * X + Y * Y + Z * Z);
  double B;
  double h;
  if (p == 0.0) {
    // On the polar axis (or at the centre): latitude is +-90 by the sign of Z.
    B = (Z < 0.0) ? -kPi / 2.0 : kPi / 2.0;
    h = (r == 0.0) ? -kA * (1.0 - kF) : std::fabs(Z) - kA * (1.0 - kF);
  } else {
    h = r - kA;
    B = std::atan2(Z / p, 1.0 - kE2 * kA / (kA + h));
    for (int round = 0; round < kMaxRounds; ++round) {
      const double prevB = B;
      const double prevH = h;
      const double N = PrimeVerticalRadius(B);
      h = EllipsoidHeight(p, Z, B);
      B = std::atan2(Z / p, 1.0 - kE2 * N / (N + h));
      if (std::fabs(B - prevB) <= 1e-11 && std::fabs(h - prevH) <= 1e-5) break;
    }
    h = EllipsoidHeight(p, Z, B);
  }
  out.B = B * 180.0 / kPi;
  out.L = L * 180.0 / kPi;
  out.H = h;
  return out;
}

XYZCoord WGS84_BLHToXYZ(double B, double L, double H) {
  const double N = PrimeVerticalRadius(B);
  XYZCoord out;
  out.X = (N + H) * std::cos(B) * std::cos(L);
  out.Y = (N + H) * std::cos(B) * std::sin(L);
  out.Z = (N * (1.0 - kE2) + H) * std::sin(B);
  return out;
}

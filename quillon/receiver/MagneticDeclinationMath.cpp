/*
 * Projects WGS 84 latitude and longitude onto a local transverse Mercator grid and works with grid
 * azimuths. GaussProjection takes the meridian arc from MeridianArc and adds the
 * longitude-difference series. MeridianArc's coefficients depend only on the flattening, so the
 * WGS 84 set is built once as a constant. CalcAzimuth turns grid differences into azimuths,
 * AngleDifference subtracts two of them across north, and DeclinationCentralMeridian picks the
 * grid's meridian.
 */
#include "receiver/MagneticDeclinationMath.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kEps = 1e-6;

// The series' coefficients depend on the flattening only.
struct ArcSeries {
  double a1, b1, c, d, e, scale;
  explicit constexpr ArcSeries(double f) : a1(0), b1(0), c(0), d(0), e(0), scale(0) {
    const double e2 = 2 * f - f * f, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
    a1 = 1 + 3.0 / 4 * e2 + 45.0 / 64 * e4 + 175.0 / 256 * e6 + 11025.0 / 16384 * e8;
    b1 = 3.0 / 4 * e2 + 15.0 / 16 * e4 + 525.0 / 512 * e6 + 2205.0 / 2048 * e8;
    c = 15.0 / 64 * e4 + 105.0 / 256 * e6 + 2205.0 / 4096 * e8;
    d = 35.0 / 512 * e6 + 315.0 / 2048 * e8;
    e = 315.0 / 16384 * e8;
    // Equal to a(1 - e^2), which multiplies the whole series in Arc.
    scale = kDeclinationA * (1 - e2);
  }
  double Arc(double B) const {
    return scale * (a1 * B - b1 / 2 * std::sin(2 * B) + c / 4 * std::sin(4 * B) - d / 6 * std::sin(6 * B) +
                    e / 8 * std::sin(8 * B));
  }
};

constexpr ArcSeries kWgs84Arc(kDeclinationF);
constexpr double kE2 = 2 * kDeclinationF - kDeclinationF * kDeclinationF;

// A value within kEps of 0 counts as first quadrant, while 90 itself does not. The fourth quadrant
// runs from just above 270 to 360.
bool FirstQuadrant(double a) { return (a > kEps && a < 90) || std::fabs(a) < kEps; }
bool FourthQuadrant(double a) { return (a > 270 && a < 360) || std::fabs(a - 360) < kEps; }

}  // namespace

double MeridianArc(double f, double B) {
  // The exact comparison reuses the precomputed WGS 84 coefficients; any other flattening builds
  // its series on each call.
  if (f == kDeclinationF) return kWgs84Arc.Arc(B);
  return ArcSeries(f).Arc(B);
}

// Redfearn's formulae with psi = N / M and t = tan B, as in the classical
// Gauss-Krueger tables.
xyhCoord GaussProjection(double B, double L, double h, double L0) {
  const double phi = B * kRad, w = (L - L0) * kRad;
  const double s = std::sin(phi), c = std::cos(phi), t = std::tan(phi);
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double q = 1 - kE2 * s * s;
  const double N = kDeclinationA / std::sqrt(q);
  const double M = kDeclinationA * (1 - kE2) / (q * std::sqrt(q));
  const double psi = N / M, psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi2 * psi2;
  const double w2 = w * w, w3 = w2 * w, w4 = w2 * w2, w5 = w4 * w, w6 = w4 * w2, w7 = w6 * w, w8 = w4 * w4;
  const double c2 = c * c, c3 = c2 * c, c5 = c3 * c2, c7 = c5 * c2;

  const double m = MeridianArc(kDeclinationF, phi) - MeridianArc(kDeclinationF, 0);
  const double x = m + w2 / 2 * N * s * c + w4 / 24 * N * s * c3 * (4 * psi2 + psi - t2) +
                   w6 / 720 * N * s * c5 *
                       (8 * psi4 * (11 - 24 * t2) - 28 * psi3 * (1 - 6 * t2) + psi2 * (1 - 32 * t2) - psi * 2 * t2 + t4) +
                   w8 / 40320 * N * s * c7 * (1385 - 3111 * t2 + 543 * t4 - t6);
  const double y = w * N * c + w3 / 6 * N * c3 * (psi - t2) +
                   w5 / 120 * N * c5 * (4 * psi3 * (1 - 6 * t2) + psi2 * (1 + 8 * t2) - psi * 2 * t2 + t4) +
                   w7 / 5040 * N * c7 * (61 - 479 * t2 + 179 * t4 - t6);
  // The 500000 m false easting keeps y positive west of the central meridian.
  return xyhCoord{x, y + 500000.0, h};
}

// Examples: (1,1) gives 45, (1,-1) gives -45+360 = 315, (-1,1) gives -45+180 = 135, (-1,-1) gives
// 45+180 = 225, and (-1,0) gives 180.
double CalcAzimuth(double dx, double dy) {
  if (std::fabs(dx) < kEps) {
    if (std::fabs(dy) < kEps) return 0;
    return dy > kEps ? 90 : 270;
  }
  if (dx > kEps) {
    if (dy > kEps) return std::atan(dy / dx) / kRad;
    if (dy < -kEps) return std::atan(dy / dx) / kRad + 360;
    return 0;
  }
  if (std::fabs(dy) > kEps) return std::atan(dy / dx) / kRad + 180;
  return 180;
}

double AngleDifference(double a, double b) {
  // Example: a=10 and b=350 give 370-350 = 20; a=350 and b=10 give 340-360 = -20, instead of 340.
  if (FirstQuadrant(a) && FourthQuadrant(b)) return (a + 360) - b;
  if (FirstQuadrant(b) && FourthQuadrant(a)) return (a - b) - 360;
  return a - b;
}

double Average4(double a, double b, double c, double d) { return (a + b + c + d) * 0.25; }

// The int cast truncates toward zero: 116.4 gives 116, 116.5 gives 117, and -116.6 becomes -116.1,
// which gives -116.
double DeclinationCentralMeridian(double meanLongitude) { return static_cast<int>(meanLongitude + 0.5); }

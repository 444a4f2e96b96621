// Constants and small helpers shared by the projection functions.
#pragma once

#include <algorithm>
#include <cmath>

namespace cartwell::projmath {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
// 90 degrees less one arc-second: the latitude limit of several set-ups.
inline constexpr double kMaxLat = 1.5707914786580854;
inline constexpr double kOneDegree = 0.017453292519943295;
inline constexpr double kNineDegrees = 0.15707963267948966;

inline bool Outside(double v, double lo, double hi) { return v < lo || v > hi; }

// An ellipsoid is usable when a > 0 and 1/f lies in [250, 350].
inline bool BadAxis(double a) { return a <= 0.0; }
inline bool BadFlattening(double f) {
  const double inv = 1.0 / f;
  return !(inv >= 250.0 && inv <= 350.0);
}

// A central meridian above pi is kept one turn lower.
inline double ReduceMeridian(double lon0) { return lon0 > kPi ? lon0 - kTwoPi : lon0; }

// Brings a longitude difference into [-pi, pi] with one step each way.
inline double ReduceDelta(double d) {
  if (d > kPi) d -= kTwoPi;
  if (d < -kPi) d += kTwoPi;
  return d;
}

// The normalisation most inverse conversions apply to their result.
inline void NormaliseResult(double& lat, double& lon) {
  if (lat > kHalfPi) lat = kHalfPi;
  else if (lat < -kHalfPi) lat = -kHalfPi;
  if (lon > kPi) lon -= kTwoPi;
  if (lon < -kPi) lon += kTwoPi;
  if (lon > kPi) lon = kPi;
  else if (lon < -kPi) lon = -kPi;
}

// Conformal-latitude helper of the conic and oblique projections:
// t(phi) = tan(pi/4 - phi/2) / ((1 - e sin phi)/(1 + e sin phi))^(e/2).
inline double ConformalT(double phi, double e) {
  const double s = e * std::sin(phi);
  return std::tan(kPi / 4.0 - phi / 2.0) / std::pow((1.0 - s) / (1.0 + s), e / 2.0);
}

// m(phi) = cos phi / sqrt(1 - e^2 sin^2 phi).
inline double ConicM(double phi, double e) {
  const double s = e * std::sin(phi);
  return std::cos(phi) / std::sqrt(1.0 - s * s);
}

// Authalic q(phi) for an eccentricity e (e > 0).
inline double AuthalicQ(double phi, double e) {
  const double e2 = e * e;
  const double s = std::sin(phi);
  const double es = e * s;
  return (1.0 - e2) * (s / (1.0 - e2 * s * s) - (1.0 / (2.0 * e)) * std::log((1.0 - es) / (1.0 + es)));
}

inline constexpr double kWgs84A = 6378137.0;
inline constexpr double kWgs84F = 1.0 / 298.257223563;

// Radius of the sphere with the ellipsoid's area.
inline double AuthalicRadius(double a, double f) {
  const double es = 2.0 * f - f * f;
  const double es4 = es * es, es6 = es4 * es;
  return a * (1.0 - es / 6.0 - 17.0 * es4 / 360.0 - 67.0 * es6 / 3024.0);
}

inline double SafeAsin(double x) { return std::asin(std::clamp(x, -1.0, 1.0)); }

// Ellipsoid bits of the sphere projections' set-ups.
inline long CheckEllipsoid(double a, double f) {
  long mask = 0;
  if (BadAxis(a)) mask |= 0x40;
  if (BadFlattening(f)) mask |= 0x80;
  return mask;
}

// Range bits of a forward conversion: latitude 0x1, longitude 0x2.
inline long CheckForward(double lat, double lon) {
  long mask = 0;
  if (Outside(lat, -kHalfPi, kHalfPi)) mask |= 0x1;
  if (Outside(lon, -kPi, kTwoPi)) mask |= 0x2;
  return mask;
}

}  // namespace cartwell::projmath

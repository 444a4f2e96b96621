/*
 * Implements an oblique Mercator projection on top of the hot:: core routines. It can be set up in
 * two ways: from a centre point and the azimuth of the central line (SetObliqueMercatorRSO), or
 * from two points on the central line (SetObliqueMercator). Both set-ups store the ellipsoid,
 * false origin and scale, then derive the natural-origin longitude lambda0_, the angle gamma0_ and
 * the rotation cosR_/sinR_. The conversions repack the cached constants with hot::Pack, let the
 * core work in its uv frame, and rotate between uv and easting/northing. A set-up must therefore
 * run before any conversion.
 */
#include "cartwell/ObliqueMercatorProjection.h"

#include <cmath>

#include "projection/HotineCore.h"

using namespace cartwell::projmath;
namespace hot = cartwell::hotine;

CObliqueMercatorProjection::CObliqueMercatorProjection()
    : phic_(45.0 * kOneDegree),
      lam1_(-5.0 * kOneDegree),
      phi1_(40.0 * kOneDegree),
      lam2_(5.0 * kOneDegree),
      phi2_(50.0 * kOneDegree) {
  // Defaults to a two-point set-up whose central line runs through 40° N 5° W and 50° N 5° E, with
  // centre latitude 45°, no false origin and unit scale. It uses whatever a_ and f_ hold.
  SetObliqueMercator(a_, f_, phic_, lam1_, phi1_, lam2_, phi2_, 0.0, 0.0, 1.0);
}

double CObliqueMercatorProjection::omercT(double phi, double s, double h) {
  // Equals ConformalT when s is e·sin(phi) and h is e/2.
  return std::tan(kPi / 4.0 - phi / 2.0) / std::pow((1.0 - s) / (1.0 + s), h);
}

double CObliqueMercatorProjection::Gamma0() const { return gamma0_; }
double CObliqueMercatorProjection::NaturalOriginLongitude() const { return lambda0_; }

int CObliqueMercatorProjection::SetObliqueMercatorRSO(double a, double f, double phic,
                                                      double lamc, double alphac,
                                                      double falseEasting, double falseNorthing,
                                                      double kc) {
  a_ = a;
  f_ = f;
  phic_ = phic;
  alphac_ = alphac;
  falseNorthing_ = falseNorthing;
  falseEasting_ = falseEasting;
  k0_ = kc;
  hot::Constants c;
  hot::Centre(c, a, f, phic, kc);
  e_ = c.e;
  halfE_ = c.halfE;
  A_ = c.A;
  B_ = c.B;
  E_ = c.E;
  D_ = c.D;
  const double d2 = D_ * D_;
  double F;
  // When D² ≤ 1 there is no real root and F falls back to D. Otherwise the root takes the sign of
  // the centre latitude, so southern centres use D − √(D² − 1).
  if (d2 - 1.0 <= 0.0) {
    F = D_;
  } else {
    const double root = std::sqrt(d2 - 1.0);
    F = D_ + (phic < 0.0 ? -root : root);
  }
  gamma0_ = std::asin(std::sin(alphac) / D_);
  // Moves from the centre longitude back along the central line to the natural origin. In this
  // set-up the output rotation equals gamma0_, whereas the two-point set-up rotates by alphac_.
  lambda0_ = lamc - std::asin((F - 1.0 / F) / 2.0 * std::tan(gamma0_)) / B_;
  cosGamma0_ = std::cos(gamma0_);
  sinGamma0_ = std::sin(gamma0_);
  cosR_ = cosGamma0_;
  sinR_ = sinGamma0_;
  return 0;
}

int CObliqueMercatorProjection::SetObliqueMercator(double a, double f, double phic, double lam1,
                                                   double phi1, double lam2, double phi2,
                                                   double falseEasting, double falseNorthing,
                                                   double kc) {
  a_ = a;
  f_ = f;
  phic_ = phic;
  lam1_ = lam1;
  phi1_ = phi1;
  lam2_ = lam2;
  phi2_ = phi2;
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  k0_ = kc;
  hot::Constants c;
  hot::Centre(c, a, f, phic, kc);
  e_ = c.e;
  halfE_ = c.halfE;
  A_ = c.A;
  B_ = c.B;
  E_ = c.E;
  D_ = c.D;
  const double h = std::pow(hot::ConformalT(phi1, e_), B_);
  const double l = std::pow(hot::ConformalT(phi2, e_), B_);
  const double F = E_ / h;
  const double G = (F - 1.0 / F) / 2.0;
  const double J = (E_ * E_ - l * h) / (E_ * E_ + l * h);
  const double P = (l - h) / (l + h);
  const double d = lam1_ - lam2_;
  // Puts lam2 within half a turn of lam1: lam1 = 170° and lam2 = −170° give d = 340°, so lam2
  // becomes 190°.
  if (d < -kPi) lam2_ -= kTwoPi;
  if (d > kPi) lam2_ += kTwoPi;
  lambda0_ = (lam1_ + lam2_) / 2.0 - std::atan(J * std::tan(B_ * (lam1_ - lam2_) / 2.0) / P) / B_;
  const double d0 = lam1_ - lambda0_;
  // Keeps lambda0_ within half a turn of lam1, so the sine below sees the short difference.
  if (d0 < -kPi) lambda0_ -= kTwoPi;
  if (d0 > kPi) lambda0_ += kTwoPi;
  gamma0_ = std::atan(std::sin(B_ * (lam1_ - lambda0_)) / G);
  cosGamma0_ = std::cos(gamma0_);
  sinGamma0_ = std::sin(gamma0_);
  // Here the azimuth is derived from gamma0_ and drives the output rotation.
  alphac_ = std::asin(D_ * sinGamma0_);
  cosR_ = std::cos(alphac_);
  sinR_ = std::sin(alphac_);
  return 0;
}

int CObliqueMercatorProjection::convertFromGeodetic(double latitude, double longitude,
                                                    double* easting, double* northing) const {
  const hot::Constants c =
      hot::Pack(e_, halfE_, A_, B_, E_, D_, cosGamma0_, sinGamma0_, lambda0_);
  const double dlam = ReduceDelta(longitude - lambda0_);
  double u = 0.0, v = 0.0;
  // On failure both outputs are zeroed and 1 is returned. On success uv is rotated by the set-up's
  // angle and the false origin is added.
  if (!hot::Forward(c, latitude, dlam, u, v)) {
    *easting = 0.0;
    *northing = 0.0;
    return 1;
  }
  *easting = falseEasting_ + v * cosR_ + u * sinR_;
  *northing = falseNorthing_ + u * cosR_ - v * sinR_;
  return 0;
}

// Takes the northing first and zeroes the outputs, so a failure leaves 0, 0.
int CObliqueMercatorProjection::convertToGeodetic(double northing, double easting,
                                                  double* latitude, double* longitude) const {
  *latitude = 0.0;
  *longitude = 0.0;
  const hot::Constants c =
      hot::Pack(e_, halfE_, A_, B_, E_, D_, cosGamma0_, sinGamma0_, lambda0_);
  const double dn = northing - falseNorthing_;
  const double de = easting - falseEasting_;
  // Undoes the forward rotation with its transpose.
  const double v = de * cosR_ - dn * sinR_;
  const double u = dn * cosR_ + de * sinR_;
  double lat = 0.0, lon = 0.0;
  if (!hot::Inverse(c, u, v, 60, lat, lon)) return 1;
  // Latitudes within 2e-7 rad of zero snap to 0 and latitude is clamped to the poles. Longitude is
  // wrapped by one turn each way, snapped near zero, then clamped to ±π.
  if (std::fabs(lat) < 2.0e-7) lat = 0.0;
  if (lat > kHalfPi) lat = kHalfPi;
  else if (lat < -kHalfPi) lat = -kHalfPi;
  if (lon > kPi) lon -= kTwoPi;
  if (lon < -kPi) lon += kTwoPi;
  if (std::fabs(lon) < 2.0e-7) lon = 0.0;
  if (lon > kPi) lon = kPi;
  else if (lon < -kPi) lon = -kPi;
  *latitude = lat;
  *longitude = lon;
  return 0;
}

/*
 * Sets up and applies an oblique Mercator projection whose central line is fixed by two points,
 * using the hotine namespace routines for the core math. Set_Oblique_Mercator_Parameters validates
 * inputs, takes the centre constants from hot::Centre, and derives lambda0_, gamma0_, alphac_ and
 * the centre offset uc_. The conversions repack those members with hot::Pack for hot::Forward or
 * hot::Inverse, then rotate between the (u, v) frame and easting/northing. Range errors return a
 * bit mask without writing outputs; bit 0x4000 only warns.
 */
#include "cartwell/TwoPointObliqueMercatorProjection.h"

#include <cmath>

#include "projection/HotineCore.h"

using namespace cartwell::projmath;
namespace hot = cartwell::hotine;

// The default parameters run through the same Set call so every derived member is filled at
// construction; its mask is not checked.
CTwoPointObliqueMercatorProjection::CTwoPointObliqueMercatorProjection()
    : phic_(45.0 * kOneDegree),
      phi1_(40.0 * kOneDegree),
      lam1_(-5.0 * kOneDegree),
      phi2_(50.0 * kOneDegree),
      lam2_(5.0 * kOneDegree) {
  Set_Oblique_Mercator_Parameters(a_, f_, phic_, phi1_, lam1_, phi2_, lam2_, 0.0, 0.0, 1.0);
}

long CTwoPointObliqueMercatorProjection::Set_Oblique_Mercator_Parameters(
    double a, double f, double originLatitude, double latitude1, double longitude1,
    double latitude2, double longitude2, double falseEasting, double falseNorthing,
    double scaleFactor) {
  // The first latitude may not be zero, and the two latitudes may not be equal or lie on opposite
  // sides of the equator; latitudes equal to ±pi/2 are rejected. Any set bit returns before a
  // member changes.
  long mask = 0;
  if (originLatitude <= -kHalfPi || originLatitude >= kHalfPi) mask |= 0x4;
  if (latitude1 <= -kHalfPi || latitude1 >= kHalfPi || latitude1 == 0.0) mask |= 0x8;
  if (latitude2 <= -kHalfPi || latitude2 >= kHalfPi) mask |= 0x10;
  if (Outside(longitude1, -kPi, kTwoPi)) mask |= 0x20;
  if (Outside(longitude2, -kPi, kTwoPi)) mask |= 0x40;
  if (latitude1 == latitude2) mask |= 0x80;
  if ((latitude1 < 0.0 && latitude2 > 0.0) || (latitude1 > 0.0 && latitude2 < 0.0)) mask |= 0x100;
  if (BadAxis(a)) mask |= 0x800;
  if (BadFlattening(f)) mask |= 0x1000;
  if (!(scaleFactor >= 0.3 && scaleFactor <= 3.0)) mask |= 0x2000;
  if (mask) return mask;

  a_ = a;
  f_ = f;
  phic_ = originLatitude;
  phi1_ = latitude1;
  lam1_ = longitude1;
  phi2_ = latitude2;
  lam2_ = longitude2;
  k0_ = scaleFactor;
  falseNorthing_ = falseNorthing;
  falseEasting_ = falseEasting;

  hot::Constants c;
  hot::Centre(c, a, f, originLatitude, scaleFactor);
  e_ = c.e;
  halfE_ = c.halfE;
  A_ = c.A;
  B_ = c.B;
  E_ = c.E;
  D_ = c.D;
  // D_ squared is clamped to at least 1 so the square root below never sees a negative number; s =
  // sqrt(D² − 1) then feeds uc_.
  double d2 = D_ * D_;
  if (d2 < 1.0) d2 = 1.0;
  const double s = std::sqrt(d2 - 1.0);
  // h and l are the two points' ConformalT values raised to B_. F, G, J and P are the intermediate
  // terms from which the central line's longitude lambda0_ is solved.
  const double h = std::pow(ConformalT(latitude1, e_), B_);
  const double l = std::pow(ConformalT(latitude2, e_), B_);
  const double F = E_ / h;
  const double G = (F - 1.0 / F) / 2.0;
  const double J = (E_ * E_ - l * h) / (E_ * E_ + l * h);
  const double P = (l - h) / (l + h);
  // When the two longitudes are more than pi apart, lam2_ moves by 2pi so the pair spans the short
  // way. The stored lam2_ keeps this shift, so Get_Oblique_Mercator_Parameters can return a
  // longitude2 differing by 2pi. Example: lam1 170° and lam2 −170° give d = 340°, so lam2_ becomes
  // 190°.
  const double d = lam1_ - lam2_;
  if (d < -kPi) lam2_ -= kTwoPi;
  if (d > kPi) lam2_ += kTwoPi;
  lambda0_ = (lam1_ + lam2_) / 2.0 - std::atan(J * std::tan(B_ * (lam1_ - lam2_) / 2.0) / P) / B_;
  // lambda0_ is likewise moved by 2pi to stay within pi of lam1_, so the sine below uses the short
  // difference.
  const double d0 = lam1_ - lambda0_;
  if (d0 < -kPi) lambda0_ -= kTwoPi;
  if (d0 > kPi) lambda0_ += kTwoPi;
  gamma0_ = std::atan(std::sin(B_ * (lam1_ - lambda0_)) / G);
  cosGamma0_ = std::cos(gamma0_);
  sinGamma0_ = std::sin(gamma0_);
  // alphac_ is the rotation between the (u, v) frame and easting/northing. uc_ is the u value of
  // the centre, negated for a southern origin; the forward conversion subtracts it and the inverse
  // adds it back.
  alphac_ = std::asin(D_ * sinGamma0_);
  cosAlphac_ = std::cos(alphac_);
  sinAlphac_ = std::sin(alphac_);
  uc_ = (A_ / B_) * std::atan(s / cosAlphac_);
  if (originLatitude < 0.0) uc_ = -uc_;
  return 0;
}

void CTwoPointObliqueMercatorProjection::Get_Oblique_Mercator_Parameters(
    double& a, double& f, double& originLatitude, double& latitude1, double& longitude1,
    double& latitude2, double& longitude2, double& falseEasting, double& falseNorthing,
    double& scaleFactor) const {
  a = a_;
  f = f_;
  originLatitude = phic_;
  latitude1 = phi1_;
  longitude1 = lam1_;
  latitude2 = phi2_;
  longitude2 = lam2_;
  falseEasting = falseEasting_;
  falseNorthing = falseNorthing_;
  scaleFactor = k0_;
}

long CTwoPointObliqueMercatorProjection::Convert_Geodetic_To_Oblique_Mercator(
    double latitude, double longitude, double& easting, double& northing) const {
  long mask = 0;
  if (Outside(latitude, -kHalfPi, kHalfPi)) mask |= 0x1;
  if (Outside(longitude, -kPi, kTwoPi)) mask |= 0x2;
  if (mask) return mask;
  double dlam = longitude - lambda0_;
  // Longitudes 90 degrees or more from lambda0_ set the warning but are still converted after
  // ReduceDelta.
  if (std::fabs(dlam) >= kHalfPi) mask |= 0x4000;  // warning, results follow
  dlam = ReduceDelta(dlam);
  const hot::Constants c = hot::Pack(e_, halfE_, A_, B_, E_, D_, cosGamma0_, sinGamma0_, lambda0_);
  double u = 0.0, v = 0.0;
  if (!hot::Forward(c, latitude, dlam, u, v)) mask |= 0x2;  // at infinity: u = v = 0
  // Rotates (u − uc_, v) by alphac_. The inverse applies the transposed rotation, so the pair
  // round-trips apart from rounding.
  u -= uc_;
  easting = falseEasting_ + v * cosAlphac_ + u * sinAlphac_;
  northing = falseNorthing_ + u * cosAlphac_ - v * sinAlphac_;
  return mask;
}

long CTwoPointObliqueMercatorProjection::Convert_Oblique_Mercator_To_Geodetic(
    double easting, double northing, double& latitude, double& longitude) const {
  long mask = 0;
  // deltaEasting_ and deltaNorthing_ bound the accepted offsets; out-of-range input returns
  // 0x200/0x400 with the outputs unwritten.
  if (Outside(easting, falseEasting_ - deltaEasting_, falseEasting_ + deltaEasting_)) mask |= 0x200;
  if (Outside(northing, falseNorthing_ - deltaNorthing_, falseNorthing_ + deltaNorthing_))
    mask |= 0x400;
  if (mask) return mask;
  const double dx = easting - falseEasting_;
  const double dy = northing - falseNorthing_;
  const double v = dx * cosAlphac_ - dy * sinAlphac_;
  const double u = dy * cosAlphac_ + dx * sinAlphac_ + uc_;
  const hot::Constants c = hot::Pack(e_, halfE_, A_, B_, E_, D_, cosGamma0_, sinGamma0_, lambda0_);
  double lat = 0.0, lon = 0.0;
  // If hot::Inverse does not converge within kInverseRounds, kNoConvergence is returned on its own
  // and latitude and longitude are left unchanged.
  if (!hot::Inverse(c, u, v, kInverseRounds, lat, lon)) return kNoConvergence;
  // Near-zero values are snapped to zero, latitude is clamped to the poles, and longitude is
  // wrapped once, then clamped to ±pi. The warning compares the final longitude against lambda0_.
  if (std::fabs(lat) < 2.0e-7) lat = 0.0;
  if (lat > kHalfPi) lat = kHalfPi;
  else if (lat < -kHalfPi) lat = -kHalfPi;
  if (lon > kPi) lon -= kTwoPi;
  if (lon < -kPi) lon += kTwoPi;
  if (std::fabs(lon) < 2.0e-7) lon = 0.0;
  if (lon > kPi) lon = kPi;
  else if (lon < -kPi) lon = -kPi;
  if (std::fabs(lon - lambda0_) >= kHalfPi) mask |= 0x4000;
  latitude = lat;
  longitude = lon;
  return mask;
}

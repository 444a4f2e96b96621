/*
 * Implements a transverse cylindrical equal-area projection on an ellipsoid. Derive turns the
 * flattening into series coefficients plus qp_ and the origin's meridian distance m0_. The
 * a-series maps authalic to geodetic latitude, the b-series gives the footpoint from rectifying
 * latitude, and the c-series gives meridian distance. The set-up checks and stores its inputs,
 * derives the coefficients, then bounds the northings the inverse accepts by projecting the pole.
 * The forward conversion rotates the authalic latitude onto the central meridian and measures the
 * northing along it, and the inverse runs the same steps backwards.
 */
#include "cartwell/TransCylEqAreaProjection.h"

#include <algorithm>
#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

namespace {
constexpr double kQuarterMeridianSpan = 20003931.458986;
}

CTransCylEqAreaProjection::CTransCylEqAreaProjection() {
  a_ = 6378137.0;
  f_ = 1.0 / 298.257223563;
  // An origin latitude of 0 gives m0_ = 0.
  Derive(a_, f_, 0.0);
}

void CTransCylEqAreaProjection::Derive(double a, double f, double originLatitude) {
  es_ = 2.0 * f - f * f;
  e_ = std::sqrt(es_);
  oneMinusEs_ = 1.0 - es_;
  oneOverTwoE_ = 1.0 / (2.0 * e_);
  const double es4 = es_ * es_, es6 = es4 * es_;
  // qp_ is Q at the pole, where sin φ = 1.
  qp_ = oneMinusEs_ * (1.0 / oneMinusEs_ - oneOverTwoE_ * std::log((1.0 - e_) / (1.0 + e_)));
  a0_ = es_ / 3.0 + 31.0 * es4 / 180.0 + 517.0 * es6 / 5040.0;
  a1_ = 23.0 * es4 / 360.0 + 251.0 * es6 / 3780.0;
  a2_ = 761.0 * es6 / 45360.0;
  const double r = std::sqrt(1.0 - es_);
  const double e1 = (1.0 - r) / (1.0 + r);
  const double e1s = e1 * e1, e1c = e1s * e1, e1q = e1c * e1;
  b0_ = 3.0 * e1 / 2.0 - 27.0 * e1c / 32.0;
  b1_ = 21.0 * e1s / 16.0 - 55.0 * e1q / 32.0;
  b2_ = 151.0 * e1c / 96.0;
  b3_ = 1097.0 * e1q / 512.0;
  c0_ = 1.0 - es_ / 4.0 - 3.0 * es4 / 64.0 - 5.0 * es6 / 256.0;
  c1_ = 3.0 * es_ / 8.0 + 3.0 * es4 / 32.0 + 45.0 * es6 / 1024.0;
  c2_ = 15.0 * es4 / 256.0 + 45.0 * es6 / 1024.0;
  c3_ = 35.0 * es6 / 3072.0;
  // a_ must be set before MeridianDistance, which scales by it, and after the c coefficients,
  // which it also reads.
  a_ = a;
  m0_ = MeridianDistance(originLatitude);
}

double CTransCylEqAreaProjection::Q(double phi) const {
  const double s = std::sin(phi);
  const double es = e_ * s;
  return oneMinusEs_ * (s / (1.0 - es_ * s * s) - oneOverTwoE_ * std::log((1.0 - es) / (1.0 + es)));
}

double CTransCylEqAreaProjection::MeridianDistance(double phi) const {
  return a_ * (c0_ * phi - c1_ * std::sin(2.0 * phi) + c2_ * std::sin(4.0 * phi) -
               c3_ * std::sin(6.0 * phi));
}

long CTransCylEqAreaProjection::Set_Trans_Cyl_Eq_Area_Parameters(
    double a, double f, double originLatitude, double centralMeridian, double falseEasting,
    double falseNorthing, double scaleFactor) {
  long mask = 0;
  if (BadAxis(a)) mask |= 0x40;
  if (BadFlattening(f)) mask |= 0x80;
  if (Outside(originLatitude, -kHalfPi, kHalfPi)) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  // The bits are 0x40 axis, 0x80 flattening, 0x10 origin latitude, 0x20 central meridian and 0x100
  // scale outside [0.3, 3].
  if (Outside(scaleFactor, 0.3, 3.0)) mask |= 0x100;
  if (mask) return mask;

  a_ = a;
  f_ = f;
  originLat_ = originLatitude;
  originLon_ = ReduceMeridian(centralMeridian);
  falseNorthing_ = falseNorthing;
  falseEasting_ = falseEasting;
  scale_ = scaleFactor;
  Derive(a, f, originLatitude);

  // Northing limits from the far point; kept relative to the false northing
  // so the inverse does not count the false northing twice.
  double e = 0.0, n = 0.0;
  Convert_Geodetic_To_Trans_Cyl_Eq_Area(kHalfPi, kPi, e, n);
  const double p = n - falseNorthing_;
  // With origin (0, 0), the pole at longitude π gives cos Δλ = −1 and betac near −π/2. So p is
  // negative and the span sits above it. When p is exactly 0 neither branch runs and the limits
  // keep their earlier values.
  if (p > 0.0) {
    maxNorthing_ = p;
    minNorthing_ = p - kQuarterMeridianSpan;
  } else if (p < 0.0) {
    minNorthing_ = p;
    maxNorthing_ = p + kQuarterMeridianSpan;
  }
  return 0;
}

void CTransCylEqAreaProjection::Get_Trans_Cyl_Eq_Area_Parameters(
    double& a, double& f, double& originLatitude, double& centralMeridian, double& falseEasting,
    double& falseNorthing, double& scaleFactor) const {
  a = a_;
  f = f_;
  originLatitude = originLat_;
  centralMeridian = originLon_;
  falseEasting = falseEasting_;
  falseNorthing = falseNorthing_;
  scaleFactor = scale_;
}

long CTransCylEqAreaProjection::Convert_Geodetic_To_Trans_Cyl_Eq_Area(double latitude,
                                                                      double longitude,
                                                                      double& easting,
                                                                      double& northing) const {
  long mask = 0;
  if (Outside(latitude, -kHalfPi, kHalfPi)) mask |= 0x1;
  if (Outside(longitude, -kPi, kTwoPi)) mask |= 0x2;
  if (mask) return mask;
  // Measured before reduction. The point is still converted and the 0x200 bit returned with valid
  // outputs, so a nonzero return here does not always mean failure.
  if (std::fabs(longitude - originLon_) >= kHalfPi) mask |= 0x200;  // warning
  const double dlam = ReduceDelta(longitude - originLon_);

  double sinBeta;
  // An exact pole skips Q, so rounding in Q/qp_ cannot move it.
  if (latitude == kHalfPi) {
    sinBeta = 1.0;
  } else {
    sinBeta = std::clamp(Q(latitude) / qp_, -1.0, 1.0);
  }
  const double beta = std::asin(sinBeta);
  // betac is the authalic latitude rotated onto the central meridian; the a-series then turns it
  // into phic.
  const double betac = std::atan(std::tan(beta) / std::cos(dlam));
  const double phic = betac + a0_ * std::sin(2.0 * betac) + a1_ * std::sin(4.0 * betac) +
                      a2_ * std::sin(6.0 * betac);
  const double mc = MeridianDistance(phic);
  const double sphic = std::sin(phic);
  easting = falseEasting_ + a_ * std::cos(beta) * std::cos(phic) * std::sin(dlam) /
                                (scale_ * std::cos(betac) * std::sqrt(1.0 - es_ * sphic * sphic));
  northing = falseNorthing_ + scale_ * (mc - m0_);
  return mask;
}

long CTransCylEqAreaProjection::Convert_Trans_Cyl_Eq_Area_To_Geodetic(double easting,
                                                                      double northing,
                                                                      double& latitude,
                                                                      double& longitude) const {
  long mask = 0;
  if (Outside(easting, falseEasting_ + minEasting_, falseEasting_ + maxEasting_)) mask |= 0x4;
  if (Outside(northing, falseNorthing_ + minNorthing_, falseNorthing_ + maxNorthing_)) mask |= 0x8;
  if (mask) return mask;

  const double dx = easting - falseEasting_;
  const double dy = northing - falseNorthing_;
  // Turns the northing back into a meridian distance. mu is the rectifying latitude, and the
  // b-series gives the footpoint phic.
  const double mc = m0_ + dy / scale_;
  const double mu = mc / (a_ * c0_);
  const double phic = mu + b0_ * std::sin(2.0 * mu) + b1_ * std::sin(4.0 * mu) +
                      b2_ * std::sin(6.0 * mu) + b3_ * std::sin(8.0 * mu);
  const double sinBetac = std::clamp(Q(phic) / qp_, -1.0, 1.0);
  const double betac = std::asin(sinBetac);
  const double sphic = std::sin(phic);
  const double t = std::clamp(scale_ * dx * std::cos(betac) * std::sqrt(1.0 - es_ * sphic * sphic) /
                                  (a_ * std::cos(phic)),
                              -1.0, 1.0);
  // betaPrime is the angle off the central meridian; t was clamped so that rounding cannot push
  // asin out of range.
  const double betaPrime = -std::asin(t);
  const double beta = std::asin(std::cos(betaPrime) * sinBetac);
  double lat = beta + a0_ * std::sin(2.0 * beta) + a1_ * std::sin(4.0 * beta) +
               a2_ * std::sin(6.0 * beta);
  // The longitude comes from the rotation, then NormaliseResult clamps the latitude and wraps the
  // longitude.
  double lon = originLon_ - std::atan(std::tan(betaPrime) / std::cos(betac));
  NormaliseResult(lat, lon);
  latitude = lat;
  longitude = lon;
  return 0;
}

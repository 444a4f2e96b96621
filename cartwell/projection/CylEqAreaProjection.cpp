/*
 * Projects geodetic coordinates onto a cylindrical equal-area grid on an ellipsoid, and back.
 * Setting parameters stores the ellipsoid, the latitude of true scale, the central meridian and
 * the false origin. Derive then recomputes the eccentricity, the scale k0 and the latitude series
 * that both conversions read, so it must run after any change to a_, f_ or originLat_. The setter
 * also runs the forward conversion at the pole to fix the easting and northing limits that the
 * inverse checks its input against. Each call returns 0, or a bit mask naming the rejected
 * arguments.
 */
#include "cartwell/CylEqAreaProjection.h"

#include <algorithm>
#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

// Starts from the ellipsoid with a = 6378137 m and f = 1/298.257223563, and derives the constants
// from whatever originLat_ holds at construction.
CCylEqAreaProjection::CCylEqAreaProjection() : a_(6378137.0), f_(1.0 / 298.257223563) {
  Derive();
}

void CCylEqAreaProjection::Derive() {
  es_ = 2.0 * f_ - f_ * f_;
  const double es4 = es_ * es_, es6 = es4 * es_;
  e_ = std::sqrt(es_);
  // These are the coefficients of the series in e² that turns the authalic latitude beta back into
  // geodetic latitude in the inverse; each is cut off at e⁶.
  c0_ = es_ / 3.0 + 31.0 * es4 / 180.0 + 517.0 * es6 / 5040.0;
  c1_ = 23.0 * es4 / 360.0 + 251.0 * es6 / 3780.0;
  c2_ = 761.0 * es6 / 45360.0;
  const double s = std::sin(originLat_);
  // k0 is the scale along the latitude of true scale, cos φ0 / sqrt(1 − e² sin² φ0); at φ0 = 0 it
  // is exactly 1, so easting is then a times the longitude difference.
  k0_ = std::cos(originLat_) / std::sqrt(1.0 - es_ * s * s);
  ak0_ = a_ * k0_;
  twoK0_ = 2.0 * k0_;
}

long CCylEqAreaProjection::Set_Cyl_Eq_Area_Parameters(double a, double f, double originLatitude,
                                                      double centralMeridian, double falseEasting,
                                                      double falseNorthing) {
  long mask = 0;
  // A pole as latitude of true scale has no scale at all (k0 = 0): refused.
  if (!(originLatitude > -kHalfPi && originLatitude < kHalfPi)) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  if (BadAxis(a)) mask |= 0x40;
  if (BadFlattening(f)) mask |= 0x80;
  // Nothing is stored unless every check passes, so a refused call keeps the previous parameters.
  if (mask) return mask;

  a_ = a;
  f_ = f;
  originLat_ = originLatitude;
  originLon_ = ReduceMeridian(centralMeridian);
  falseNorthing_ = falseNorthing;
  falseEasting_ = falseEasting;
  // Derive must follow the stores above and come before the forward runs below, which read ak0_
  // and twoK0_.
  Derive();

  // Edges from forward runs at the pole; kept relative to the false origin so
  // the inverse does not count it twice. A refused run leaves its limit.
  double e = 0.0, n = 0.0;
  if (originLon_ > 0.0) {
    if (Convert_Geodetic_To_Cyl_Eq_Area(kHalfPi, originLon_ - kPi - kOneDegree, e, n) == 0)
      maxEasting_ = e - falseEasting_;
    if (Convert_Geodetic_To_Cyl_Eq_Area(kHalfPi, originLon_ - kPi, e, n) == 0)
      minEasting_ = e - falseEasting_;
  } else if (originLon_ < 0.0) {
    if (Convert_Geodetic_To_Cyl_Eq_Area(kHalfPi, originLon_ + kPi, e, n) == 0)
      maxEasting_ = e - falseEasting_;
    if (Convert_Geodetic_To_Cyl_Eq_Area(kHalfPi, originLon_ + kPi + kOneDegree, e, n) == 0)
      minEasting_ = e - falseEasting_;
  } else {
    if (Convert_Geodetic_To_Cyl_Eq_Area(kHalfPi, kPi, e, n) == 0) {
      maxEasting_ = e - falseEasting_;
      minEasting_ = -maxEasting_;
    }
  }
  // Northing depends only on latitude, so the pole at any accepted longitude gives the largest
  // offset; the inverse uses its absolute value on both sides of the false northing.
  if (Convert_Geodetic_To_Cyl_Eq_Area(kHalfPi, kPi, e, n) == 0) northingRange_ = n - falseNorthing_;
  return 0;
}

void CCylEqAreaProjection::Get_Cyl_Eq_Area_Parameters(double& a, double& f,
                                                      double& originLatitude,
                                                      double& centralMeridian,
                                                      double& falseEasting,
                                                      double& falseNorthing) const {
  a = a_;
  f = f_;
  originLatitude = originLat_;
  centralMeridian = originLon_;
  falseEasting = falseEasting_;
  falseNorthing = falseNorthing_;
}

long CCylEqAreaProjection::Convert_Geodetic_To_Cyl_Eq_Area(double latitude, double longitude,
                                                           double& easting,
                                                           double& northing) const {
  long mask = 0;
  if (Outside(latitude, -kHalfPi, kHalfPi)) mask |= 0x1;
  if (Outside(longitude, -kPi, kTwoPi)) mask |= 0x2;
  if (mask) return mask;
  const double dlam = ReduceDelta(longitude - originLon_);
  easting = ak0_ * dlam + falseEasting_;
  // Dividing by k0 here while easting multiplies by it keeps area true: the east-west stretch is
  // cancelled by the north-south squeeze.
  northing = a_ * AuthalicQ(latitude, e_) / twoK0_ + falseNorthing_;
  return 0;
}

long CCylEqAreaProjection::Convert_Cyl_Eq_Area_To_Geodetic(double easting, double northing,
                                                           double& latitude,
                                                           double& longitude) const {
  long mask = 0;
  if (Outside(easting, falseEasting_ + minEasting_, falseEasting_ + maxEasting_)) mask |= 0x4;
  const double range = std::fabs(northingRange_);
  if (Outside(northing, falseNorthing_ - range, falseNorthing_ + range)) mask |= 0x8;
  if (mask) return mask;

  const double dx = easting - falseEasting_;
  const double dy = northing - falseNorthing_;
  const double qp = AuthalicQ(kHalfPi, e_);
  // The ratio of the northing offset to the polar northing is sin beta. It is clamped because
  // rounding can push it just past ±1 at the poles, where asin would return NaN.
  const double x = std::clamp(twoK0_ * dy / (a_ * qp), -1.0, 1.0);
  const double beta = std::asin(x);
  double lat = beta + c0_ * std::sin(2.0 * beta) + c1_ * std::sin(4.0 * beta) +
               c2_ * std::sin(6.0 * beta);
  double lon = originLon_ + dx / ak0_;
  NormaliseResult(lat, lon);
  latitude = lat;
  longitude = lon;
  return 0;
}

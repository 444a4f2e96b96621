/*
 * Ellipsoidal normal Mercator, true to scale on a chosen origin latitude. Set_Mercator_Parameters
 * validates and stores the ellipsoid and origin, then derives the scale factor and the series
 * coefficients the inverse uses. It also sizes the inverse's accepted range by projecting a far
 * corner. Both conversions read only that stored state and return 0 or an error bit mask.
 */
#include "cartwell/MercatorProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

long CMercatorProjection::Set_Mercator_Parameters(double a, double f, double originLatitude,
                                                  double centralMeridian, double falseEasting,
                                                  double falseNorthing, double& scaleFactor) {
  long mask = 0;
  if (Outside(originLatitude, -kMaxLat, kMaxLat)) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  if (BadAxis(a)) mask |= 0x40;
  if (BadFlattening(f)) mask |= 0x80;
  if (mask) return mask;

  a_ = a;
  f_ = f;
  originLat_ = originLatitude;
  originLon_ = ReduceMeridian(centralMeridian);
  falseNorthing_ = falseNorthing;
  falseEasting_ = falseEasting;
  es_ = 2.0 * f - f * f;
  e_ = std::sqrt(es_);
  const double s = std::sin(originLatitude);
  // Scale at the equator that makes scale true at the origin latitude, cos(phi0) / sqrt(1 - e^2
  // sin^2 phi0). Example: an origin latitude of 0 gives 1.
  k_ = 1.0 / (std::sqrt(1.0 - es_ * s * s) / std::cos(originLatitude));
  const double e4 = es_ * es_, e6 = e4 * es_, e8 = e6 * es_;
  // Coefficients of the series that takes conformal latitude chi back to geodetic latitude.
  c2_ = es_ / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
  c4_ = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
  c6_ = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
  c8_ = 4279.0 * e8 / 161280.0;
  scaleFactor = k_;

  // Ranges of the inverse, from the far corner, measured from the false origin.
  double e = 0.0, n = 0.0;
  // The far corner is at kMaxLat, half a turn from the origin, with a 1% margin. If that
  // projection refuses, the previous ranges stay.
  if (Convert_Geodetic_To_Mercator(kMaxLat, originLon_ + kPi, e, n) == 0) {
    deltaEasting_ = std::fabs(e - falseEasting_) * 1.01;
    deltaNorthing_ = (n - falseNorthing_) * 1.01;
  }
  return 0;
}

long CMercatorProjection::Convert_Geodetic_To_Mercator(double latitude, double longitude,
                                                       double& easting, double& northing) const {
  long mask = 0;
  if (Outside(latitude, -kMaxLat, kMaxLat)) mask |= 0x1;
  if (Outside(longitude, -kPi, kTwoPi)) mask |= 0x2;
  if (mask) return mask;
  if (longitude > kPi) longitude -= kTwoPi;
  const double dlam = ReduceDelta(longitude - originLon_);
  // Latitude is limited to kMaxLat because this logarithm diverges at the poles.
  const double es = e_ * std::sin(latitude);
  northing = k_ * a_ *
                 std::log(std::tan(kPi / 4.0 + latitude / 2.0) *
                          std::pow((1.0 - es) / (1.0 + es), e_ / 2.0)) +
             falseNorthing_;
  easting = k_ * a_ * dlam + falseEasting_;
  return 0;
}

long CMercatorProjection::Convert_Mercator_To_Geodetic(double easting, double northing,
                                                       double& latitude, double& longitude) const {
  long mask = 0;
  if (Outside(easting, falseEasting_ - deltaEasting_, falseEasting_ + deltaEasting_)) mask |= 0x4;
  if (Outside(northing, falseNorthing_ - deltaNorthing_, falseNorthing_ + deltaNorthing_)) mask |= 0x8;
  if (mask) return mask;
  double lon = originLon_ + (easting - falseEasting_) / (k_ * a_);
  // chi is the conformal latitude recovered from the scaled northing.
  const double chi = kHalfPi - 2.0 * std::atan(1.0 / std::exp((northing - falseNorthing_) / (k_ * a_)));
  const double lat = chi + c2_ * std::sin(2.0 * chi) + c4_ * std::sin(4.0 * chi) +
                     c6_ * std::sin(6.0 * chi) + c8_ * std::sin(8.0 * chi);
  // Longitude is wrapped at most once in each direction.
  if (lon > kPi) lon -= kTwoPi;
  if (lon < -kPi) lon += kTwoPi;
  latitude = lat;
  longitude = lon;
  return 0;
}

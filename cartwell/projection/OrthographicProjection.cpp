/*
 * Implements a spherical orthographic projection on the sphere whose radius AuthalicRadius derives
 * from a and f. The set-up checks its inputs into a bit mask and stores them only when the mask is
 * zero. It caches the sine and cosine of the origin latitude and folds a central meridian above π
 * one turn lower. Forward conversion rejects points on the far hemisphere, and inverse conversion
 * rejects points outside the disc of that radius around the false origin. Both return 0 or the
 * mask, leaving the outputs untouched on error.
 */
#include "cartwell/OrthographicProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

COrthographicProjection::COrthographicProjection()
    : a_(kWgs84A), f_(kWgs84F), ra_(AuthalicRadius(kWgs84A, kWgs84F)) {}

long COrthographicProjection::Set_Orthographic_Parameters(double a, double f,
                                                          double originLatitude,
                                                          double centralMeridian,
                                                          double falseEasting,
                                                          double falseNorthing) {
  long mask = CheckEllipsoid(a, f);
  // Bits 0x40 and 0x80 come from the ellipsoid check. The central meridian may run up to 2π before
  // it is reduced.
  if (Outside(originLatitude, -kHalfPi, kHalfPi)) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  if (mask) return mask;
  a_ = a;
  f_ = f;
  ra_ = AuthalicRadius(a, f);
  originLat_ = originLatitude;
  sinLat0_ = std::sin(originLatitude);
  cosLat0_ = std::cos(originLatitude);
  originLon_ = ReduceMeridian(centralMeridian);
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  return 0;
}

void COrthographicProjection::Get_Orthographic_Parameters(double& a, double& f,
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

long COrthographicProjection::Convert_Geodetic_To_Orthographic(double latitude, double longitude,
                                                               double& easting,
                                                               double& northing) const {
  long mask = CheckForward(latitude, longitude);
  const double slat = std::sin(latitude), clat = std::cos(latitude);
  // cosc is the cosine of the angular distance from the origin. The unreduced longitude is fine
  // here because only its cosine is taken.
  const double cosc = sinLat0_ * slat + cosLat0_ * clat * std::cos(longitude - originLon_);
  // Bit 0x2 is the same one the longitude range check sets.
  if (cosc < 0.0) mask |= 0x2;  // on the hidden hemisphere
  if (mask) return mask;
  const double dlam = ReduceDelta(longitude - originLon_);
  easting = falseEasting_ + ra_ * clat * std::sin(dlam);
  northing = falseNorthing_ + ra_ * (cosLat0_ * slat - sinLat0_ * clat * std::cos(dlam));
  return 0;
}

long COrthographicProjection::Convert_Orthographic_To_Geodetic(double easting, double northing,
                                                               double& latitude,
                                                               double& longitude) const {
  long mask = 0;
  if (Outside(easting, falseEasting_ - ra_, falseEasting_ + ra_)) mask |= 0x4;
  if (Outside(northing, falseNorthing_ - ra_, falseNorthing_ + ra_)) mask |= 0x8;
  const double dx = easting - falseEasting_;
  const double dy = northing - falseNorthing_;
  const double rho = std::sqrt(dx * dx + dy * dy);
  // The disc test runs only when both box tests passed. For example, dx = dy = 0.8R gives rho ≈
  // 1.13R, so 0x100 is set.
  if (mask == 0 && rho > ra_) mask |= 0x100;
  if (mask) return mask;
  double lat, lon;
  if (rho == 0.0) {
    lat = originLat_;
    lon = originLon_;
  } else {
    // c is the angular distance from the origin; SafeAsin absorbs rounding just above 1.
    const double c = SafeAsin(rho / ra_);
    const double sc = std::sin(c), cc = std::cos(c);
    lat = SafeAsin(cc * sinLat0_ + dy * sc * cosLat0_ / rho);
    // The polar forms apply only when the origin latitude equals ±kMaxLat exactly. In the north
    // form, a point straight below the centre (dx = 0, dy < 0) gives atan2(0, positive) = 0, which
    // is the central meridian.
    if (originLat_ == kMaxLat) {
      lon = originLon_ + std::atan2(dx, -dy);
    } else if (originLat_ == -kMaxLat) {
      lon = originLon_ + std::atan2(dx, dy);
    } else {
      lon = originLon_ + std::atan2(dx * sc, rho * cosLat0_ * cc - dy * sinLat0_ * sc);
    }
  }
  NormaliseResult(lat, lon);
  latitude = lat;
  longitude = lon;
  return 0;
}

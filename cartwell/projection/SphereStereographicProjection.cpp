/*
 * Implements a spherical stereographic projection on the authalic-radius sphere. The set-up checks
 * its inputs into a bit mask and stores the origin with cached sines and cosines. It also flags a
 * polar origin and works out deltaEasting_, the easting half-width the inverse accepts. The
 * forward conversion picks a polar, equatorial or oblique formula. The inverse checks the easting
 * and northing bounds, then recovers the point from its distance and direction to the false
 * origin.
 */
#include "cartwell/SphereStereographicProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

CSphereStereographicProjection::CSphereStereographicProjection()
    : a_(kWgs84A), f_(kWgs84F), ra_(AuthalicRadius(kWgs84A, kWgs84F)), twoRa_(2.0 * ra_) {}

long CSphereStereographicProjection::Set_Stereographic_Parameters(double a, double f,
                                                                  double originLatitude,
                                                                  double centralMeridian,
                                                                  double falseEasting,
                                                                  double falseNorthing) {
  long mask = CheckEllipsoid(a, f);
  if (Outside(originLatitude, -kHalfPi, kHalfPi)) mask |= 0x4;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x8;
  if (mask) return mask;
  a_ = a;
  f_ = f;
  ra_ = AuthalicRadius(a, f);
  twoRa_ = 2.0 * ra_;
  originLat_ = originLatitude;
  sinLat0_ = std::sin(originLatitude);
  cosLat0_ = std::cos(originLatitude);
  originLon_ = ReduceMeridian(centralMeridian);
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  // An origin within 1e-10 rad of either pole counts as polar.
  polar_ = std::fabs(std::fabs(originLatitude) - kHalfPi) < 1.0e-10 ? 1 : 0;
  if (polar_ || std::fabs(originLatitude) < 1.0e-10) {
    deltaEasting_ = 1460090226.0;
  } else {
    // Otherwise the width comes from projecting the mirrored latitude one degree short of the
    // meridian opposite the origin. An origin longitude of −30° gives 149°, and +30° gives −151°.
    // If that conversion fails, deltaEasting_ keeps its earlier value.
    const double lon = originLon_ <= 0.0 ? originLon_ + kPi - kOneDegree
                                         : originLon_ - kPi - kOneDegree;
    double e = 0.0, n = 0.0;
    // Kept relative to the false easting, which the inverse adds itself.
    if (Convert_Geodetic_To_Stereographic(-originLatitude, lon, e, n) == 0)
      deltaEasting_ = std::fabs(e - falseEasting_);
  }
  return 0;
}

void CSphereStereographicProjection::Get_Stereographic_Parameters(
    double& a, double& f, double& originLatitude, double& centralMeridian, double& falseEasting,
    double& falseNorthing) const {
  a = a_;
  f = f_;
  originLatitude = originLat_;
  centralMeridian = originLon_;
  falseEasting = falseEasting_;
  falseNorthing = falseNorthing_;
}

long CSphereStereographicProjection::Convert_Geodetic_To_Stereographic(double latitude,
                                                                       double longitude,
                                                                       double& easting,
                                                                       double& northing) const {
  long mask = CheckForward(latitude, longitude);
  if (mask) return mask;
  const double dlam = ReduceDelta(longitude - originLon_);
  const double slat = std::sin(latitude), clat = std::cos(latitude);
  const double cdl = std::cos(dlam), sdl = std::sin(dlam);
  const double g = 1.0 + sinLat0_ * slat + cosLat0_ * clat * cdl;
  // g is 1 plus the cosine of the angular distance from the origin, so it nears zero only at the
  // antipode, where the scale grows without bound. The outputs are left unwritten there.
  if (std::fabs(g) <= 1.0e-10) return 0x2;  // the antipode of the origin
  if (polar_) {
    if (std::fabs(std::fabs(latitude) - kHalfPi) < 1.0e-10) {
      easting = falseEasting_;
      northing = falseNorthing_;
    } else if (originLat_ > 0.0) {
      // North polar radius is 2R·tan(45° − φ/2). Latitude 60° on the central meridian lands about
      // 0.536R below the false origin.
      const double r = twoRa_ * std::tan(kPi / 4.0 - latitude / 2.0);
      easting = falseEasting_ + r * sdl;
      northing = falseNorthing_ - r * cdl;
    } else {
      const double r = twoRa_ * std::tan(kPi / 4.0 + latitude / 2.0);
      easting = falseEasting_ + r * sdl;
      northing = falseNorthing_ + r * cdl;
    }
    return 0;
  }
  double k;
  if (std::fabs(originLat_) <= 1.0e-10) {
    // For an equatorial origin g reduces to 1 + cos φ cos Δλ, and the northing uses sin φ alone.
    k = twoRa_ / (1.0 + clat * cdl);
    northing = falseNorthing_ + k * slat;
  } else {
    k = twoRa_ / g;
    northing = falseNorthing_ + k * (cosLat0_ * slat - sinLat0_ * clat * cdl);
  }
  easting = falseEasting_ + k * clat * sdl;
  return 0;
}

long CSphereStereographicProjection::Convert_Stereographic_To_Geodetic(double easting,
                                                                       double northing,
                                                                       double& latitude,
                                                                       double& longitude) const {
  long mask = 0;
  // deltaNorthing_ bounds the northing the same way; the bits are 0x10 and 0x20.
  if (Outside(easting, falseEasting_ - deltaEasting_, falseEasting_ + deltaEasting_)) mask |= 0x10;
  if (Outside(northing, falseNorthing_ - deltaNorthing_, falseNorthing_ + deltaNorthing_))
    mask |= 0x20;
  if (mask) return mask;
  const double dx = easting - falseEasting_;
  const double dy = northing - falseNorthing_;
  const double rho = std::sqrt(dx * dx + dy * dy);
  double lat, lon;
  if (rho <= 1.0e-10) {
    lat = originLat_;
    lon = originLon_;
  } else {
    // c is the angular distance from the origin, inverting rho = 2R·tan(c/2).
    const double c = 2.0 * std::atan(rho / twoRa_);
    const double sc = std::sin(c), cc = std::cos(c);
    lat = SafeAsin(cc * sinLat0_ + dy * sc * cosLat0_ / rho);
    if (polar_ && originLat_ > 0.0) {
      lon = originLon_ + std::atan2(dx, -dy);
    } else if (polar_) {
      lon = originLon_ + std::atan2(dx, dy);
    } else {
      lon = originLon_ + std::atan2(dx * sc, rho * cosLat0_ * cc - dy * sinLat0_ * sc);
    }
  }
  if (std::fabs(lat) < 2.2e-8) lat = 0.0;
  if (lat > kHalfPi) lat = kHalfPi;
  else if (lat < -kHalfPi) lat = -kHalfPi;
  // Longitudes just past ±π, within 3.5e-6, snap to ±π instead of wrapping a full turn to the
  // other side.
  if (lon > kPi) lon = (lon - kPi < 3.5e-6) ? kPi : lon - kTwoPi;
  if (lon < -kPi) lon = (std::fabs(lon + kPi) < 3.5e-6) ? -kPi : lon + kTwoPi;
  if (std::fabs(lon) < 2.0e-7) lon = 0.0;
  if (lon > kPi) lon = kPi;
  else if (lon < -kPi) lon = -kPi;
  latitude = lat;
  longitude = lon;
  return 0;
}

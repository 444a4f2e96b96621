/*
 * Azimuthal equidistant projection on a sphere of the ellipsoid's authalic radius, keeping
 * distance and direction from the origin. The setter validates its inputs and caches the origin's
 * sine, cosine and absolute latitude. It also derives the easting and northing half-ranges that
 * the inverse checks against. For an oblique origin the easting range comes from running the
 * forward conversion, so the cached members must already be stored before that call. Polar,
 * equatorial and oblique origins take separate formula branches in both directions.
 */
#include "cartwell/AzimuthalEquidistantProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

CAzimuthalEquidistantProjection::CAzimuthalEquidistantProjection()
    : a_(kWgs84A), f_(kWgs84F), ra_(AuthalicRadius(kWgs84A, kWgs84F)) {}

long CAzimuthalEquidistantProjection::Set_Azimuthal_Equidistant_Parameters(
    double a, double f, double originLatitude, double centralMeridian, double falseEasting,
    double falseNorthing) {
  long mask = CheckEllipsoid(a, f);
  if (Outside(originLatitude, -kHalfPi, kHalfPi)) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  if (mask) return mask;
  a_ = a;
  f_ = f;
  ra_ = AuthalicRadius(a, f);
  sinLat0_ = std::sin(originLatitude);
  cosLat0_ = std::cos(originLatitude);
  absLat0_ = std::fabs(originLatitude);
  originLat_ = originLatitude;
  originLon_ = ReduceMeridian(centralMeridian);
  falseNorthing_ = falseNorthing;
  falseEasting_ = falseEasting;
  // Origins within 1e-10 rad of a pole use one fixed half-range for both axes, and an equatorial
  // origin uses another.
  if (std::fabs(absLat0_ - kHalfPi) < 1.0e-10) {
    deltaNorthing_ = deltaEasting_ = 20015110.0;
  } else if (absLat0_ >= 1.0e-10) {
    deltaNorthing_ = 19903915.0;
    // A point at the mirrored latitude and nearly opposite longitude lies near the far side of the
    // map, so its projected easting bounds the easting range; if the forward call fails, the
    // previous deltaEasting_ stays.
    const double lon = originLon_ > 0.0 ? originLon_ - kPi - kOneDegree
                                        : originLon_ + kPi - kOneDegree;
    double e = 0.0, n = 0.0;
    // Kept relative to the false easting, which the inverse adds itself.
    if (Convert_Geodetic_To_Azimuthal_Equidistant(-originLatitude, lon, e, n) == 0)
      deltaEasting_ = std::fabs(e - falseEasting_);
  } else {
    deltaNorthing_ = deltaEasting_ = 19903915.0;
  }
  return 0;
}

void CAzimuthalEquidistantProjection::Get_Azimuthal_Equidistant_Parameters(
    double& a, double& f, double& originLatitude, double& centralMeridian, double& falseEasting,
    double& falseNorthing) const {
  a = a_;
  f = f_;
  originLatitude = originLat_;
  centralMeridian = originLon_;
  falseEasting = falseEasting_;
  falseNorthing = falseNorthing_;
}

long CAzimuthalEquidistantProjection::Convert_Geodetic_To_Azimuthal_Equidistant(
    double latitude, double longitude, double& easting, double& northing) const {
  long mask = CheckForward(latitude, longitude);
  if (mask) return mask;
  const double dlam = ReduceDelta(longitude - originLon_);
  const double slat = std::sin(latitude), clat = std::cos(latitude);
  const double sdl = std::sin(dlam), cdl = std::cos(dlam);
  // For a polar origin the map is plain polar coordinates: radius ra_ times the angular distance
  // from that pole, angle dlam. At the north pole the northing falls as cos(dlam) grows; at the
  // south pole it rises.
  if (std::fabs(absLat0_ - kHalfPi) < 1.0e-10) {
    if (originLat_ >= 0.0) {
      const double k = ra_ * (kHalfPi - latitude);
      easting = falseEasting_ + k * sdl;
      northing = falseNorthing_ - k * cdl;
    } else {
      const double k = ra_ * (kHalfPi + latitude);
      easting = falseEasting_ + k * sdl;
      northing = falseNorthing_ + k * cdl;
    }
    return 0;
  }
  const bool equatorial = absLat0_ <= 1.0e-10;
  // cosz is the cosine of the angular distance z from the origin; an equatorial origin has
  // sinLat0_ = 0 and cosLat0_ = 1, which gives the shorter form.
  const double cosz = equatorial ? clat * cdl : sinLat0_ * slat + cosLat0_ * clat * cdl;
  // At z = 0 or π the factor z/sin z is 0/0. The origin maps to the false origin, while the
  // antipode has no single direction and is rejected.
  if (std::fabs(std::fabs(cosz) - 1.0) < 1.0e-14) {
    if (cosz < 0.0) return 0x100;  // the antipode of the origin
    easting = falseEasting_;
    northing = falseNorthing_;
    return 0;
  }
  const double z = std::acos(std::clamp(cosz, -1.0, 1.0));
  // k turns the unit direction components into arc length on the sphere: at z = π/2, sin z = 1 and
  // k = ra_·π/2.
  const double k = ra_ * z / std::sin(z);
  easting = falseEasting_ + k * clat * sdl;
  northing = equatorial ? falseNorthing_ + k * slat
                        : falseNorthing_ + k * (cosLat0_ * slat - sinLat0_ * clat * cdl);
  return 0;
}

long CAzimuthalEquidistantProjection::Convert_Azimuthal_Equidistant_To_Geodetic(
    double easting, double northing, double& latitude, double& longitude) const {
  long mask = 0;
  if (Outside(easting, falseEasting_ - deltaEasting_, falseEasting_ + deltaEasting_)) mask |= 0x4;
  if (Outside(northing, falseNorthing_ - deltaNorthing_, falseNorthing_ + deltaNorthing_))
    mask |= 0x8;
  if (mask) return mask;
  const double dx = easting - falseEasting_;
  const double dy = northing - falseNorthing_;
  const double rho = std::sqrt(dx * dx + dy * dy);
  double lat, lon;
  // Within 1e-10 of the false origin the direction is undefined, so the origin itself is returned.
  if (rho <= 1.0e-10) {
    lat = originLat_;
    lon = originLon_;
  } else {
    const double c = rho / ra_;
    const double sc = std::sin(c), cc = std::cos(c);
    lat = SafeAsin(cc * sinLat0_ + dy * sc * cosLat0_ / rho);
    // For a polar origin the general atan2 form degenerates, so the bearing is read straight from
    // dx and dy, with the sign of dy depending on which pole.
    if (std::fabs(absLat0_ - kHalfPi) >= 1.0e-10) {
      lon = originLon_ + std::atan2(dx * sc, rho * cosLat0_ * cc - dy * sinLat0_ * sc);
    } else if (originLat_ >= 0.0) {
      lon = originLon_ + std::atan2(dx, -dy);
    } else {
      lon = originLon_ + std::atan2(dx, dy);
    }
  }
  NormaliseResult(lat, lon);
  latitude = lat;
  longitude = lon;
  return 0;
}

/*
 * Maps geodetic coordinates to an equidistant cylindrical grid, and back, on a sphere whose radius
 * is the ellipsoid's authalic radius. Easting is linear in longitude, scaled by the cosine of the
 * standard parallel, and northing is linear in latitude. The inverse therefore just divides by the
 * same factors, ra_·cos and ra_. The setter validates its input, stores the parameters with their
 * derived products, then runs the forward conversion at the pole to set the easting limits the
 * inverse checks against.
 */
#include "cartwell/EquidistantCylProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

// The default standard parallel is the equator: raCosParallel_ starts equal to ra_ because cos 0 =
// 1.
CEquidistantCylProjection::CEquidistantCylProjection()
    : a_(kWgs84A), f_(kWgs84F), ra_(AuthalicRadius(kWgs84A, kWgs84F)), raCosParallel_(ra_) {}

long CEquidistantCylProjection::Set_Equidistant_Cyl_Parameters(double a, double f,
                                                               double standardParallel,
                                                               double centralMeridian,
                                                               double falseEasting,
                                                               double falseNorthing) {
  // CheckEllipsoid supplies the ellipsoid bits, and 0x10 and 0x20 mark the parallel and the
  // meridian; if any bit is set, the call returns before anything is stored.
  long mask = CheckEllipsoid(a, f);
  if (Outside(standardParallel, -kHalfPi, kHalfPi)) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  if (mask) return mask;
  a_ = a;
  f_ = f;
  ra_ = AuthalicRadius(a, f);
  parallel_ = standardParallel;
  cosParallel_ = std::cos(standardParallel);
  // This stored product is reused by both conversions; for example, with ra_ = 6371000 m and a 60°
  // parallel it is 3185500 m per radian of longitude.
  raCosParallel_ = ra_ * cosParallel_;
  originLon_ = ReduceMeridian(centralMeridian);
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;

  // Edges from forward runs at the pole, kept relative to the false easting.
  double e = 0.0, n = 0.0;
  // A forward run that fails leaves that edge at its previous value.
  if (originLon_ > 0.0) {
    if (Convert_Geodetic_To_Equidistant_Cyl(kHalfPi, originLon_ - kPi - kOneDegree, e, n) == 0)
      maxEasting_ = e - falseEasting_;
    if (Convert_Geodetic_To_Equidistant_Cyl(kHalfPi, originLon_ - kPi, e, n) == 0)
      minEasting_ = e - falseEasting_;
  } else if (originLon_ < 0.0) {
    if (Convert_Geodetic_To_Equidistant_Cyl(kHalfPi, originLon_ + kPi, e, n) == 0)
      maxEasting_ = e - falseEasting_;
    if (Convert_Geodetic_To_Equidistant_Cyl(kHalfPi, originLon_ + kPi + kOneDegree, e, n) == 0)
      minEasting_ = e - falseEasting_;
  } else if (Convert_Geodetic_To_Equidistant_Cyl(kHalfPi, kPi, e, n) == 0) {
    maxEasting_ = e - falseEasting_;
    // With the meridian at zero the grid is symmetric, so the west edge mirrors the east edge.
    minEasting_ = -maxEasting_;
  }
  return 0;
}

void CEquidistantCylProjection::Get_Equidistant_Cyl_Parameters(double& a, double& f,
                                                               double& standardParallel,
                                                               double& centralMeridian,
                                                               double& falseEasting,
                                                               double& falseNorthing) const {
  a = a_;
  f = f_;
  standardParallel = parallel_;
  centralMeridian = originLon_;
  falseEasting = falseEasting_;
  falseNorthing = falseNorthing_;
}

long CEquidistantCylProjection::Convert_Geodetic_To_Equidistant_Cyl(double latitude,
                                                                    double longitude,
                                                                    double& easting,
                                                                    double& northing) const {
  long mask = CheckForward(latitude, longitude);
  if (mask) return mask;
  const double dlam = ReduceDelta(longitude - originLon_);
  easting = falseEasting_ + raCosParallel_ * dlam;
  // Northing is arc length along the meridian on the sphere: 0.1 rad of latitude at ra_ = 6371000
  // m gives 637100 m above the false northing.
  northing = falseNorthing_ + ra_ * latitude;
  return 0;
}

long CEquidistantCylProjection::Convert_Equidistant_Cyl_To_Geodetic(double easting,
                                                                    double northing,
                                                                    double& latitude,
                                                                    double& longitude) const {
  long mask = 0;
  // Easting (0x4) and northing (0x8) are both checked before returning, so one mask can carry both
  // bits.
  if (Outside(easting, falseEasting_ + minEasting_, falseEasting_ + maxEasting_)) mask |= 0x4;
  if (Outside(northing, falseNorthing_ - deltaNorthing_, falseNorthing_ + deltaNorthing_))
    mask |= 0x8;
  if (mask) return mask;
  double lat = (northing - falseNorthing_) / ra_;
  // Dividing by raCosParallel_ undoes the forward scale, so a point at the false easting lands on
  // the central meridian.
  double lon = originLon_ + (easting - falseEasting_) / raCosParallel_;
  NormaliseResult(lat, lon);
  latitude = lat;
  longitude = lon;
  return 0;
}

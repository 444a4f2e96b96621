/*
 * Albers equal-area conic projection on an ellipsoid, with the cone constants cached in members.
 * Set_Albers_Parameters checks every input first and changes nothing if any check fails. Only
 * after all checks pass does it store the values and call Derive, which must run before any
 * conversion because both directions read n_, c_, aOverN_ and rho0_. The forward conversion maps
 * latitude to a radius rho and longitude to a cone angle. The inverse recovers the angle with
 * atan2 and the latitude by iteration from the authalic value q.
 */
#include "cartwell/AlbersProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

CAlbersProjection::CAlbersProjection()
    : a_(6378137.0),
      f_(1.0 / 298.257223563),
      originLat_(45.0 * kOneDegree),
      parallel1_(40.0 * kOneDegree),
      parallel2_(50.0 * kOneDegree) {
  Derive();
}

// Recomputes the eccentricity terms and the cone constants from a_, f_ and the three latitudes;
// each setter that changes them must call it again.
void CAlbersProjection::Derive() {
  es_ = 2.0 * f_ - f_ * f_;
  e_ = std::sqrt(es_);
  oneMinusEs_ = 1.0 - es_;
  twoE_ = 2.0 * e_;
  const double q0 = AuthalicQ(originLat_, e_);
  const double m1 = ConicM(parallel1_, e_);
  const double q1 = AuthalicQ(parallel1_, e_);
  // Distinct parallels give the secant cone n = (m1² − m2²)/(q2 − q1); parallels within 1e-10 rad
  // of each other would make that 0/0, so the tangent cone n = sin(parallel1) is used instead.
  if (std::fabs(parallel1_ - parallel2_) > 1.0e-10) {
    const double m2 = ConicM(parallel2_, e_);
    const double q2 = AuthalicQ(parallel2_, e_);
    n_ = (m1 * m1 - m2 * m2) / (q2 - q1);
  } else {
    n_ = std::sin(parallel1_);
  }
  c_ = m1 * m1 + n_ * q1;
  aOverN_ = a_ / n_;
  // Where c_ falls below n·q0, the radius is set to 0 rather than taking the root of a negative
  // number.
  rho0_ = c_ < n_ * q0 ? 0.0 : aOverN_ * std::sqrt(c_ - n_ * q0);
}

long CAlbersProjection::Set_Albers_Parameters(double a, double f, double originLatitude,
                                              double centralMeridian, double standardParallel1,
                                              double standardParallel2, double falseEasting,
                                              double falseNorthing) {
  // Each rejected input sets its own bit and all checks run, so faults combine: an origin latitude
  // outside ±π/2 together with a bad axis returns 0x10 | 0x40 = 0x50, and no member is touched.
  long mask = 0;
  if (Outside(originLatitude, -kHalfPi, kHalfPi)) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  if (BadAxis(a)) mask |= 0x40;
  if (BadFlattening(f)) mask |= 0x80;
  if (Outside(standardParallel1, -kHalfPi, kHalfPi)) mask |= 0x100;
  if (Outside(standardParallel2, -kHalfPi, kHalfPi)) mask |= 0x200;
  // Both parallels at 0 would reach the tangent branch of Derive with n = sin(0) = 0 and divide a_
  // by zero; that pair also matches the next test, so it returns 0x400 | 0x800 = 0xC00.
  if (standardParallel1 == 0.0 && standardParallel2 == 0.0) mask |= 0x400;
  if (standardParallel1 == -standardParallel2) mask |= 0x800;
  if (mask) return mask;

  a_ = a;
  f_ = f;
  originLat_ = originLatitude;
  parallel1_ = standardParallel1;
  parallel2_ = standardParallel2;
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  originLon_ = ReduceMeridian(centralMeridian);
  Derive();
  return 0;
}

void CAlbersProjection::Get_Albers_Parameters(double& a, double& f, double& originLatitude,
                                              double& centralMeridian, double& standardParallel1,
                                              double& standardParallel2, double& falseEasting,
                                              double& falseNorthing) const {
  a = a_;
  f = f_;
  originLatitude = originLat_;
  centralMeridian = originLon_;
  standardParallel1 = parallel1_;
  standardParallel2 = parallel2_;
  falseEasting = falseEasting_;
  falseNorthing = falseNorthing_;
}

long CAlbersProjection::Convert_Geodetic_To_Albers(double latitude, double longitude,
                                                   double& easting, double& northing) const {
  long mask = 0;
  if (Outside(latitude, -kHalfPi, kHalfPi)) mask |= 0x1;
  if (Outside(longitude, -kPi, kTwoPi)) mask |= 0x2;
  if (mask) return mask;
  const double dlam = ReduceDelta(longitude - originLon_);
  const double nq = n_ * AuthalicQ(latitude, e_);
  const double rho = c_ < nq ? 0.0 : aOverN_ * std::sqrt(c_ - nq);
  // The cone angle is the longitude offset scaled by n_: with n_ = 0.7, 90° of longitude opens to
  // 63° on the map.
  const double theta = n_ * dlam;
  easting = rho * std::sin(theta) + falseEasting_;
  northing = rho0_ - rho * std::cos(theta) + falseNorthing_;
  return 0;
}

long CAlbersProjection::Convert_Albers_To_Geodetic(double easting, double northing,
                                                   double& latitude, double& longitude) const {
  long mask = 0;
  if (Outside(easting, falseEasting_ - deltaEasting_, falseEasting_ + deltaEasting_)) mask |= 0x4;
  if (Outside(northing, falseNorthing_ - deltaNorthing_, falseNorthing_ + deltaNorthing_)) mask |= 0x8;
  if (mask) return mask;

  double dx = easting - falseEasting_;
  const double dy = northing - falseNorthing_;
  double r = rho0_ - dy;
  double rho = std::sqrt(dx * dx + r * r);
  // With a negative n_ the cone opens the other way; flipping all three signs keeps atan2
  // consistent and makes rho·n_ positive.
  if (n_ < 0.0) {
    rho = -rho;
    dx = -dx;
    r = -r;
  }
  const double theta = rho != 0.0 ? std::atan2(dx, r) : 0.0;
  const double rn = rho * n_;
  const double q = (c_ - rn * rn / (a_ * a_)) / n_;
  // qp is q at the pole. The iteration divides by cos(lat), which goes to zero there, so a q
  // within 1e-6 of ±qp is taken as ±90° by its sign.
  const double qp = 1.0 - (oneMinusEs_ / twoE_) * std::log((1.0 - e_) / (1.0 + e_));

  double lat;
  if (std::fabs(std::fabs(qp) - std::fabs(q)) > 1.0e-6) {
    const double q2 = q / 2.0;
    if (q2 > 1.0) {
      lat = kHalfPi;
    } else if (q2 < -1.0) {
      lat = -kHalfPi;
    } else {
      lat = std::asin(q2);
      double dphi = 1.0;
      int count = 0;
      while (std::fabs(dphi) > 4.85e-10 && count < 30) {
        const double s = std::sin(lat);
        const double es2 = es_ * s * s;
        const double w = 1.0 - es2;
        dphi = (w * w / (2.0 * std::cos(lat))) *
               (q / oneMinusEs_ - s / w + std::log((1.0 - e_ * s) / (1.0 + e_ * s)) / twoE_);
        lat += dphi;
        ++count;
      }
      // A run that used all 30 passes returns 0x8, the same bit as the northing range check, and
      // leaves latitude and longitude unwritten.
      if (count == 30) return 0x8;
      if (lat > kHalfPi) lat = kHalfPi;
      else if (lat < -kHalfPi) lat = -kHalfPi;
    }
  } else {
    lat = q >= 0.0 ? kHalfPi : -kHalfPi;
  }
  // One wrap brings the longitude into [−π, π] and the clamps catch anything still outside;
  // originLon_ = 3.0 with theta/n_ = 0.5 gives 3.5, wrapped to 3.5 − 2π ≈ −2.783.
  double lon = originLon_ + theta / n_;
  if (lon > kPi) lon -= kTwoPi;
  if (lon < -kPi) lon += kTwoPi;
  if (lon > kPi) lon = kPi;
  else if (lon < -kPi) lon = -kPi;
  latitude = lat;
  longitude = lon;
  return 0;
}

/*
 * Lambert conformal conic projection held as one shared one-parallel state, with each two-parallel
 * set-up reduced to an equivalent one-parallel cone. Set_Lambert_1_Parameters validates and stores
 * that state. The two-parallel setters validate their inputs, then compute in SetTwoParallel the
 * equivalent origin latitude, scale factor and false northing, keeping both the given and the
 * equivalent values. The two-parallel conversions reload the equivalent state before each call,
 * because a later one-parallel set-up overwrites it. Each call returns 0 or an error bit mask.
 */
#include "cartwell/LambertProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

CLambertProjection::CLambertProjection() {
  const double a = 6378137.0, f = 0.0033528106647474805;
  a1_ = a2_ = a;
  f1_ = f2_ = f;
  // The two-parallel set-up passes through the one-parallel state; the plain
  // 45-degree one-parallel projection is set last so it is what stands.
  Set_Lambert_2_Parameters(a, f, 45.0 * kOneDegree, 0.0, 40.0 * kOneDegree, 50.0 * kOneDegree,
                           0.0, 0.0);
  Set_Lambert_1_Parameters(a, f, 45.0 * kOneDegree, 0.0, 0.0, 0.0, 1.0);
}

long CLambertProjection::Set_Lambert_1_Parameters(double a, double f, double originLatitude,
                                                  double centralMeridian, double falseEasting,
                                                  double falseNorthing, double scaleFactor) {
  long mask = 0;
  // A zero origin latitude is refused because n_ = sin(phi0) would be 0, and rho0_ divides by it.
  // Bits are ORed, so one call reports every bad argument.
  if (Outside(originLatitude, -kMaxLat, kMaxLat) || originLatitude == 0.0) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  // Written as a negated range so that a NaN scale factor is refused too.
  if (!(scaleFactor >= 0.3 && scaleFactor <= 3.0)) mask |= 0x40;
  if (BadAxis(a)) mask |= 0x80;
  if (BadFlattening(f)) mask |= 0x100;
  if (mask) return mask;

  a1_ = a;
  f1_ = f;
  phi0_ = originLatitude;
  lon01_ = ReduceMeridian(centralMeridian);
  falseEasting1_ = falseEasting;
  falseNorthing1_ = falseNorthing;
  k0_ = scaleFactor;
  e1_ = std::sqrt(2.0 * f - f * f);
  halfE1_ = e1_ / 2.0;
  // The sign of n_ picks the hemisphere the cone opens toward.
  n_ = std::sin(phi0_);
  t0_ = ConformalT(phi0_, e1_);
  // Radius at the origin latitude scaled by k0. Northings are measured from rhoOrigin_.
  rho0_ = a * k0_ * ConicM(phi0_, e1_) / n_;
  rhoOrigin_ = rho0_;
  return 0;
}

// rho = rho0 * (t / t0)^n and theta = n * longitude difference. Easting is rho sin theta and
// northing is rhoOrigin - rho cos theta, each plus its false offset. The pole on the cone's own
// side keeps rho = 0, the apex.
long CLambertProjection::Convert_Geodetic_To_Lambert_1(double latitude, double longitude,
                                                       double& easting, double& northing) const {
  long mask = 0;
  if (Outside(latitude, -kHalfPi, kHalfPi)) mask |= 0x1;
  if (Outside(longitude, -kPi, kTwoPi)) mask |= 0x2;
  if (mask) return mask;
  double rho = 0.0;
  if (std::fabs(std::fabs(latitude) - kHalfPi) > 1.0e-10) {
    rho = rho0_ * std::pow(ConformalT(latitude, e1_) / t0_, n_);
  } else if (latitude * n_ <= 0.0) {
    return 0x1;  // the apex of the other nappe has no image
  }
  const double theta = n_ * ReduceDelta(longitude - lon01_);
  easting = rho * std::sin(theta) + falseEasting1_;
  northing = rhoOrigin_ - rho * std::cos(theta) + falseNorthing1_;
  return 0;
}

long CLambertProjection::Convert_Lambert_1_To_Geodetic(double easting, double northing,
                                                       double& latitude, double& longitude) const {
  long mask = 0;
  // The accepted range is deltaEasting_ and deltaNorthing_ either side of the false origin.
  if (Outside(easting, falseEasting1_ - deltaEasting_, falseEasting1_ + deltaEasting_)) mask |= 0x4;
  if (Outside(northing, falseNorthing1_ - deltaNorthing_, falseNorthing1_ + deltaNorthing_))
    mask |= 0x8;
  if (mask) return mask;

  double dx = easting - falseEasting1_;
  double r = rhoOrigin_ - (northing - falseNorthing1_);
  double rho = std::sqrt(dx * dx + r * r);
  // For a southern cone the signs are flipped so that rho shares the negative sign of rho0_ and
  // atan2 returns the angle on the matching branch.
  if (n_ < 0.0) {
    rho = -rho;
    dx = -dx;
    r = -r;
  }
  double lat, lon;
  // rho == 0 is the apex, which is the pole on the cone's side.
  if (rho == 0.0) {
    lat = n_ > 0.0 ? kHalfPi : -kHalfPi;
    lon = lon01_;
  } else {
    const double theta = std::atan2(dx, r) / n_;
    // The loop refines latitude from t for at most 30 rounds; if it does not settle, 0x8 is
    // returned.
    const double t = t0_ * std::pow(rho / rho0_, 1.0 / n_);
    lat = kHalfPi - 2.0 * std::atan(t);
    double previous = 0.0;
    int count = 30;
    while (std::fabs(lat - previous) > 4.85e-10 && count != 0) {
      previous = lat;
      const double es = e1_ * std::sin(lat);
      lat = kHalfPi - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), halfE1_));
      --count;
    }
    if (count == 0) return 0x8;
    lon = theta + lon01_;
  }
  // Values within 2e-7 of zero snap to 0, latitude is clamped to the poles and longitude is
  // wrapped into [-pi, pi]. For example, lon = pi + 1e-6 snaps to pi, while lon = pi + 0.1 becomes
  // -pi + 0.1.
  if (std::fabs(lat) < 2.0e-7) lat = 0.0;
  if (lat > kHalfPi) lat = kHalfPi;
  else if (lat < -kHalfPi) lat = -kHalfPi;
  if (lon > kPi) lon = (lon - kPi < 3.5e-6) ? kPi : lon - kTwoPi;
  if (lon < -kPi) lon = (std::fabs(lon + kPi) < 3.5e-6) ? -kPi : lon + kTwoPi;
  if (std::fabs(lon) < 2.0e-7) lon = 0.0;
  if (lon > kPi) lon = kPi;
  else if (lon < -kPi) lon = -kPi;
  latitude = lat;
  longitude = lon;
  return 0;
}

// n comes from the two standard parallels. phiE = asin(n) is where a one-parallel cone with that n
// would touch, and kE is its scale factor there, which keeps scale true on phi1 and phi2. fnE
// shifts the false northing by the radius difference between the origin latitude and phiE, so the
// origin latitude maps to falseNorthing. Example: originLatitude equal to phiE gives fnE =
// falseNorthing.
long CLambertProjection::SetTwoParallel(double a, double f, double originLatitude,
                                        double centralMeridian, double phi1, double phi2,
                                        double falseEasting, double falseNorthing,
                                        bool zeroSmallOriginT) {
  const double e = std::sqrt(2.0 * f - f * f);
  double phiE, kE, fnE;
  if (std::fabs(phi1 - phi2) > 1.0e-10) {
    double tF = ConformalT(originLatitude, e);
    // With the flag set, a t below 1e-6, which is an origin near +90 degrees, is taken as 0,
    // putting the origin at the apex.
    if (zeroSmallOriginT && std::fabs(tF) < 1.0e-6) tF = 0.0;
    const double m1 = ConicM(phi1, e), t1 = ConformalT(phi1, e);
    const double m2 = ConicM(phi2, e), t2 = ConformalT(phi2, e);
    // phi1 == phi2 would give 0 / 0 here, which is why that case takes the tangent branch.
    const double n = std::log(m1 / m2) / std::log(t1 / t2);
    phiE = std::asin(n);
    kE = (m1 / ConicM(phiE, e)) * std::pow(ConformalT(phiE, e) / t1, n);
    const double k = a * m2 / (n * std::pow(t2, n));
    fnE = k * std::pow(tF, n) - k * std::pow(ConformalT(phiE, e), n) + falseNorthing;
  } else {
    // Tangent cone on the single parallel; northings still count from the
    // false origin latitude.
    const double n = std::sin(phi1);
    const double t1 = ConformalT(phi1, e);
    double tF = ConformalT(originLatitude, e);
    if (zeroSmallOriginT && std::fabs(tF) < 1.0e-6) tF = 0.0;
    const double rho1 = a * ConicM(phi1, e) / n;
    const double rhoF = rho1 * std::pow(tF / t1, n);
    phiE = phi1;
    kE = 1.0;
    fnE = falseNorthing + rhoF - rho1;
  }
  // Only a state the one-parallel projection accepts is kept.
  const long accepted = Set_Lambert_1_Parameters(a, f, phiE, centralMeridian, falseEasting, fnE, kE);
  if (accepted != 0) return kEquivalentRefused;  // the refused set-up stored nothing
  a2_ = a;
  f2_ = f;
  originLat2_ = originLatitude;
  parallel1_ = phi1;
  parallel2_ = phi2;
  lon02_ = ReduceMeridian(centralMeridian);
  falseEasting2_ = falseEasting;
  falseNorthing2_ = falseNorthing;
  phiE_ = phiE;
  kE_ = kE;
  falseNorthingE_ = fnE;
  return 0;
}

// Restores the equivalent one-parallel state from the stored two-parallel values.
long CLambertProjection::ReloadOneParallel() {
  return Set_Lambert_1_Parameters(a2_, f2_, phiE_, lon02_, falseEasting2_, falseNorthingE_, kE_);
}

long CLambertProjection::Set_Lambert_2_Parameters(double a, double f, double originLatitude,
                                                  double centralMeridian, double phi1, double phi2,
                                                  double falseEasting, double falseNorthing) {
  // Unlike Set_Lambert_Parameters, the origin latitude is not range-checked here and tiny origin t
  // values are zeroed. phi1 == -phi2 is refused because m1 then equals m2 and the cone constant
  // would be 0.
  long mask = 0;
  if (Outside(phi1, -kMaxLat, kMaxLat)) mask |= 0x10;
  if (Outside(phi2, -kMaxLat, kMaxLat)) mask |= 0x20;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x80;
  if (BadAxis(a)) mask |= 0x100;
  if (BadFlattening(f)) mask |= 0x200;
  if (phi1 == -phi2) mask |= 0x400;
  if (phi1 == 0.0 && phi2 == 0.0) mask |= 0x800;
  if (mask) return mask;
  return SetTwoParallel(a, f, originLatitude, centralMeridian, phi1, phi2, falseEasting,
                        falseNorthing, true);
}

long CLambertProjection::Set_Lambert_Parameters(double a, double f, double originLatitude,
                                                double centralMeridian, double phi1, double phi2,
                                                double falseEasting, double falseNorthing) {
  long mask = 0;
  if (Outside(phi1, -kMaxLat, kMaxLat)) mask |= 0x10;
  if (Outside(phi2, -kMaxLat, kMaxLat)) mask |= 0x20;
  if (Outside(originLatitude, -kMaxLat, kMaxLat)) mask |= 0x40;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x80;
  if (BadAxis(a)) mask |= 0x100;
  if (BadFlattening(f)) mask |= 0x200;
  if (phi1 == -phi2) mask |= 0x400;
  if (phi1 == 0.0 && phi2 == 0.0) mask |= 0x800;
  if (mask) return mask;
  return SetTwoParallel(a, f, originLatitude, centralMeridian, phi1, phi2, falseEasting,
                        falseNorthing, false);
}

// Returns the two-parallel set-up as given, with the central meridian as reduced when stored, not
// the equivalent one-parallel values.
void CLambertProjection::Get_Lambert_Parameters(double& a, double& f, double& originLatitude,
                                                double& centralMeridian, double& phi1,
                                                double& phi2, double& falseEasting,
                                                double& falseNorthing) const {
  a = a2_;
  f = f2_;
  originLatitude = originLat2_;
  centralMeridian = lon02_;
  phi1 = parallel1_;
  phi2 = parallel2_;
  falseEasting = falseEasting2_;
  falseNorthing = falseNorthing2_;
}

// Not const, because the reload rewrites the shared one-parallel state.
long CLambertProjection::TwoForward(double latitude, double longitude, double& easting,
                                    double& northing) {
  long mask = 0;
  if (Outside(latitude, -kHalfPi, kHalfPi)) mask |= 0x1;
  if (Outside(longitude, -kPi, kTwoPi)) mask |= 0x2;
  if (mask) return mask;
  ReloadOneParallel();
  return Convert_Geodetic_To_Lambert_1(latitude, longitude, easting, northing);
}

long CLambertProjection::TwoInverse(double easting, double northing, double& latitude,
                                    double& longitude) {
  long mask = 0;
  // The northing range is centred on the equivalent false northing, the one the one-parallel
  // inverse measures from.
  if (Outside(easting, falseEasting2_ - deltaEasting_, falseEasting2_ + deltaEasting_)) mask |= 0x4;
  if (Outside(northing, falseNorthingE_ - deltaNorthing_, falseNorthingE_ + deltaNorthing_))
    mask |= 0x8;
  if (mask) return mask;
  ReloadOneParallel();
  return Convert_Lambert_1_To_Geodetic(easting, northing, latitude, longitude);
}

// The Lambert_2 conversions and the unnumbered Lambert conversions are the same calls under two
// names.
long CLambertProjection::Convert_Geodetic_To_Lambert_2(double latitude, double longitude,
                                                       double& easting, double& northing) {
  return TwoForward(latitude, longitude, easting, northing);
}

long CLambertProjection::Convert_Lambert_2_To_Geodetic(double easting, double northing,
                                                       double& latitude, double& longitude) {
  return TwoInverse(easting, northing, latitude, longitude);
}

long CLambertProjection::Convert_Geodetic_To_Lambert(double latitude, double longitude,
                                                     double& easting, double& northing) {
  return TwoForward(latitude, longitude, easting, northing);
}

long CLambertProjection::Convert_Lambert_To_Geodetic(double easting, double northing,
                                                     double& latitude, double& longitude) {
  return TwoInverse(easting, northing, latitude, longitude);
}

/*
 * Converts between geodetic latitude and longitude in radians and Transverse Mercator easting and
 * northing on an ellipsoid given by semi-major axis and flattening, using series in powers of the
 * longitude difference from the central meridian. Set_Transverse_Mercator_Parameters validates and
 * stores the ellipsoid and origin. Derive turns the ellipsoid into the eccentricity terms and the
 * meridian-arc coefficients that MeridianDistance uses, and both conversions read those members.
 * Each method reports problems as a bit mask: range errors return at once with the outputs
 * unwritten, while bit 0x200 only warns.
 */
#include "cartwell/TransverseMercatorProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

// Starts from this ellipsoid and derives its series coefficients, so MeridianDistance works before
// any Set call.
CTransverseMercatorProjection::CTransverseMercatorProjection() {
  a_ = 6378137.0;
  f_ = 1.0 / 298.257223563;
  Derive(a_, f_);
}

// es_ is the first eccentricity squared (2f − f²) and ebs_ the second, e²/(1 − e²), written as
// 1/(1 − e²) − 1. n = (a − b)/(a + b) drives a truncated fifth-order series whose coefficients ap_
// to ep_ MeridianDistance multiplies by x and by the sines of 2x, 4x, 6x and 8x.
void CTransverseMercatorProjection::Derive(double a, double f) {
  es_ = 2.0 * f - f * f;
  ebs_ = 1.0 / (1.0 - es_) - 1.0;
  const double b = a * (1.0 - f);
  const double n = (a - b) / (a + b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
  ap_ = a * (1.0 - n + 5.0 / 4.0 * (n2 - n3) + 81.0 / 64.0 * (n4 - n5));
  bp_ = 3.0 * a / 2.0 * (n - n2 + 7.0 / 8.0 * (n3 - n4) + 55.0 / 64.0 * n5);
  cp_ = 15.0 * a / 16.0 * (n2 - n3 + 3.0 / 4.0 * (n4 - n5));
  dp_ = 35.0 * a / 48.0 * (n3 - n4 + 11.0 / 16.0 * n5);
  ep_ = 315.0 * a / 512.0 * (n4 - n5);
}

// Returns the unscaled meridian arc length from the equator to latitude x in radians, in the units
// of a. It is odd in x, so southern latitudes give negative distances, and MeridianDistance(0) is
// 0.
double CTransverseMercatorProjection::MeridianDistance(double x) const {
  return ap_ * x - bp_ * std::sin(2.0 * x) + cp_ * std::sin(4.0 * x) - dp_ * std::sin(6.0 * x) +
         ep_ * std::sin(8.0 * x);
}

// Rejects bad inputs before touching any member. A failing call returns the OR of its bits (0x40
// axis, 0x80 flattening, 0x10 origin latitude, 0x20 central meridian, 0x100 scale outside
// 0.3..3.0) and keeps the previous setup.
long CTransverseMercatorProjection::Set_Transverse_Mercator_Parameters(
    double a, double f, double originLatitude, double centralMeridian, double falseEasting,
    double falseNorthing, double scaleFactor) {
  long mask = 0;
  if (BadAxis(a)) mask |= 0x40;
  if (BadFlattening(f)) mask |= 0x80;
  if (Outside(originLatitude, -kMaxLat, kMaxLat)) mask |= 0x10;
  if (Outside(centralMeridian, -kPi, kTwoPi)) mask |= 0x20;
  if (Outside(scaleFactor, 0.3, 3.0)) mask |= 0x100;
  if (mask) return mask;

  a_ = a;
  f_ = f;
  // The forward conversion reads these members, so they are zeroed and the scale set to 1 before
  // the limits below are measured; the caller's origin is stored only afterwards.
  originLat_ = originLon_ = falseNorthing_ = falseEasting_ = 0.0;
  scale_ = 1.0;
  Derive(a, f);

  // Limits of the inverse, found with the zero origin and unit scale.
  double e = 0.0, n = 0.0;
  // A point at kMaxLat, 90 degrees from the zero meridian, gives the northing limit. The 90-degree
  // longitude passes the forward range test because that test excludes only values strictly beyond
  // the central meridian plus half pi.
  Convert_Geodetic_To_Transverse_Mercator(kMaxLat, kHalfPi, e, n);
  deltaEasting_ = e;
  deltaNorthing_ = n;
  // The easting limit is then overwritten with the easting of the equator at 90 degrees, so both
  // limits are half-widths around the false origin used by the inverse.
  Convert_Geodetic_To_Transverse_Mercator(0.0, kHalfPi, e, n);
  deltaEasting_ = e;

  originLat_ = originLatitude;
  originLon_ = ReduceMeridian(centralMeridian);
  falseNorthing_ = falseNorthing;
  falseEasting_ = falseEasting;
  scale_ = scaleFactor;
  return 0;
}

void CTransverseMercatorProjection::Get_Transverse_Mercator_Parameters(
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

long CTransverseMercatorProjection::Convert_Geodetic_To_Transverse_Mercator(
    double latitude, double longitude, double& easting, double& northing) const {
  long mask = 0;
  if (Outside(latitude, -kMaxLat, kMaxLat)) mask |= 0x1;
  // Longitudes in (pi, 2pi) move to the negative side first. Example: with central meridian 170
  // degrees, longitude −175 fails the plain test (it is below 80), but on the 0..2pi side 185 lies
  // within 90 of 170, so the point is accepted.
  if (longitude > kPi) longitude -= kTwoPi;
  if (longitude < originLon_ - kHalfPi || longitude > originLon_ + kHalfPi) {
    // Across the antimeridian: compare on the 0..2pi side.
    const double lon = longitude < 0.0 ? longitude + kTwoPi : longitude;
    const double lon0 = originLon_ < 0.0 ? originLon_ + kTwoPi : originLon_;
    if (lon < lon0 - kHalfPi || lon > lon0 + kHalfPi) mask |= 0x2;
  }
  if (mask) return mask;

  // In that example dlam starts at −345 degrees and the fold below makes it +15. The warning bit
  // is set from dlam before that fold and does not stop the conversion.
  double dlam = longitude - originLon_;
  if (std::fabs(dlam) > kNineDegrees) mask |= 0x200;  // warning only
  if (dlam > kPi) dlam -= kTwoPi;
  if (dlam < -kPi) dlam += kTwoPi;
  // Differences below 2e-10 radians are snapped to zero, so a point on the central meridian gets
  // exactly the false easting.
  if (std::fabs(dlam) < 2.0e-10) dlam = 0.0;

  const double s = std::sin(latitude), c = std::cos(latitude);
  const double c2 = c * c, c3 = c2 * c, c5 = c3 * c2, c7 = c5 * c2;
  const double t = std::tan(latitude);
  const double tan2 = t * t, tan4 = tan2 * tan2, tan6 = tan4 * tan2;
  // eta is e'² cos²φ and sn is the prime-vertical radius of curvature, N = a / sqrt(1 − e² sin²φ).
  // Together with tan φ they feed every series term below.
  const double eta = ebs_ * c2;
  const double eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
  const double sn = a_ / std::sqrt(1.0 - es_ * s * s);
  const double k0 = scale_;

  // Northing is the scaled meridian arc from the origin latitude plus even powers of dlam; easting
  // uses odd powers. At dlam = 0 the northing is therefore k0 times the arc difference plus the
  // false northing.
  const double t1 = (MeridianDistance(latitude) - MeridianDistance(originLat_)) * k0;
  const double t2 = sn * s * c * k0 / 2.0;
  const double t3 = sn * s * c3 * k0 * (5.0 - tan2 + 9.0 * eta + 4.0 * eta2) / 24.0;
  const double t4 = sn * s * c5 * k0 *
                    (61.0 - 58.0 * tan2 + tan4 + 270.0 * eta - 330.0 * tan2 * eta + 445.0 * eta2 +
                     324.0 * eta3 - 680.0 * tan2 * eta2 + 88.0 * eta4 - 600.0 * tan2 * eta3 -
                     192.0 * tan2 * eta4) /
                    720.0;
  const double t5 = sn * s * c7 * k0 * (1385.0 - 3111.0 * tan2 + 543.0 * tan4 - tan6) / 40320.0;
  const double dl2 = dlam * dlam, dl3 = dl2 * dlam, dl4 = dl3 * dlam, dl5 = dl4 * dlam,
               dl6 = dl5 * dlam, dl7 = dl6 * dlam, dl8 = dl7 * dlam;
  northing = falseNorthing_ + t1 + dl2 * t2 + dl4 * t3 + dl6 * t4 + dl8 * t5;

  const double t6 = sn * c * k0;
  const double t7 = sn * c3 * k0 * (1.0 - tan2 + eta) / 6.0;
  const double t8 = sn * c5 * k0 *
                    (5.0 - 18.0 * tan2 + tan4 + 14.0 * eta - 58.0 * tan2 * eta + 13.0 * eta2 +
                     4.0 * eta3 - 64.0 * tan2 * eta2 - 24.0 * tan2 * eta3) /
                    120.0;
  const double t9 = sn * c7 * k0 * (61.0 - 479.0 * tan2 + 179.0 * tan4 - tan6) / 5040.0;
  easting = falseEasting_ + dlam * t6 + dl3 * t7 + dl5 * t8 + dl7 * t9;
  return mask;
}

long CTransverseMercatorProjection::Convert_Transverse_Mercator_To_Geodetic(
    double easting, double northing, double& latitude, double& longitude) const {
  long mask = 0;
  // A point outside the limits found at setup returns 0x4 and/or 0x8 with latitude and longitude
  // unwritten.
  if (Outside(easting, falseEasting_ - deltaEasting_, falseEasting_ + deltaEasting_)) mask |= 0x4;
  if (Outside(northing, falseNorthing_ - deltaNorthing_, falseNorthing_ + deltaNorthing_)) mask |= 0x8;
  if (mask) return mask;

  const double k0 = scale_;
  // rho is the meridional radius of curvature a(1 − e²)/W³, which is the derivative of
  // MeridianDistance with respect to latitude; nu is the prime-vertical radius.
  auto rho = [&](double phi) {
    const double w = std::sqrt(1.0 - es_ * std::sin(phi) * std::sin(phi));
    return a_ * (1.0 - es_) / (w * w * w);
  };
  auto nu = [&](double phi) { return a_ / std::sqrt(1.0 - es_ * std::sin(phi) * std::sin(phi)); };

  // tmd is the meridian arc the point lies on. The footpoint latitude starts from tmd over rho at
  // the equator and is refined by five fixed steps, each dividing the arc residual by the local
  // rho (Newton's method on MeridianDistance), with no convergence test.
  const double tmd = MeridianDistance(originLat_) + (northing - falseNorthing_) / k0;
  double ftphi = tmd / rho(0.0);
  for (int i = 0; i < 5; ++i) ftphi += (tmd - MeridianDistance(ftphi)) / rho(ftphi);

  const double sr = rho(ftphi), sn = nu(ftphi);
  const double c = std::cos(ftphi), t = std::tan(ftphi);
  const double tan2 = t * t, tan4 = tan2 * tan2, tan6 = tan4 * tan2;
  const double eta = ebs_ * c * c;
  const double eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
  double de = easting - falseEasting_;
  // Easting offsets under 0.1 mm count as zero, so points on the central meridian return the
  // central meridian exactly.
  if (std::fabs(de) < 0.0001) de = 0.0;

  const double sn3 = sn * sn * sn, sn5 = sn3 * sn * sn, sn7 = sn5 * sn * sn;
  const double k2 = k0 * k0, k3 = k2 * k0, k4 = k3 * k0, k5 = k4 * k0, k6 = k5 * k0, k7 = k6 * k0,
               k8 = k7 * k0;
  const double t10 = t / (2.0 * sr * sn * k2);
  const double t11 = t * (5.0 + 3.0 * tan2 + eta - 4.0 * eta2 - 9.0 * tan2 * eta) / (24.0 * sr * sn3 * k4);
  const double t12 = t *
                     (61.0 + 90.0 * tan2 + 46.0 * eta + 45.0 * tan4 - 252.0 * tan2 * eta - 3.0 * eta2 +
                      100.0 * eta3 - 66.0 * tan2 * eta2 - 90.0 * tan4 * eta + 88.0 * eta4 +
                      225.0 * tan4 * eta2 + 84.0 * tan2 * eta3 - 192.0 * tan2 * eta4) /
                     (720.0 * sr * sn5 * k6);
  const double t13 = t * (1385.0 + 3633.0 * tan2 + 4095.0 * tan4 + 1575.0 * tan6) / (40320.0 * sr * sn7 * k8);
  const double de2 = de * de, de3 = de2 * de, de4 = de3 * de, de5 = de4 * de, de6 = de5 * de,
               de7 = de6 * de, de8 = de7 * de;
  // Latitude subtracts even powers of de from the footpoint latitude, and longitude adds odd
  // powers of de to the central meridian. Terms t10..t17 carry matching powers of the scale in
  // their denominators because de is in scaled units.
  double lat = ftphi - de2 * t10 + de4 * t11 - de6 * t12 + de8 * t13;

  const double t14 = 1.0 / (sn * c * k0);
  const double t15 = (1.0 + 2.0 * tan2 + eta) / (6.0 * sn3 * c * k3);
  const double t16 = (5.0 + 6.0 * eta + 28.0 * tan2 - 3.0 * eta2 + 8.0 * tan2 * eta + 24.0 * tan4 -
                      4.0 * eta3 + 4.0 * tan2 * eta2 + 24.0 * tan2 * eta3) /
                     (120.0 * sn5 * c * k5);
  const double t17 = (61.0 + 662.0 * tan2 + 1320.0 * tan4 + 720.0 * tan6) / (5040.0 * sn7 * c * k7);
  const double dlam = de * t14 - de3 * t15 + de5 * t16 - de7 * t17;
  double lon = originLon_ + dlam;

  // A latitude series that overshoots a pole is reflected back and the longitude moved by pi.
  // Example: lat 1.6 becomes pi − 1.6 ≈ 1.5416, with lon + pi.
  while (lat > kHalfPi) {
    lat = kPi - lat;
    lon += kPi;
    if (lon > kPi) lon -= kTwoPi;
  }
  while (lat < -kHalfPi) {
    lat = -(lat + kPi);
    lon += kPi;
    if (lon > kPi) lon -= kTwoPi;
  }
  // This final wrap keeps the longitude no lower than −pi and no higher than 2pi.
  if (lon > kTwoPi) lon -= kTwoPi;
  if (lon < -kPi) lon += kTwoPi;

  // As in the forward conversion, 0x200 flags a longitude difference beyond kNineDegrees, but the
  // result is still written.
  if (std::fabs(dlam) > kNineDegrees) mask |= 0x200;
  latitude = lat;
  longitude = lon;
  return mask;
}

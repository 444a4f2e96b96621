/*
 * Chooses a UTM zone and hemisphere for a geodetic point and converts through the member
 * Transverse Mercator object tm_. Each conversion reconfigures tm_ with its zone's central
 * meridian, false easting 500000, scale 0.9996, and false northing 10000000 in the south. Because
 * tm_ is reset on every call, the conversions are not const. Set_UTM_Parameters only stores the
 * ellipsoid and an optional zone override, where 0 means none.
 */
#include "cartwell/UTMProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

namespace {
constexpr double kMinLat = -1.4049900478554351;  // 80.5 degrees south
}

long CUTMProjection::Set_UTM_Parameters(double a, double f, long zoneOverride) {
  long mask = 0;
  if (BadAxis(a)) mask |= 0x80;
  if (BadFlattening(f)) mask |= 0x100;
  if (zoneOverride < 0 || zoneOverride > 60) mask |= 0x40;
  if (mask) return mask;
  a_ = a;
  f_ = f;
  override_ = zoneOverride;
  return 0;
}

void CUTMProjection::Get_UTM_Parameters(double& a, double& f, long& zoneOverride) const {
  a = a_;
  f = f_;
  zoneOverride = override_;
}

long CUTMProjection::Convert_Geodetic_To_UTM(double latitude, double longitude, long& zone,
                                             char& hemisphere, double& easting, double& northing) {
  long mask = 0;
  if (Outside(latitude, kMinLat, kMaxLat)) mask |= 0x1;
  if (Outside(longitude, -kPi, kTwoPi)) mask |= 0x2;
  if (mask) return mask;

  // After this shift longitude runs from 0 to 2pi, and the zone formula counts from 180 degrees.
  // Example: 3 degrees gives 31 + 0.5, so zone 31; 200 degrees (160 west) gives 33.3 − 29, so zone
  // 4.
  if (longitude < 0.0) longitude += 6.283185307279586;  // 2pi + 1e-10
  // latDeg and lonDeg truncate toward zero, so the exception tests below work in whole degrees.
  const long latDeg = static_cast<long>(latitude * 180.0 / kPi);
  const long lonDeg = static_cast<long>(longitude * 180.0 / kPi);
  const double lonDegrees = longitude * 180.0 / kPi;
  long z = longitude < kPi ? static_cast<long>(31.0 + lonDegrees / 6.0)
                           : static_cast<long>(lonDegrees / 6.0 - 29.0);
  // Norway and Svalbard.
  if (latDeg >= 56 && latDeg <= 63 && lonDeg >= 0 && lonDeg <= 2) z = 31;
  if (latDeg >= 56 && latDeg <= 63 && lonDeg >= 3 && lonDeg <= 11) z = 32;
  if (latDeg >= 72 && lonDeg >= 0 && lonDeg <= 8) z = 31;
  if (latDeg >= 72 && lonDeg >= 9 && lonDeg <= 20) z = 33;
  if (latDeg >= 72 && lonDeg >= 21 && lonDeg <= 32) z = 35;
  if (latDeg >= 72 && lonDeg >= 33 && lonDeg <= 41) z = 37;

  // An override is honoured only for the computed zone or a neighbour, with 1 and 60 counted as
  // neighbours. Any other value returns 0x40 with no output written.
  if (override_ != 0) {
    const bool near = (override_ >= z - 1 && override_ <= z + 1) || (z == 1 && override_ == 60) ||
                      (z == 60 && override_ == 1);
    if (!near) return 0x40;
    z = override_;
  }

  // Central meridian in degrees: zone 31 gives 3 and zone 4 gives 201. The Transverse Mercator
  // setup accepts 201 because its meridian range reaches 2pi.
  const double cmDeg = z >= 31 ? 6.0 * z - 183.0 : 6.0 * z + 177.0;
  const double lon0 = cmDeg * kPi / 180.0;
  zone = z;
  double falseNorthing = 0.0;
  if (latitude < 0.0) {
    hemisphere = 'S';
    falseNorthing = 10000000.0;
  } else {
    hemisphere = 'N';
  }
  tm_.Set_Transverse_Mercator_Parameters(a_, f_, 0.0, lon0, 500000.0, falseNorthing, 0.9996);
  tm_.Convert_Geodetic_To_Transverse_Mercator(latitude, longitude, easting, northing);

  // The easting and northing checks here only flag the mask; the computed values are still
  // returned.
  if (easting < 100000.0 || easting > 900000.0) mask |= 0x4;
  if (northing < 0.0 || northing > 10000000.0) mask |= 0x8;
  return mask;
}

long CUTMProjection::Convert_UTM_To_Geodetic(long zone, char hemisphere, double easting,
                                             double northing, double& latitude, double& longitude) {
  long mask = 0;
  if (zone < 1 || zone > 60) mask |= 0x10;
  if (hemisphere != 'N' && hemisphere != 'S') mask |= 0x20;
  if (easting < 100000.0 || easting > 900000.0) mask |= 0x4;
  if (northing < 0.0 || northing > 10000000.0) mask |= 0x8;
  if (mask) return mask;

  const double cmDeg = zone >= 31 ? 6.0 * zone - 183.0 : 6.0 * zone + 177.0;
  const double lon0 = cmDeg * kPi / 180.0;
  const double falseNorthing = hemisphere == 'S' ? 10000000.0 : 0.0;
  tm_.Set_Transverse_Mercator_Parameters(a_, f_, 0.0, lon0, 500000.0, falseNorthing, 0.9996);
  double lat = 0.0, lon = 0.0;
  // Any bit from the inverse, warnings included, is reported as 0x8. When its range bits 0x4 or
  // 0x8 are set it wrote nothing, so the outputs are left alone.
  const long tmMask = tm_.Convert_Transverse_Mercator_To_Geodetic(easting, northing, lat, lon);
  if (tmMask != 0) mask |= 0x8;
  if ((tmMask & 0xC) != 0) return mask;  // the inverse wrote nothing
  latitude = lat;
  longitude = lon;
  // A latitude outside kMinLat..kMaxLat is still returned, flagged with 0x8.
  if (lat < kMinLat || lat > kMaxLat) mask |= 0x8;
  return mask;
}

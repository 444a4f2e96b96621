/*
 * Applies the base-change correction to a raw receiver position. The correction first subtracts
 * the geodetic differences. It then projects into a local Gauss-Krueger plane centred on the
 * shifted longitude, adds any pole offset and the plane shifts, and projects back with angles
 * returned in degrees.
 */
#include "coordsys/BaseChangeRule.h"

#include "cartwell/CoordinateConvert.h"

namespace {
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
}  // namespace

void SetLocalPlane(CCoordinateConvert& wgs84, double longitudeDeg, double height) {
  CoordinateSystem_ProjectParameter plane{};
  plane.Type = 0;
  plane.CentralMeridian = longitudeDeg * kDegToRad;
  plane.Tx = 0.0;
  plane.Ty = 500000.0;
  plane.TK = 1.0;
  // Heights at or below kLocalPlaneHeightLimit keep the plane at zero height: H 1200 m gives 0,
  // and H 2000 m gives 2000.
  plane.ProjectionHeight = height > kLocalPlaneHeightLimit ? height : 0.0;
  wgs84.SetProjection(plane);
}

BLHCoord ApplyBaseChangeRule(CCoordinateConvert& wgs84, const BaseChangeCorrectParameter& par, BLHCoord raw,
                             const xyhCoord* poleOffset) {
  const double b = raw.B - par.DLatitude;
  const double l = raw.L - par.DLongitude;
  const double h = raw.H - par.DAltitude;
  // The plane must be set before BLH2xyh and stay unchanged until xyh2BLH, so that both directions
  // use the same central meridian and height.
  SetLocalPlane(wgs84, l, h);
  double x = 0.0, y = 0.0, hh = 0.0;
  wgs84.BLH2xyh(b * kDegToRad, l * kDegToRad, h, x, y, hh);
  if (poleOffset) {
    x += poleOffset->x;
    y += poleOffset->y;
  }
  x += par.Dx;
  y += par.Dy;
  hh += par.Dh;
  BLHCoord out;
  wgs84.xyh2BLH(x, y, hh, out.B, out.L, out.H);
  out.B *= kRadToDeg;
  out.L *= kRadToDeg;
  return out;
}

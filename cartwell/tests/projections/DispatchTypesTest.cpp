// Projection types 3 to 7, 10 and 11 of the engine against PROJ's cct, with
// round trips over generated point tables.
#include <gtest/gtest.h>

#include <cmath>

#include "cartwell/CoordinateProject.h"
#include "projections/ProjectionPeers.h"

using projtest::Box;
using projtest::kDeg;
using projtest::LatLon;
using projtest::Num;

namespace {

// One row per engine record and its matching PROJ pipeline. Engine turns the angle fields to
// radians with kDeg, but ph goes to ProjectionHeight unchanged. For types 10 and 11, ph carries
// the azimuth in d.mmss.
struct Case {
  const char* name;
  int type;
  double a, rf;
  double cm, refLat, tx, ty, tk, ph, p1, p2;  // angles in degrees (ph: d.mmss for 10/11)
  LatLon lo, hi;                              // area of the generated points
  bool northInX;                              // x holds the northing (all but 3 and 4)
};

// Three ellipsoids shared by the cases, each as a semi-major axis and an inverse flattening.
const double kWgsA = 6378137.0, kWgsRf = 298.257223563;
const double kKrA = 6378245.0, kKrRf = 298.3;
const double kBesA = 6377397.155, kBesRf = 299.1528128;

// The ellipsoid is set before the record because the projection set-up checks it. The edge-case
// tests show a 1/f of 200 being refused there.
CCoordinateProject Engine(const Case& c) {
  CCoordinateProject p;
  p.SetEllipsoidPar(c.a, c.rf);
  CoordinateSystem_ProjectParameter par;
  par.Type = c.type;
  par.CentralMeridian = c.cm * kDeg;
  par.ReferenceLatitude = c.refLat * kDeg;
  par.Tx = c.tx;
  par.Ty = c.ty;
  par.TK = c.tk;
  par.ProjectionHeight = c.ph;
  par.Parallel1 = c.p1 * kDeg;
  par.Parallel2 = c.p2 * kDeg;
  p.SetProjectPar(par);
  return p;
}

// Splits d.mmss into degrees, minutes and seconds on the absolute value and then reapplies the
// sign. The small epsilons keep floor from dropping a unit when a value is stored just below a
// whole number. Example: 53.18568 gives d 53, mm 18 and ss 56.8, which is 53.31578 degrees.
double DmsToDeg(double dms) {
  const double sign = dms < 0 ? -1 : 1;
  dms = std::fabs(dms);
  const double d = std::floor(dms + 1e-12);
  const double mm = std::floor((dms - d) * 100 + 1e-9);
  const double ss = ((dms - d) * 100 - mm) * 100;
  return sign * (d + mm / 60 + ss / 3600);
}

// gamma0 = asin(sin alphac / D) of the rectified skew orthomorphic grid.
double Gamma0Deg(double a, double rf, double phicDeg, double alphacDeg) {
  (void)a;
  // Same B and D as the edge-case test. The angle is handed to PROJ as +gamma so that its grid
  // turns by the same gamma0 as the engine's.
  const double f = 1 / rf, es = 2 * f - f * f;
  const double phi = phicDeg * kDeg, c = std::cos(phi), s = std::sin(phi);
  const double B = std::sqrt(1 + es * c * c * c * c / (1 - es));
  const double D = B * std::sqrt(1 - es) / (c * std::sqrt(1 - es * s * s));
  return std::asin(std::sin(alphacDeg * kDeg) / D) / kDeg;
}

// For types 5, 6, 7, 10 and 11 the engine's x is the northing, so Ty becomes x_0 and Tx becomes
// y_0. The stereographic types keep Tx as x_0.
std::string Pipeline(const Case& c) {
  const std::string ell = projtest::Ellps(c.a, c.rf);
  switch (c.type) {
    case 3: {
      std::string s = "+proj=stere +lat_0=" + Num(c.refLat) + " +lon_0=" + Num(c.cm) + " +k_0=" +
                      Num(c.tk) + " +x_0=" + Num(c.tx) + " +y_0=" + Num(c.ty);
      // At a pole the standard parallel is given as the pole itself.
      if (std::fabs(c.refLat) == 90) s += " +lat_ts=" + Num(c.refLat);
      return s + ell;
    }
    case 4:
      return "+proj=sterea +lat_0=" + Num(c.refLat) + " +lon_0=" + Num(c.cm) + " +k_0=" +
             Num(c.tk) + " +x_0=" + Num(c.tx) + " +y_0=" + Num(c.ty) + ell;
    case 5:
      // No k_0 is passed. These cases use tk 0, and the engine replaces TK with the scale derived
      // from the reference latitude, so lat_ts alone sets the scale.
      return "+proj=merc +lat_ts=" + Num(c.refLat) + " +lon_0=" + Num(c.cm) + " +x_0=" + Num(c.ty) +
             " +y_0=" + Num(c.tx) + ell;
    case 6:
      // The one-parallel cone uses the reference latitude both as origin and as its single
      // standard parallel.
      return "+proj=lcc +lat_0=" + Num(c.refLat) + " +lat_1=" + Num(c.refLat) + " +lon_0=" +
             Num(c.cm) + " +k_0=" + Num(c.tk) + " +x_0=" + Num(c.ty) + " +y_0=" + Num(c.tx) + ell;
    case 7:
      return "+proj=lcc +lat_0=" + Num(c.refLat) + " +lat_1=" + Num(c.p1) + " +lat_2=" +
             Num(c.p2) + " +lon_0=" + Num(c.cm) + " +x_0=" + Num(c.ty) + " +y_0=" + Num(c.tx) + ell;
    // Types 10 and 11 both land here. +no_uoff measures coordinates from the natural origin, as
    // the engine does when phic is not 0.
    default: {
      const double alpha = DmsToDeg(c.ph);
      return "+proj=omerc +lat_0=" + Num(c.refLat) + " +lonc=" + Num(c.cm) + " +alpha=" +
             Num(alpha) + " +gamma=" + Num(Gamma0Deg(c.a, c.rf, c.refLat, alpha)) + " +k_0=" +
             Num(c.tk) + " +x_0=" + Num(c.ty) + " +y_0=" + Num(c.tx) + " +no_uoff" + ell;
    }
  }
}

const Case kCases[] = {
    {"stere oblique", 3, kBesA, kBesRf, 5.387638889, 52.156160556, 155000, 463000, 0.9999079, 0,
     0, 0, {50.5, 3.0}, {53.8, 7.5}, false},
    {"stere equatorial", 3, kWgsA, kWgsRf, 10, 0, 100, -200, 0.9996, 0, 0, 0, {-20, -5},
     {20, 25}, false},
    {"stere north pole", 3, kWgsA, kWgsRf, -45, 90, 2000000, 2000000, 0.994, 0, 0, 0, {60, -180},
     {89.5, 180}, false},
    {"stere south pole", 3, kWgsA, kWgsRf, 0, -90, 2000000, 2000000, 0.994, 0, 0, 0, {-89.5, -180},
     {-60, 180}, false},
    {"sterea", 4, 6378137.0, 298.257222101, 25, 46, 500000, 500000, 0.99975, 0, 0, 0, {43.5, 20},
     {48.5, 30}, false},
    {"sterea south", 4, kKrA, kKrRf, -60, -35, 1000, 2000, 1.0, 0, 0, 0, {-40, -66}, {-30, -54},
     false},
    {"merc", 5, kWgsA, kWgsRf, 100, 0, 0, 500000, 0.0, 0, 0, 0, {-70, 40}, {70, 170}, true},
    {"merc lat_ts 30", 5, kKrA, kKrRf, -20, 30, 1000000, 200000, 0.0, 0, 0, 0, {-80, -100},
     {80, 60}, true},
    {"lcc 1sp", 6, kWgsA, kWgsRf, -96, 40, 100000, 500000, 0.9996, 0, 0, 0, {25, -125}, {55, -65},
     true},
    {"lcc 1sp south", 6, kKrA, kKrRf, 135, -30, 0, 0, 1.001, 0, 0, 0, {-45, 115}, {-10, 155},
     true},
    {"lcc 2sp", 7, kWgsA, kWgsRf, -96, 23, 0, 0, 0, 0, 29.5, 45.5, {20, -125}, {50, -65}, true},
    {"lcc 2sp europe", 7, 6378137.0, 298.257222101, 10, 52, 2800000, 4000000, 0, 0, 35, 65,
     {30, -20}, {70, 40}, true},
    {"lcc equal parallels", 7, kWgsA, kWgsRf, 3, 35, 200, 700000, 0, 0, 40, 40, {30, -5},
     {50, 11}, true},
    {"omerc 10", 10, 6377298.556, 300.8017, 115, 4, 0, 0, 0.99984, 53.18568, 0, 0, {0.5, 109},
     {7.5, 119.5}, true},
    {"omerc 11", 11, kWgsA, kWgsRf, -133.6666667, 57, 5000000, -5000000, 0.9999, 323.07483, 0, 0,
     {52, -141}, {61, -128}, true},
};

}  // namespace

// Skipped when the cct peer is not available. Each case compares the engine with cct on the same
// generated points.
TEST(DispatchTypes, ForwardMatchesProj) {
  GEO_REQUIRE_PEER("cct");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto pts = Box(c.lo.lat, c.hi.lat, c.lo.lon, c.hi.lon, 300, 17 + c.type);
    const auto out = projtest::CctForward(Pipeline(c), pts);
    // The sizes must match before out[i] is indexed.
    ASSERT_EQ(out.size(), pts.size()) << Pipeline(c);
    CCoordinateProject eng = Engine(c);
    double worst = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
      double x, y, h;
      // The height has to pass through the forward projection unchanged.
      ASSERT_TRUE(eng.Proj_BLHtoxyh(pts[i].lat * kDeg, pts[i].lon * kDeg, 7.0, x, y, h));
      EXPECT_EQ(h, 7.0);
      // Swaps the engine's axes into cct's easting, northing order.
      const double east = c.northInX ? y : x;
      const double north = c.northInX ? x : y;
      worst = std::max({worst, std::fabs(east - out[i][0]), std::fabs(north - out[i][1])});
    }
    // Rounding of metre values in the millions, and for the oblique Mercator
    // PROJ's own arrangement of the same formulas.
    EXPECT_LE(worst, c.type >= 10 ? 5e-7 : 2e-8) << Pipeline(c);
  }
}

// Needs no peer: the engine's forward and inverse are checked against each other.
TEST(DispatchTypes, RoundTripWithinNanoRadian) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CCoordinateProject eng = Engine(c);
    double worst = 0.0;
    for (const LatLon& p : Box(c.lo.lat, c.hi.lat, c.lo.lon, c.hi.lon, 300, 5 + c.type)) {
      double x, y, h, B, L, H;
      ASSERT_TRUE(eng.Proj_BLHtoxyh(p.lat * kDeg, p.lon * kDeg, 1.0, x, y, h));
      ASSERT_TRUE(eng.Proj_xyhtoBLH(x, y, h, B, L, H));
      // remainder folds the difference into [-pi, pi], so longitudes returned as -pi and given as
      // pi agree.
      double dl = std::remainder(L - p.lon * kDeg, 2 * projtest::kPi);
      // At a pole the longitude carries no information.
      if (std::fabs(std::fabs(p.lat) - 90) < 1e-6) dl = 0;
      // Scaling the longitude error by cos(lat) turns it into an angle along the parallel,
      // comparable with the latitude error.
      worst = std::max({worst, std::fabs(B - p.lat * kDeg), std::fabs(dl) * std::cos(p.lat * kDeg)});
      EXPECT_EQ(H, 1.0);
    }
    // 1e-9 rad is about 6 mm on the ellipsoid.
    EXPECT_LE(worst, 1e-9);
  }
}

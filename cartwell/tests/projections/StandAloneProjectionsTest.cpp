// The engine's stand-alone projection functions against PROJ's cct and
// GeographicLib: UTM, transverse Mercator, transverse cylindrical
// equal-area, Albers, cylindrical equal-area, Lambert, the authalic-sphere
// projections and the two-point oblique Mercator.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cartwell/CoordinateProject.h"
#include "projections/ProjectionPeers.h"

using projtest::Box;
using projtest::kDeg;
using projtest::kPi;
using projtest::LatLon;
using projtest::Num;

namespace {

// kStandAloneProjectionsF is the flattening form that the Set_ calls take, built from the same
// reciprocal as kStandAloneProjectionsRf, while kWgs is appended to each cct pipeline so that cct
// projects on the matching ellipsoid.
const double kStandAloneProjectionsA = 6378137.0, kStandAloneProjectionsRf = 298.257223563, kStandAloneProjectionsF = 1.0 / kStandAloneProjectionsRf;
const std::string kWgs = " +ellps=WGS84";

// Forward of every point with the given member, compared with cct.
using Forward = std::function<long(double lat, double lon, double& e, double& n)>;
using Inverse = std::function<long(double e, double n, double& lat, double& lon)>;

// CheckAgainstCct sends the whole point table through cct in one run. It then projects each point
// with fwd and keeps the worst easting or northing gap in metres against cct's row. It feeds the
// engine's own output back through inv and keeps the worst round-trip error in radians. The two
// worsts are checked against tolMetres and a fixed 1e-9.
void CheckAgainstCct(const std::string& pipeline, const std::vector<LatLon>& pts,
                     const Forward& fwd, const Inverse& inv, double tolMetres) {
  // cct rows line up with pts by index, so a dropped or extra row would pair points wrongly; the
  // size check stops the test before that can happen.
  const auto out = projtest::CctForward(pipeline, pts);
  ASSERT_EQ(out.size(), pts.size()) << pipeline;
  double worst = 0.0, worstRound = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    double e = 0, n = 0;
    const long m = fwd(pts[i].lat * kDeg, pts[i].lon * kDeg, e, n);
    // Bits 0x200 and 0x4000 are let through because the tests below treat them as warnings whose
    // results are still written. Any other bit fails the point and stops the test.
    ASSERT_EQ(m & ~0x200L & ~0x4000L, 0) << pipeline << " at " << pts[i].lat << "," << pts[i].lon;
    worst = std::max({worst, std::fabs(e - out[i][0]), std::fabs(n - out[i][1])});
    double lat = 0, lon = 0;
    const long mi = inv(e, n, lat, lon);
    ASSERT_EQ(mi & ~0x200L & ~0x4000L, 0) << pipeline;
    // std::remainder folds a wrap of the longitude: a point entered at 190 degrees that comes back
    // as -170 differs by -2 pi, which folds to 0.
    const double dl = std::remainder(lon - pts[i].lon * kDeg, 2 * kPi);
    // Scaling the longitude error by cos(lat) measures it along the parallel. Near a pole, a large
    // longitude difference over a tiny distance then does not fail the point. A bound of 1e-9 rad
    // is about 6 mm on a 6.4e6 m radius.
    worstRound = std::max({worstRound, std::fabs(lat - pts[i].lat * kDeg),
                           std::fabs(dl) * std::cos(pts[i].lat * kDeg)});
  }
  // Only the comparison with cct uses the caller's tolerance in metres; the round-trip bound is
  // the same for every projection.
  EXPECT_LE(worst, tolMetres) << pipeline;
  EXPECT_LE(worstRound, 1e-9) << pipeline;
}

}  // namespace

// ---- UTM ----------------------------------------------------------------

TEST(UTM, MatchesProjUtmAndGeoConvert) {
  GEO_REQUIRE_PEER("cct");
  GEO_REQUIRE_PEER("GeoConvert");
  CCoordinateProject p;
  // With an override of 0, zones are worked out from the longitude, as ZoneRules checks.
  ASSERT_EQ(p.Set_UTM_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0), 0);
  // 300 random points between 79 S and 83 N plus the three fixed points Box adds, and the eight
  // points below are appended to them.
  auto pts = Box(-79.0, 83.0, -179.9, 179.9, 300, 3);
  // Norway and Svalbard.
  for (LatLon q : {LatLon{60, 2}, LatLon{60, 4}, LatLon{75, 10}, LatLon{75, 22}, LatLon{75, 34},
                   LatLon{63.9, 11.5}, LatLon{72.5, 8.9}, LatLon{83.5, 41.5}})
    pts.push_back(q);
  std::vector<std::string> geoIn;
  for (const LatLon& q : pts) geoIn.push_back(Num(q.lat) + " " + Num(q.lon));
  // The sed step splits GeoConvert's zone-and-hemisphere field into two fields. The zone lands in
  // column 0 and easting and northing land in columns 2 and 3, the ones read below.
  const auto geo = geotest::RunPeer("(GeoConvert -u -p 3 | sed 's/^\\([0-9]*\\)\\([ns]\\) /\\1 \\2 /')", geoIn);
  ASSERT_EQ(geo.size(), pts.size());
  double worst = 0.0, worstCct = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    long zone = 0;
    char hemi = 0;
    double e = 0, n = 0;
    p.Convert_Geodetic_To_UTM(pts[i].lat * kDeg, pts[i].lon * kDeg, zone, hemi, e, n);
    // Comparing zones with GeoConvert includes the Norway and Svalbard points appended above,
    // where the zone is not the plain 6-degree one.
    EXPECT_EQ(zone, static_cast<long>(geo[i][0])) << pts[i].lat << "," << pts[i].lon;
    EXPECT_EQ(hemi, pts[i].lat < 0 ? 'S' : 'N');
    // GeoConvert prints millimetres; the series is good to well under that
    // inside a zone.
    worst = std::max({worst, std::fabs(e - geo[i][2]), std::fabs(n - geo[i][3])});
    // cct with the same zone: the truncated series stays within 2 mm inside
    // a zone (6 degrees wide; the Svalbard zones are wider).
    double lat = 0, lon = 0;
    // The inverse runs in the zone and hemisphere the forward chose, so this is a true round trip
    // even in the widened zones.
    p.Convert_UTM_To_Geodetic(zone, hemi, e, n, lat, lon);
    EXPECT_NEAR(lat, pts[i].lat * kDeg, 1e-9);
    EXPECT_NEAR(std::remainder(lon - pts[i].lon * kDeg, 2 * kPi), 0.0, 1e-9);
    // cct needs a pipeline per zone, so only every sixth point is sent, one run each: of the 311
    // points, indices 0, 6, ..., 306 give 52 runs.
    if (i % 6 != 0) continue;
    // The pipeline uses the zone and hemisphere the engine picked, so both sides project about the
    // same central meridian.
    const std::string pipe = "+proj=utm +zone=" + std::to_string(zone) + (hemi == 'S' ? " +south" : "") + kWgs;
    const auto c = projtest::CctForward(pipe, {pts[i]});
    ASSERT_EQ(c.size(), 1u);
    worstCct = std::max({worstCct, std::fabs(e - c[0][0]), std::fabs(n - c[0][1])});
  }
  EXPECT_LE(worst, 2.5e-3);
  EXPECT_LE(worstCct, 2e-3);
}

// The cases pin the edges of the exception zones. At 5 E, 63.9 N is still in zone 32 while 64 N is
// back in 31. At 10 E, 71.9 N is still 32, and Svalbard's odd zones start at 72 N. At 55 N, 4 E is
// in plain zone 31. Longitudes of 180 and -177 both fall in zone 1.
TEST(UTM, ZoneRules) {
  CCoordinateProject p;
  struct Z {
    double lat, lon;
    long zone;
  } cases[] = {{60, 2, 31},  {60, 4, 32},  {75, 10, 33}, {75, 22, 35},
               {75, 34, 37}, {55, 4, 31},  {0, 180, 1},  {10, -177, 1},
               {-33, 151, 56}, {63.9, 5, 32}, {64, 5, 31}, {71.9, 10, 32}};
  for (const Z& z : cases) {
    long zone = 0;
    char h = 0;
    double e, n;
    p.Convert_Geodetic_To_UTM(z.lat * kDeg, z.lon * kDeg, zone, h, e, n);
    EXPECT_EQ(zone, z.zone) << z.lat << "," << z.lon;
  }
  long zone = 0;
  char h = 0;
  double e, n;
  // Just west of Greenwich shifts by 2 pi + 1e-10 and stays in zone 31.
  p.Convert_Geodetic_To_UTM(0.5, -1e-12, zone, h, e, n);
  // Zone 31 has its central meridian at 3 E, so a point a hair west of Greenwich lies west of it
  // and its easting is below the 500000 false easting.
  EXPECT_EQ(zone, 31);
  EXPECT_LT(e, 500000.0);
}

TEST(UTM, OverrideAndMasks) {
  CCoordinateProject p;
  long zone = 0;
  char h = 0;
  double e = -1, n = -1;
  // An override of 60 is accepted, and later conversions are forced into that zone when the
  // computed zone allows it.
  ASSERT_EQ(p.Set_UTM_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 60), 0);
  // Just short of 180 E the computed zone is 60 itself, so the override bit 0x40 stays clear.
  EXPECT_EQ(p.Convert_Geodetic_To_UTM(0.1, kPi - 0.01, zone, h, e, n) & 0x40, 0);  // computed 60
  // At exactly pi the computed zone is 1, which borders zone 60, so the override is used: the call
  // returns 0 and zone 60 is written.
  EXPECT_EQ(p.Convert_Geodetic_To_UTM(0.1, kPi, zone, h, e, n), 0);  // zone 1 with override 60
  EXPECT_EQ(zone, 60);
  // An override of 3 is far from the computed zone 1 at pi. That call returns 0x40 and writes
  // nothing, so zone and e keep the 0 and -1 set just before.
  ASSERT_EQ(p.Set_UTM_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 3), 0);
  e = n = -1;
  zone = 0;
  EXPECT_EQ(p.Convert_Geodetic_To_UTM(0.1, kPi, zone, h, e, n), 0x40);
  EXPECT_EQ(zone, 0);
  EXPECT_EQ(e, -1);
  // 61 is out of range and refused; Get_UTM_Parameters then shows that the earlier override 3 was
  // kept.
  EXPECT_EQ(p.Set_UTM_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 61), 0x40);
  double a, f;
  long ov;
  p.Get_UTM_Parameters(a, f, ov);
  EXPECT_EQ(ov, 3);

  struct M {
    const char* what;
    long got, want;
  };
  // q is never given good parameters, so it runs on the engine's starting set-up; r is forced into
  // zone 32.
  CCoordinateProject q, r;
  double lat, lon;
  ASSERT_EQ(r.Set_UTM_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 32), 0);
  // Braced initialisers run in order, so each entry sees the state left by the ones above it. The
  // "lat 84.6" and "lat 89.9" entries only check that bit 0x1 stays clear, whatever other bits the
  // call sets. "lon 7" passes 7 radians, beyond pi. "easting outside" asks r, which is held in
  // zone 32, for a point at 14.9 E, far from that zone's 9 E central meridian, and gets 0x4.
  const M masks[] = {
      {"a = 0", q.Set_UTM_Parameters(0, kStandAloneProjectionsF, 0), 0x80},
      {"1/f 249.9", q.Set_UTM_Parameters(kStandAloneProjectionsA, 1 / 249.9, 0), 0x100},
      {"1/f 350.1", q.Set_UTM_Parameters(kStandAloneProjectionsA, 1 / 350.1, 0), 0x100},
      {"override -1", q.Set_UTM_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, -1), 0x40},
      {"lat -80.6", q.Convert_Geodetic_To_UTM(-80.6 * kDeg, 0, zone, h, e, n), 0x1},
      {"lon 7", q.Convert_Geodetic_To_UTM(0, 7, zone, h, e, n), 0x2},
      {"lat 84.6", q.Convert_Geodetic_To_UTM(84.6 * kDeg, 0.1, zone, h, e, n) & 0x1, 0},
      {"lat 89.9", q.Convert_Geodetic_To_UTM(89.9 * kDeg, 0.1, zone, h, e, n) & 0x1, 0},
      {"easting outside", r.Convert_Geodetic_To_UTM(0, 14.9 * kDeg, zone, h, e, n), 0x4},
      {"zone 0", q.Convert_UTM_To_Geodetic(0, 'N', 500000, 1000, lat, lon), 0x10},
      {"zone 61", q.Convert_UTM_To_Geodetic(61, 'N', 500000, 1000, lat, lon), 0x10},
      {"hemisphere n", q.Convert_UTM_To_Geodetic(31, 'n', 500000, 1000, lat, lon), 0x20},
      {"easting 99999", q.Convert_UTM_To_Geodetic(31, 'N', 99999, 1000, lat, lon), 0x4},
      {"northing -1", q.Convert_UTM_To_Geodetic(31, 'N', 500000, -1, lat, lon), 0x8},
      {"northing 1e7+1", q.Convert_UTM_To_Geodetic(31, 'S', 500000, 10000001, lat, lon), 0x8},
  };
  for (const M& m : masks) EXPECT_EQ(m.got, m.want) << m.what;
  // A southern point gets 'S' and the false northing.
  ASSERT_EQ(q.Convert_Geodetic_To_UTM(-10 * kDeg, 3 * kDeg, zone, h, e, n), 0);
  EXPECT_EQ(h, 'S');
  // The 1e7 false northing minus about 1.1e6 m for 10 degrees of latitude gives a northing near
  // 8.9e6, above the 8.8e6 checked.
  EXPECT_GT(n, 8800000.0);
}

// ---- transverse Mercator -------------------------------------------------

TEST(TransverseMercator, MatchesProjAndGeographicLib) {
  GEO_REQUIRE_PEER("cct");
  GEO_REQUIRE_PEER("TransverseMercatorProj");
  CCoordinateProject p;
  // The arguments are a, flattening, origin latitude, central meridian, false easting, false
  // northing and scale, in the same order as the cct pipeline's lat_0, lon_0, x_0, y_0 and k_0.
  ASSERT_EQ(p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 10 * kDeg, 117 * kDeg, 500000, 100, 0.9999), 0);
  // The box keeps every point within 3 degrees of the 117 E central meridian, so none of them hits
  // the 9-degree warning.
  const auto pts = Box(-70, 70, 114, 120, 300, 9);
  CheckAgainstCct("+proj=tmerc +lat_0=10 +lon_0=117 +k_0=0.9999 +x_0=500000 +y_0=100" + kWgs, pts,
                  [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Transverse_Mercator(la, lo, e, n); },
                  [&](double e, double n, double& la, double& lo) { return p.Convert_Transverse_Mercator_To_Geodetic(e, n, la, lo); },
                  1e-4);
  std::vector<std::string> in;
  for (const LatLon& q : pts) in.push_back(Num(q.lat) + " " + Num(q.lon));
  // The engine's easting is compared with TransverseMercatorProj's first column plus 500000. For
  // the northing, the value g0 that the tool gives at the origin (10, 117) is subtracted and the
  // 100 false northing added.
  const auto g = geotest::RunPeer("TransverseMercatorProj -p 10 -l 117 -k 0.9999", in);
  const auto g0 = geotest::RunPeer("TransverseMercatorProj -p 10 -l 117 -k 0.9999", {"10 117"});
  ASSERT_EQ(g.size(), pts.size());
  ASSERT_EQ(g0.size(), 1u);
  for (size_t i = 0; i < pts.size(); ++i) {
    double e, n;
    p.Convert_Geodetic_To_Transverse_Mercator(pts[i].lat * kDeg, pts[i].lon * kDeg, e, n);
    EXPECT_NEAR(e, g[i][0] + 500000, 1e-4);
    EXPECT_NEAR(n, g[i][1] - g0[0][1] + 100, 1e-4);
  }
}

TEST(TransverseMercator, WarningsLimitsAndMasks) {
  CCoordinateProject p;
  double e, n, lat, lon;
  // The central meridian sits next to the antimeridian, at 179 W.
  ASSERT_EQ(p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, -179 * kDeg, 0, 0, 1.0), 0);
  // 179 E is 2 degrees west of -179: projected, and the 9-degree test sees 358.
  EXPECT_EQ(p.Convert_Geodetic_To_Transverse_Mercator(0.5, 179 * kDeg, e, n), 0x200);
  // 179 E lies west of the 179 W central meridian across the antimeridian, so its easting is
  // negative with no false easting.
  EXPECT_LT(e, 0);
  ASSERT_EQ(p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 0, 1.0), 0);
  // 10 degrees from the central meridian is past the 9-degree limit, so the result carries the
  // 0x200 warning but is still computed.
  EXPECT_EQ(p.Convert_Geodetic_To_Transverse_Mercator(0.5, 10 * kDeg, e, n), 0x200);
  // The inverse warns as well, with its results written.
  lat = lon = -9;
  EXPECT_EQ(p.Convert_Transverse_Mercator_To_Geodetic(e, n, lat, lon), 0x200);
  EXPECT_NEAR(lon, 10 * kDeg, 1e-8);
  // 91 degrees from the central meridian is refused outright with 0x2 instead of a warning.
  EXPECT_EQ(p.Convert_Geodetic_To_Transverse_Mercator(0.5, 91 * kDeg, e, n), 0x2);
  // Just inside 9 degrees, nothing is flagged.
  EXPECT_EQ(p.Convert_Geodetic_To_Transverse_Mercator(0.5, 9 * kDeg - 1e-9, e, n), 0);
  // The inverse of a point on the central meridian gives exactly lambda0.
  ASSERT_EQ(p.Convert_Transverse_Mercator_To_Geodetic(0.00005, 5000000, lat, lon), 0);
  // The result is compared exactly, not within a tolerance.
  EXPECT_EQ(lon, 0.0);
  struct M {
    const char* what;
    long got, want;
  };
  // The entries run in order and share p. "1/f 300" is the last accepted set-up, and the convert
  // entries below it use that state. For "all", 0x40 for a = 0, 0x80 for 1/f 200, 0x10 for phi0 =
  // 2, 0x20 for lambda0 = 7 and 0x100 for k0 = 4 add up to 0x1F0.
  const M masks[] = {
      {"a 0", p.Set_Transverse_Mercator_Parameters(0, kStandAloneProjectionsF, 0, 0, 0, 0, 1), 0x40},
      {"1/f 249.9", p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, 1 / 249.9, 0, 0, 0, 0, 1), 0x80},
      {"1/f 300", p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, 1 / 300.0, 0, 0, 0, 0, 1), 0},
      {"phi0 pi/2", p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, kPi / 2, 0, 0, 0, 1), 0x10},
      {"lambda0 7", p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 7, 0, 0, 1), 0x20},
      {"k0 0.29", p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 0, 0.29), 0x100},
      {"all", p.Set_Transverse_Mercator_Parameters(0, 1 / 200.0, 2, 7, 0, 0, 4), 0x1F0},
      {"lat 90", p.Convert_Geodetic_To_Transverse_Mercator(kPi / 2, 0, e, n), 0x1},
      {"easting far", p.Convert_Transverse_Mercator_To_Geodetic(5e7, 0, lat, lon), 0x4},
      {"northing far", p.Convert_Transverse_Mercator_To_Geodetic(0, 5e7, lat, lon), 0x8},
  };
  for (const M& m : masks) EXPECT_EQ(m.got, m.want) << m.what;
  double a, f, la0, lo0, fe, fn, k;
  p.Get_Transverse_Mercator_Parameters(a, f, la0, lo0, fe, fn, k);
  EXPECT_EQ(f, 1 / 300.0);  // the failed set-ups kept the last good one
  ASSERT_EQ(p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 4.0, 0, 0, 1), 0);
  p.Get_Transverse_Mercator_Parameters(a, f, la0, lo0, fe, fn, k);
  // A central meridian of 4.0 rad, past pi, is stored reduced by 2 pi.
  EXPECT_DOUBLE_EQ(lo0, 4.0 - 2 * kPi);
  // Beyond the pole the inverse folds the latitude back and turns the longitude.
  // (A scale below 1 lets an accepted northing lie beyond the pole.)
  ASSERT_EQ(p.Set_Transverse_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 0, 0.9), 0);
  // The second term puts the northing 100000 m past 0.9 times 10001965.7, a northing the 0.9 scale
  // still accepts.
  EXPECT_EQ(p.Convert_Transverse_Mercator_To_Geodetic(0, 0.9 * 10001965.7 + 100000, lat, lon), 0);
  EXPECT_LT(lat, kPi / 2);
  // The folded result lies on the opposite meridian: the latitude is below the pole and the
  // longitude is pi in size.
  EXPECT_NEAR(std::fabs(lon), kPi, 1e-9);
}

// ---- transverse cylindrical equal-area (no packaged peer) ------------------

TEST(TransCylEqArea, RoundTripsAndMeridianArc) {
  GEO_REQUIRE_PEER("cct");
  CCoordinateProject p;
  // The arguments are a, flattening, origin 20 N, central meridian 30 E, false easting 400000,
  // false northing 300000 and scale 0.9996. The tmerc pipeline below repeats these values.
  ASSERT_EQ(p.Set_Trans_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 20 * kDeg, 30 * kDeg, 400000, 300000, 0.9996), 0);
  double worst = 0;
  // There is no cct counterpart to compare against here, so only the round trip over the box is
  // measured, with the longitude error scaled by cos(lat) as in CheckAgainstCct.
  for (const LatLon& q : Box(-80, 80, 0, 60, 300, 4)) {
    double e, n, lat, lon;
    ASSERT_EQ(p.Convert_Geodetic_To_Trans_Cyl_Eq_Area(q.lat * kDeg, q.lon * kDeg, e, n), 0);
    ASSERT_EQ(p.Convert_Trans_Cyl_Eq_Area_To_Geodetic(e, n, lat, lon), 0) << e << " " << n;
    worst = std::max({worst, std::fabs(lat - q.lat * kDeg), std::fabs(lon - q.lon * kDeg) * std::cos(q.lat * kDeg)});
  }
  // The series of the authalic and meridian-arc steps leave under a nanoradian.
  EXPECT_LE(worst, 1e-9);
  // On the central meridian the northing is the scaled meridian arc.
  const auto out = projtest::CctForward("+proj=tmerc +lat_0=20 +lon_0=30 +k_0=0.9996 +x_0=400000 +y_0=300000" + kWgs,
                                        {{-60, 30}, {0, 30}, {45, 30}, {75, 30}});
  ASSERT_EQ(out.size(), 4u);
  const double lats[] = {-60, 0, 45, 75};
  for (int i = 0; i < 4; ++i) {
    double e, n;
    p.Convert_Geodetic_To_Trans_Cyl_Eq_Area(lats[i] * kDeg, 30 * kDeg, e, n);
    EXPECT_NEAR(e, 400000, 1e-6);
    EXPECT_NEAR(n, out[i][1], 0.01);
  }
  double e, n;
  // A point 90 degrees from the central meridian is still projected, with the 0x200 warning.
  EXPECT_EQ(p.Convert_Geodetic_To_Trans_Cyl_Eq_Area(0.1, 30 * kDeg + kPi / 2, e, n), 0x200);
  // The pole on the central meridian projects with no bits set.
  EXPECT_EQ(p.Convert_Geodetic_To_Trans_Cyl_Eq_Area(kPi / 2, 30 * kDeg, e, n), 0);
}

TEST(TransCylEqArea, NorthingLimitsCountTheFalseNorthingOnce) {
  CCoordinateProject p;
  // A large false northing must not shift the accepted band.
  ASSERT_EQ(p.Set_Trans_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 50000000, 1.0), 0);
  double e, n, lat, lon;
  ASSERT_EQ(p.Convert_Geodetic_To_Trans_Cyl_Eq_Area(-60 * kDeg, 5 * kDeg, e, n), 0);
  EXPECT_EQ(p.Convert_Trans_Cyl_Eq_Area_To_Geodetic(e, n, lat, lon), 0);
  EXPECT_NEAR(lat, -60 * kDeg, 1e-9);
  // 20100000 m past the false northing is outside the band, so the call is refused with 0x8.
  EXPECT_EQ(p.Convert_Trans_Cyl_Eq_Area_To_Geodetic(0, 50000000 + 20100000, lat, lon), 0x8);
  // An easting 7e6 m from a zero false easting is refused with 0x4.
  EXPECT_EQ(p.Convert_Trans_Cyl_Eq_Area_To_Geodetic(7e6, 50000000, lat, lon), 0x4);
  struct M {
    const char* what;
    long got, want;
  };
  // As in the other tables, the entries run in order on p; -3.2 and 1.6 rad lie just past -pi and
  // pi/2.
  const M masks[] = {
      {"a", p.Set_Trans_Cyl_Eq_Area_Parameters(-1, kStandAloneProjectionsF, 0, 0, 0, 0, 1), 0x40},
      {"1/f", p.Set_Trans_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, 1 / 351.0, 0, 0, 0, 0, 1), 0x80},
      {"phi0", p.Set_Trans_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 1.6, 0, 0, 0, 1), 0x10},
      {"lambda0", p.Set_Trans_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, -3.2, 0, 0, 1), 0x20},
      {"k0", p.Set_Trans_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 0, 3.01), 0x100},
      {"lat", p.Convert_Geodetic_To_Trans_Cyl_Eq_Area(1.6, 0, e, n), 0x1},
      {"lon", p.Convert_Geodetic_To_Trans_Cyl_Eq_Area(0, -3.2, e, n), 0x2},
  };
  for (const M& m : masks) EXPECT_EQ(m.got, m.want) << m.what;
}

// ---- Albers, cylindrical equal-area, Lambert ------------------------------

TEST(EqualAreaAndConic, MatchProj) {
  GEO_REQUIRE_PEER("cct");
  CCoordinateProject p;
  // Albers takes a, flattening, origin latitude, central meridian, the two standard parallels and
  // the false easting and northing. These match lat_0, lon_0, lat_1, lat_2, x_0 and y_0 in the
  // pipeline.
  ASSERT_EQ(p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 23 * kDeg, -96 * kDeg, 29.5 * kDeg, 45.5 * kDeg, 1000, 2000), 0);
  CheckAgainstCct("+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +x_0=1000 +y_0=2000" + kWgs,
                  Box(15, 60, -130, -60, 300, 1),
                  [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Albers(la, lo, e, n); },
                  [&](double e, double n, double& la, double& lo) { return p.Convert_Albers_To_Geodetic(e, n, la, lo); },
                  1e-6);
  // Equal standard parallels, 40 S twice, give the one-parallel form of the cone.
  ASSERT_EQ(p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, -30 * kDeg, 140 * kDeg, -40 * kDeg, -40 * kDeg, 0, 0), 0);
  CheckAgainstCct("+proj=aea +lat_0=-30 +lon_0=140 +lat_1=-40 +lat_2=-40" + kWgs, Box(-50, -10, 110, 170, 200, 2),
                  [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Albers(la, lo, e, n); },
                  [&](double e, double n, double& la, double& lo) { return p.Convert_Albers_To_Geodetic(e, n, la, lo); },
                  1e-6);
  // The box runs to 179 E on a 10 E central meridian, so it reaches 169 degrees from it, near the
  // edge of the accepted longitudes.
  ASSERT_EQ(p.Set_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 30 * kDeg, 10 * kDeg, 500, -300), 0);
  CheckAgainstCct("+proj=cea +lat_ts=30 +lon_0=10 +x_0=500 +y_0=-300" + kWgs, Box(-80, 80, -160, 179, 300, 3),
                  [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Cyl_Eq_Area(la, lo, e, n); },
                  [&](double e, double n, double& la, double& lo) {
                    // The lambda only forwards the engine's status; CheckAgainstCct decides which
                    // bits fail.
                    const long m = p.Convert_Cyl_Eq_Area_To_Geodetic(e, n, la, lo);
                    return m;
                  },
                  1e-6);
  ASSERT_EQ(p.Set_Lambert_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 52 * kDeg, 10 * kDeg, 35 * kDeg, 65 * kDeg, 4000000, 2800000), 0);
  CheckAgainstCct("+proj=lcc +lat_0=52 +lon_0=10 +lat_1=35 +lat_2=65 +x_0=4000000 +y_0=2800000" + kWgs,
                  Box(25, 75, -30, 50, 300, 5),
                  [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Lambert(la, lo, e, n); },
                  [&](double e, double n, double& la, double& lo) { return p.Convert_Lambert_To_Geodetic(e, n, la, lo); },
                  1e-6);
  // Equal standard parallels: a tangent cone with northings from the origin latitude.
  ASSERT_EQ(p.Set_Lambert_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 35 * kDeg, 0, 40 * kDeg, 40 * kDeg, 0, 0), 0);
  CheckAgainstCct("+proj=lcc +lat_0=35 +lon_0=0 +lat_1=40 +lat_2=40" + kWgs, Box(25, 55, -15, 15, 200, 6),
                  [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Lambert(la, lo, e, n); },
                  [&](double e, double n, double& la, double& lo) { return p.Convert_Lambert_To_Geodetic(e, n, la, lo); },
                  1e-6);
  double e, n;
  ASSERT_EQ(p.Convert_Geodetic_To_Lambert(35 * kDeg, 0, e, n), 0);
  // At the origin latitude on the central meridian the northing is the zero false northing.
  EXPECT_NEAR(n, 0.0, 1e-6);
}

TEST(EqualAreaAndConic, AlbersCeaAndLambertCases) {
  CCoordinateProject p;
  double e, n, lat, lon;
  // Central meridian reduction on read-back.
  ASSERT_EQ(p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 4.0, 0.6, 0.8, 0, 0), 0);
  double v[8];
  p.Get_Albers_Parameters(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  // A central meridian of 4.0 rad is read back reduced by 2 pi.
  EXPECT_DOUBLE_EQ(v[3], 4.0 - 2 * kPi);
  ASSERT_EQ(p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, kPi, 0.6, 0.8, 0, 0), 0);
  p.Get_Albers_Parameters(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
  // Exactly pi is kept as pi, not turned into -pi.
  EXPECT_EQ(v[3], kPi);
  // The inverse of the apex gives the central meridian.
  ASSERT_EQ(p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.3, 0.6, 0.8, 0, 0), 0);
  // The pole projects to the apex of the cone.
  ASSERT_EQ(p.Convert_Geodetic_To_Albers(kPi / 2, 0.3, e, n), 0);
  ASSERT_EQ(p.Convert_Albers_To_Geodetic(e, n, lat, lon), 0);
  EXPECT_NEAR(lat, kPi / 2, 1e-9);
  // The inverse of the apex returns the central meridian exactly, 0.3, since that point has no
  // longitude of its own.
  EXPECT_DOUBLE_EQ(lon, 0.3);

  // Cylindrical equal-area limits with 0 < lambda0 < 1 degree keep the old easting maximum.
  ASSERT_EQ(p.Set_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 0), 0);
  ASSERT_EQ(p.Set_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0.5 * kDeg, 0, 0), 0);
  // With lambda0 half a degree, an easting just inside a pi is accepted.
  EXPECT_EQ(p.Convert_Cyl_Eq_Area_To_Geodetic(kStandAloneProjectionsA * kPi - 1, 0, lat, lon), 0);
  // With lambda0 = 0 the accepted eastings are +-pi a k0 about FE, FE counted once.
  ASSERT_EQ(p.Set_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 30000000, 0), 0);
  // With false easting 3e7 and lambda0 0, the band is 3e7 plus or minus a pi, about 2.0e7 m each
  // way. One metre inside the west edge passes, and one metre past the east edge gives 0x4.
  EXPECT_EQ(p.Convert_Cyl_Eq_Area_To_Geodetic(30000000 - kStandAloneProjectionsA * kPi + 1, 0, lat, lon), 0);
  EXPECT_EQ(p.Convert_Cyl_Eq_Area_To_Geodetic(30000000 + kStandAloneProjectionsA * kPi + 1, 0, lat, lon), 0x4);
  // A northing of 6.4e6 m is above the largest northing this set-up accepts, so it is refused with
  // 0x8.
  EXPECT_EQ(p.Convert_Cyl_Eq_Area_To_Geodetic(30000000, 6.4e6, lat, lon), 0x8);
  // A pole as latitude of true scale has no scale: refused.
  EXPECT_EQ(p.Set_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, kPi / 2, 0, 0, 0), 0x10);

  struct M {
    const char* what;
    long got, want;
  };
  // The bits differ between projections: the origin is 0x10 for Albers but 0x40 for Lambert. Both
  // standard parallels at zero set two bits, 0xC00 or 0x0C00, while opposite parallels set 0x800
  // for Albers and 0x400 for Lambert. Set_Lambert_2_Parameters accepts the pole as origin, which
  // Set_Lambert_Parameters refuses.
  const M masks[] = {
      {"albers both zero", p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 0, 0, 0), 0x0C00},
      {"albers opposite", p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0.5, -0.5, 0, 0), 0x0800},
      {"albers origin", p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 1.6, 0, 0.5, 0.6, 0, 0), 0x10},
      {"albers lambda0", p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 6.3, 0.5, 0.6, 0, 0), 0x20},
      {"albers a", p.Set_Albers_Parameters(0, kStandAloneProjectionsF, 0, 0, 0.5, 0.6, 0, 0), 0x40},
      {"albers 1/f", p.Set_Albers_Parameters(kStandAloneProjectionsA, 1 / 249.9, 0, 0, 0.5, 0.6, 0, 0), 0x80},
      {"albers phi1", p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 1.6, 0.6, 0, 0), 0x100},
      {"albers phi2", p.Set_Albers_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0.5, -1.6, 0, 0), 0x200},
      {"albers lat", p.Convert_Geodetic_To_Albers(1.6, 0, e, n), 0x1},
      {"albers lon", p.Convert_Geodetic_To_Albers(0, 6.3, e, n), 0x2},
      {"albers easting", p.Convert_Albers_To_Geodetic(4.1e7, 0, lat, lon), 0x4},
      {"albers northing", p.Convert_Albers_To_Geodetic(0, -4.1e7, lat, lon), 0x8},
      {"cea origin", p.Set_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, -1.6, 0, 0, 0), 0x10},
      {"cea lambda0", p.Set_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 6.3, 0, 0), 0x20},
      {"cea a", p.Set_Cyl_Eq_Area_Parameters(0, kStandAloneProjectionsF, 0, 0, 0, 0), 0x40},
      {"cea 1/f", p.Set_Cyl_Eq_Area_Parameters(kStandAloneProjectionsA, 1 / 350.1, 0, 0, 0, 0), 0x80},
      {"cea lat", p.Convert_Geodetic_To_Cyl_Eq_Area(-1.6, 0, e, n), 0x1},
      {"cea lon", p.Convert_Geodetic_To_Cyl_Eq_Area(0, -3.2, e, n), 0x2},
      {"lambert phi1", p.Set_Lambert_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0, kPi / 2, 0.6, 0, 0), 0x10},
      {"lambert phi2", p.Set_Lambert_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0, 0.5, -kPi / 2, 0, 0), 0x20},
      {"lambert origin", p.Set_Lambert_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, kPi / 2, 0, 0.5, 0.6, 0, 0), 0x40},
      {"lambert lambda0", p.Set_Lambert_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 7, 0.5, 0.6, 0, 0), 0x80},
      {"lambert a", p.Set_Lambert_Parameters(-1, kStandAloneProjectionsF, 0.5, 0, 0.5, 0.6, 0, 0), 0x100},
      {"lambert 1/f", p.Set_Lambert_Parameters(kStandAloneProjectionsA, 1 / 200.0, 0.5, 0, 0.5, 0.6, 0, 0), 0x200},
      {"lambert opposite", p.Set_Lambert_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0, 0.5, -0.5, 0, 0), 0x400},
      {"lambert both zero", p.Set_Lambert_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0, 0, 0, 0, 0), 0xC00},
      {"lambert2 accepts the pole as origin", p.Set_Lambert_2_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, kPi / 2, 0, 0.5, 0.6, 0, 0), 0},
      {"lambert lat", p.Convert_Geodetic_To_Lambert(1.6, 0, e, n), 0x1},
      {"lambert lon", p.Convert_Geodetic_To_Lambert(0.5, -3.5, e, n), 0x2},
      {"lambert easting", p.Convert_Lambert_To_Geodetic(4.1e7, 0, lat, lon), 0x4},
      {"lambert northing", p.Convert_Lambert_To_Geodetic(0, 4.1e7, lat, lon), 0x8},
  };
  for (const M& m : masks) EXPECT_EQ(m.got, m.want) << m.what;
}

// ---- projections on the authalic sphere -----------------------------------

TEST(SphereProjections, MatchProjWithAuthalicRadius) {
  GEO_REQUIRE_PEER("cct");
  CCoordinateProject p;
  struct Origin {
    double lat, lon;
  } origins[] = {{52, 5}, {0, -60}, {90, 20}, {-90, -150}};
  for (const Origin& o : origins) {
    SCOPED_TRACE(std::to_string(o.lat));
    // A polar origin gets the full longitude range and adds lat_ts to the stereographic pipeline.
    const bool polar = std::fabs(o.lat) == 90;
    // Origins past 45 degrees take the band from 40 to 89 on their own side; other origins take 30
    // degrees either side, so the equator gives -30 to 30.
    const double latLo = o.lat > 45 ? 40 : (o.lat < -45 ? -89 : o.lat - 30);
    const double latHi = o.lat > 45 ? 89 : (o.lat < -45 ? -40 : o.lat + 30);
    const auto pts = Box(latLo, latHi, polar ? -179 : o.lon - 40, polar ? 179 : o.lon + 40, 200, 8);
    // cct's R_A option makes it use the authalic radius of the named ellipsoid, the sphere these
    // projections work on.
    const std::string at = " +lat_0=" + Num(o.lat) + " +lon_0=" + Num(o.lon) + " +x_0=1000 +y_0=-2000 +R_A" + kWgs;
    // The same points go through the stereographic, orthographic and azimuthal equidistant
    // projections, each set up with the same origin and false offsets.
    ASSERT_EQ(p.Set_Stereographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, o.lat * kDeg, o.lon * kDeg, 1000, -2000), 0);
    CheckAgainstCct("+proj=stere" + at + (polar ? " +lat_ts=" + Num(o.lat) : std::string()), pts,
                    [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Stereographic(la, lo, e, n); },
                    [&](double e, double n, double& la, double& lo) { return p.Convert_Stereographic_To_Geodetic(e, n, la, lo); },
                    1e-6);
    ASSERT_EQ(p.Set_Orthographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, o.lat * kDeg, o.lon * kDeg, 1000, -2000), 0);
    CheckAgainstCct("+proj=ortho" + at, pts,
                    [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Orthographic(la, lo, e, n); },
                    [&](double e, double n, double& la, double& lo) { return p.Convert_Orthographic_To_Geodetic(e, n, la, lo); },
                    1e-6);
    ASSERT_EQ(p.Set_Azimuthal_Equidistant_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, o.lat * kDeg, o.lon * kDeg, 1000, -2000), 0);
    CheckAgainstCct("+proj=aeqd" + at, pts,
                    [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Azimuthal_Equidistant(la, lo, e, n); },
                    [&](double e, double n, double& la, double& lo) { return p.Convert_Azimuthal_Equidistant_To_Geodetic(e, n, la, lo); },
                    1e-6);
  }
  ASSERT_EQ(p.Set_Equidistant_Cyl_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 60 * kDeg, 20 * kDeg, 300, 400), 0);
  // The box runs to 190 degrees, past the antimeridian; CheckAgainstCct's remainder folds the
  // wrapped longitudes back.
  CheckAgainstCct("+proj=eqc +lat_ts=60 +lon_0=20 +x_0=300 +y_0=400 +R_A" + kWgs, Box(-85, 85, -150, 190, 300, 2),
                  [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Equidistant_Cyl(la, lo, e, n); },
                  [&](double e, double n, double& la, double& lo) { return p.Convert_Equidistant_Cyl_To_Geodetic(e, n, la, lo); },
                  1e-6);
}

TEST(SphereProjections, EdgeCasesAndMasks) {
  CCoordinateProject p;
  // ra is the sphere radius the checks below measure against, a times a series in the constant
  // shown.
  const double ra = kStandAloneProjectionsA * (1 - 0.00669437999014138 / 6 - 17 * std::pow(0.00669437999014138, 2) / 360 -
                          67 * std::pow(0.00669437999014138, 3) / 3024);
  double e, n, lat, lon;
  // Stereographic.
  ASSERT_EQ(p.Set_Stereographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, kPi / 2, 0.2, 10, 20), 0);
  // On a polar origin the pole maps onto the false origin whatever its longitude, so the compare
  // is exact.
  ASSERT_EQ(p.Convert_Geodetic_To_Stereographic(kPi / 2, 1.0, e, n), 0);
  EXPECT_EQ(e, 10);
  EXPECT_EQ(n, 20);
  ASSERT_EQ(p.Set_Stereographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.7, 0.2, 10, 20), 0);
  // The antipode of the origin is refused with 0x2.
  EXPECT_EQ(p.Convert_Geodetic_To_Stereographic(-0.7, 0.2 - kPi, e, n), 0x2);
  ASSERT_EQ(p.Convert_Stereographic_To_Geodetic(10, 20, lat, lon), 0);
  // The inverse of the false origin gives the origin back exactly.
  EXPECT_EQ(lat, 0.7);
  EXPECT_EQ(lon, 0.2);
  // The easting limit is counted from the false easting once.
  ASSERT_EQ(p.Set_Stereographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.7, 0.2, 3e9, 0), 0);
  double edge, nEdge;
  // A point one degree past the antipode's meridian gives the easting edge that the checks below
  // use.
  ASSERT_EQ(p.Convert_Geodetic_To_Stereographic(-0.7, 0.2 - kPi - kDeg, edge, nEdge), 0);
  // The accepted eastings are those within edge minus 3e9 of the false easting. One metre inside
  // passes and one metre past fails with 0x10. The mirrored value 2 x 3e9 - edge - 1 is one metre
  // past the west edge and fails too.
  EXPECT_EQ(p.Convert_Stereographic_To_Geodetic(edge - 1, 0, lat, lon), 0);
  EXPECT_EQ(p.Convert_Stereographic_To_Geodetic(edge + 1, 0, lat, lon), 0x10);
  EXPECT_EQ(p.Convert_Stereographic_To_Geodetic(2 * 3e9 - edge - 1, 0, lat, lon), 0x10);
  // Orthographic.
  ASSERT_EQ(p.Set_Orthographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 0), 0);
  // 90.01 degrees from the centre lies on the hidden hemisphere: 0x2.
  EXPECT_EQ(p.Convert_Geodetic_To_Orthographic(0, 90.01 * kDeg, e, n), 0x2);
  const double d = (ra + 1) / std::sqrt(2.0);
  // Each coordinate is about 0.707 (ra + 1), inside its own limit, but the distance ra + 1 is past
  // the disc, so only 0x100 is set.
  EXPECT_EQ(p.Convert_Orthographic_To_Geodetic(d, d, lat, lon), 0x100);
  // An easting of ra + 1 alone sets the easting bit 0x4.
  EXPECT_EQ(p.Convert_Orthographic_To_Geodetic(ra + 1, 0, lat, lon), 0x4);
  ASSERT_EQ(p.Convert_Orthographic_To_Geodetic(0, 0, lat, lon), 0);
  // The centre of the disc inverts to the origin latitude exactly.
  EXPECT_EQ(lat, 0);
  // Azimuthal equidistant.
  ASSERT_EQ(p.Set_Azimuthal_Equidistant_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.5, 7, 8), 0);
  // The origin maps onto the false origin exactly.
  ASSERT_EQ(p.Convert_Geodetic_To_Azimuthal_Equidistant(0.5, 0.5, e, n), 0);
  EXPECT_EQ(e, 7);
  EXPECT_EQ(n, 8);
  e = n = -1;
  // The antipode has no single direction from the origin, so it is refused with 0x100 and e stays
  // at -1.
  EXPECT_EQ(p.Convert_Geodetic_To_Azimuthal_Equidistant(-0.5, 0.5 - kPi, e, n), 0x100);
  EXPECT_EQ(e, -1);
  ASSERT_EQ(p.Set_Azimuthal_Equidistant_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, kPi / 2, 0, 0, 0), 0);
  ASSERT_EQ(p.Convert_Geodetic_To_Azimuthal_Equidistant(-kPi / 2, 1.0, e, n), 0);
  // From a polar origin, the other pole lies pi ra from the centre, whatever its longitude.
  EXPECT_NEAR(std::hypot(e, n), kPi * ra, 1e-6);
  // Equidistant cylindrical.
  ASSERT_EQ(p.Set_Equidistant_Cyl_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 60 * kDeg, 0, 1000, 0), 0);
  ASSERT_EQ(p.Convert_Geodetic_To_Equidistant_Cyl(0, 0.5, e, n), 0);
  // The easting is FE + ra cos(60) lambda, here 1000 + ra x 0.5 x 0.5.
  EXPECT_NEAR(e, 1000 + ra * 0.5 * 0.5, 1e-6);
  // The eastings accepted are within pi ra cos(60) of the false easting, counted once. One metre
  // inside passes and one metre past gives 0x4.
  EXPECT_EQ(p.Convert_Equidistant_Cyl_To_Geodetic(1000 - kPi * ra * 0.5 + 1, 0, lat, lon), 0);
  EXPECT_EQ(p.Convert_Equidistant_Cyl_To_Geodetic(1000 + kPi * ra * 0.5 + 1, 0, lat, lon), 0x4);
  // Another projection's set-up with another ellipsoid leaves the orthographic radius alone.
  ASSERT_EQ(p.Set_Orthographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 0, 0, 0), 0);
  double e1, n1;
  p.Convert_Geodetic_To_Orthographic(0, 0.3, e1, n1);
  ASSERT_EQ(p.Set_Azimuthal_Equidistant_Parameters(6378245.0, 1 / 298.3, 0, 0, 0, 0), 0);
  p.Convert_Geodetic_To_Orthographic(0, 0.3, e, n);
  // The orthographic result is unchanged after an azimuthal equidistant set-up on another
  // ellipsoid, so each projection keeps its own radius.
  EXPECT_EQ(e, e1);

  struct M {
    const char* what;
    long got, want;
  };
  // The entries run in order, and a failed set-up keeps the last good one. The "stere northing"
  // entry works on the line-834 set-up, whose false easting is 3e9. "aeqd easting" works on the
  // line-869 ellipsoid, with pi ra near 2.0e7, under 2.1e7. "eqc northing" works on the line-860
  // set-up.
  const M masks[] = {
      {"stere a", p.Set_Stereographic_Parameters(0, kStandAloneProjectionsF, 0, 0, 0, 0), 0x40},
      {"stere 1/f", p.Set_Stereographic_Parameters(kStandAloneProjectionsA, 1 / 249.9, 0, 0, 0, 0), 0x80},
      {"stere phi0", p.Set_Stereographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 1.6, 0, 0, 0), 0x4},
      {"stere lambda0", p.Set_Stereographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 6.3, 0, 0), 0x8},
      {"stere lat", p.Convert_Geodetic_To_Stereographic(1.6, 0, e, n), 0x1},
      {"stere lon", p.Convert_Geodetic_To_Stereographic(0, 6.3, e, n), 0x2},
      {"stere northing", p.Convert_Stereographic_To_Geodetic(3e9, 1.5e9, lat, lon), 0x20},
      {"ortho phi0", p.Set_Orthographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 1.6, 0, 0, 0), 0x10},
      {"ortho lambda0", p.Set_Orthographic_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, -3.2, 0, 0), 0x20},
      {"ortho a", p.Set_Orthographic_Parameters(-5, kStandAloneProjectionsF, 0, 0, 0, 0), 0x40},
      {"ortho northing", p.Convert_Orthographic_To_Geodetic(0, ra + 1, lat, lon), 0x8},
      {"ortho 1/f", p.Set_Orthographic_Parameters(kStandAloneProjectionsA, 1 / 249.9, 0, 0, 0, 0), 0x80},
      // Beyond the pole the point is also on the hidden side.
      {"ortho lat", p.Convert_Geodetic_To_Orthographic(1.6, 0, e, n), 0x3},
      {"ortho lon", p.Convert_Geodetic_To_Orthographic(0, 6.3, e, n), 0x2},
      {"aeqd lambda0", p.Set_Azimuthal_Equidistant_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, -3.2, 0, 0), 0x20},
      {"aeqd a", p.Set_Azimuthal_Equidistant_Parameters(0, kStandAloneProjectionsF, 0, 0, 0, 0), 0x40},
      {"aeqd lat", p.Convert_Geodetic_To_Azimuthal_Equidistant(-1.6, 0, e, n), 0x1},
      {"aeqd lon", p.Convert_Geodetic_To_Azimuthal_Equidistant(0, 6.3, e, n), 0x2},
      {"eqc a", p.Set_Equidistant_Cyl_Parameters(-1, kStandAloneProjectionsF, 0, 0, 0, 0), 0x40},
      {"eqc 1/f", p.Set_Equidistant_Cyl_Parameters(kStandAloneProjectionsA, 1 / 351.0, 0, 0, 0, 0), 0x80},
      {"eqc lon", p.Convert_Geodetic_To_Equidistant_Cyl(0, -3.2, e, n), 0x2},
      {"aeqd phi0", p.Set_Azimuthal_Equidistant_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, -1.6, 0, 0, 0), 0x10},
      {"aeqd 1/f", p.Set_Azimuthal_Equidistant_Parameters(kStandAloneProjectionsA, 1 / 350.5, 0, 0, 0, 0), 0x80},
      {"aeqd easting", p.Convert_Azimuthal_Equidistant_To_Geodetic(2.1e7, 0, lat, lon), 0x4},
      {"aeqd northing", p.Convert_Azimuthal_Equidistant_To_Geodetic(0, -2.1e7, lat, lon), 0x8},
      {"eqc phi1", p.Set_Equidistant_Cyl_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 1.6, 0, 0, 0), 0x10},
      {"eqc lambda0", p.Set_Equidistant_Cyl_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0, 7, 0, 0), 0x20},
      {"eqc lat", p.Convert_Geodetic_To_Equidistant_Cyl(-1.6, 0, e, n), 0x1},
      {"eqc northing", p.Convert_Equidistant_Cyl_To_Geodetic(1000, 1.1e7, lat, lon), 0x8},
  };
  for (const M& m : masks) EXPECT_EQ(m.got, m.want) << m.what;
}

// ---- two-point oblique Mercator -------------------------------------------

TEST(TwoPointObliqueMercator, MatchesProj) {
  GEO_REQUIRE_PEER("cct");
  CCoordinateProject p;
  struct C {
    double lat0, lat1, lon1, lat2, lon2, k;
  } cases[] = {{45, 40, -5, 50, 5, 1.0}, {-30, -20, 140, -40, 150, 0.9996}, {55, 50, 170, 60, -170, 1.0}};
  for (const C& c : cases) {
    // The arguments are a, flattening, lat0, lat1, lon1, lat2, lon2, false easting, false northing
    // and scale. They are written to cct as lat_0, lat_1, lon_1, lat_2, lon_2, x_0, y_0 and k_0.
    ASSERT_EQ(p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, c.lat0 * kDeg, c.lat1 * kDeg, c.lon1 * kDeg, c.lat2 * kDeg,
                                                c.lon2 * kDeg, 1000, 2000, c.k),
              0);
    // Taking the remainder keeps the midpoint on the short arc: for 170 and -170, remainder(-340,
    // 360) is 20, so mid is 180 and not 0.
    const double mid = c.lon1 + std::remainder(c.lon2 - c.lon1, 360.0) / 2;
    CheckAgainstCct("+proj=omerc +lat_0=" + Num(c.lat0) + " +lat_1=" + Num(c.lat1) + " +lon_1=" + Num(c.lon1) +
                        " +lat_2=" + Num(c.lat2) + " +lon_2=" + Num(c.lon2) + " +k_0=" + Num(c.k) +
                        " +x_0=1000 +y_0=2000" + kWgs,
                    Box(std::min(c.lat1, c.lat2) - 5, std::max(c.lat1, c.lat2) + 5, mid - 15, mid + 15, 200, 4),
                    [&](double la, double lo, double& e, double& n) { return p.Convert_Geodetic_To_Oblique_Mercator(la, lo, e, n); },
                    [&](double e, double n, double& la, double& lo) { return p.Convert_Oblique_Mercator_To_Geodetic(e, n, la, lo); },
                    1e-6);
  }
}

TEST(TwoPointObliqueMercator, CentreAzimuthFormKeepsTheNaturalOrigin) {
  GEO_REQUIRE_PEER("cct");
  // SetObliqueMercator does not subtract u of the centre: it equals PROJ's
  // two-point result moved by uc (sin alphac, cos alphac), the same shift for
  // every point.
  CCoordinateProject p;
  // This setter takes the longitude of each point before its latitude: 45, then -5 with 40, then 5
  // with 50. The pipeline below names the same points.
  ASSERT_EQ(p.SetObliqueMercator(kStandAloneProjectionsA, kStandAloneProjectionsF, 45 * kDeg, -5 * kDeg, 40 * kDeg, 5 * kDeg, 50 * kDeg, 0, 0, 1.0), 0);
  const auto pts = Box(38, 52, -10, 10, 50, 3);
  // The pipeline has no x_0 or y_0, matching the zero false origin given above.
  const auto out = projtest::CctForward("+proj=omerc +lat_0=45 +lat_1=40 +lon_1=-5 +lat_2=50 +lon_2=5" + kWgs, pts);
  ASSERT_EQ(out.size(), pts.size());
  double de0 = 0, dn0 = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    double e, n;
    ASSERT_EQ(p.convertFromGeodetic(pts[i].lat * kDeg, pts[i].lon * kDeg, &e, &n), 0);
    // The first point's difference is the reference; every point must show the same shift to 1e-6
    // m.
    if (i == 0) {
      de0 = e - out[i][0];
      dn0 = n - out[i][1];
    }
    EXPECT_NEAR(e - out[i][0], de0, 1e-6);
    EXPECT_NEAR(n - out[i][1], dn0, 1e-6);
  }
  // The shift is uc along the central line's azimuth.
  const double es = 2 * kStandAloneProjectionsF - kStandAloneProjectionsF * kStandAloneProjectionsF, phi = 45 * kDeg;
  const double B = std::sqrt(1 + es * std::pow(std::cos(phi), 4) / (1 - es));
  const double A = kStandAloneProjectionsA * B * std::sqrt(1 - es) / (1 - es * std::sin(phi) * std::sin(phi));
  const double D = B * std::sqrt(1 - es) / (std::cos(phi) * std::sqrt(1 - es * std::sin(phi) * std::sin(phi)));
  const double alphac = std::atan2(de0, dn0);
  const double uc = A / B * std::atan(std::sqrt(D * D - 1) / std::cos(alphac));
  EXPECT_NEAR(std::hypot(de0, dn0), uc, 1e-6);
}

TEST(TwoPointObliqueMercator, SetupCasesAndMasks) {
  CCoordinateProject p;
  double e, n, lat, lon;
  ASSERT_EQ(p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.7, 0.6, 3.0, 0.8, -3.0, 0, 0, 1), 0);
  double v[10];
  p.Get_Oblique_Mercator_Parameters(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
  // The second longitude, -3.0, is read back as -3.0 + 2 pi, on the same side of the antimeridian
  // as the first at 3.0.
  EXPECT_DOUBLE_EQ(v[6], -3.0 + 2 * kPi);
  ASSERT_EQ(p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.7, 0.6, -0.1, 0.8, 0.1, 0, 0, 1), 0);
  // A longitude 90 degrees or more from lambda0 warns and still writes.
  e = n = -1;
  // Only the 0x4000 bit is checked, whatever else the call sets.
  EXPECT_EQ(p.Convert_Geodetic_To_Oblique_Mercator(0.7, 1.7, e, n) & 0x4000, 0x4000);
  EXPECT_NE(e, -1);
  // The inverse of a point more than 90 degrees from the natural origin's
  // meridian warns too and still writes (the grid values are PROJ's).
  ASSERT_EQ(p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.3, 0.3, 0.0, 0.31, 0.5, 0, 0, 1), 0);
  EXPECT_EQ(p.Convert_Oblique_Mercator_To_Geodetic(3026248.1726, 294276.0585, lat, lon), 0x4000);
  EXPECT_NEAR(lat, 0.31, 1e-9);
  EXPECT_NEAR(lon, 0.5, 1e-9);
  struct M {
    const char* what;
    long got, want;
  };
  // The entries run in order on p. "second on the equator" is accepted and is the last good
  // set-up, so the convert entries after it use that state. A first point on the equator or at a
  // pole is refused with 0x8, but a second point on the equator is not.
  const M masks[] = {
      {"origin", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, kPi / 2, 0.6, 0, 0.8, 0.1, 0, 0, 1), 0x4},
      {"first on the equator", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0, 0, -0.8, 0.1, 0, 0, 1), 0x8},
      {"first at the pole", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, -kPi / 2, 0, -0.8, 0.1, 0, 0, 1), 0x8},
      {"second", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.6, 0, kPi / 2, 0.1, 0, 0, 1), 0x10},
      {"second on the equator", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.6, 0, 0, 0.1, 0, 0, 1), 0},
      {"lon1", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.6, -3.2, 0.8, 0.1, 0, 0, 1), 0x20},
      {"lon2", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.6, 0, 0.8, 6.3, 0, 0, 1), 0x40},
      {"equal latitudes", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.6, 0, 0.6, 0.1, 0, 0, 1), 0x80},
      {"hemispheres", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.6, 0, -0.6, 0.1, 0, 0, 1), 0x100},
      {"a", p.Set_Oblique_Mercator_Parameters(0, kStandAloneProjectionsF, 0.5, 0.6, 0, 0.8, 0.1, 0, 0, 1), 0x800},
      {"1/f", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, 1 / 249.0, 0.5, 0.6, 0, 0.8, 0.1, 0, 0, 1), 0x1000},
      {"k0", p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.5, 0.6, 0, 0.8, 0.1, 0, 0, 0.2), 0x2000},
      {"lat", p.Convert_Geodetic_To_Oblique_Mercator(1.6, 0, e, n), 0x1},
      {"lon", p.Convert_Geodetic_To_Oblique_Mercator(0.5, -3.2, e, n), 0x2},
      {"easting", p.Convert_Oblique_Mercator_To_Geodetic(4.1e7, 0, lat, lon), 0x200},
      {"northing", p.Convert_Oblique_Mercator_To_Geodetic(0, -4.1e7, lat, lon), 0x400},
  };
  for (const M& m : masks) EXPECT_EQ(m.got, m.want) << m.what;
  // An inverse whose latitude never settles (here: no number at all) is
  // bounded and reports it, writing nothing.
  lat = lon = -9;
  // A NaN easting can never settle the iteration, so the call ends with kNoConvergence.
  EXPECT_EQ(p.Convert_Oblique_Mercator_To_Geodetic(std::nan(""), 0, lat, lon),
            CTwoPointObliqueMercatorProjection::kNoConvergence);
  EXPECT_EQ(lat, -9);
  // Pole: u = (A/B) phi - uc, finite.
  ASSERT_EQ(p.Set_Oblique_Mercator_Parameters(kStandAloneProjectionsA, kStandAloneProjectionsF, 0.7, 0.6, -0.1, 0.8, 0.1, 0, 0, 1), 0);
  // The pole's bit 0x1 stays clear, and the forward gives finite values there.
  ASSERT_EQ(p.Convert_Geodetic_To_Oblique_Mercator(kPi / 2, 0.0, e, n) & 0x1, 0);
  EXPECT_TRUE(std::isfinite(e) && std::isfinite(n));
}

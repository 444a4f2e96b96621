/*
 * Checks the decoder's map projections against PROJ's cs2cs and GeographicLib's
 * TransverseMercatorProj on the Krassovsky ellipsoid, and probes edge cases of the series routine.
 * ProjectionParameters builds a zeroed TransformParameter holding the target ellipsoid and
 * projection fields. PointsNear gives seeded points in a band around a central meridian. Each case
 * compares ProjectPoint's easting and northing with the peer's and demands that the worst
 * difference be at most 1 mm. The parameterized cases cover projection types 1 and 2, false
 * origins, ppm scale corrections and a south-orientated grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

#include "support/Peers.h"
#include "transform/Projection.h"
#include "transform/TransformPoint.h"

namespace {

using decodertest::HavePeer;
using decodertest::RunCommand;
// Converts degrees to radians.
constexpr double kProjectionDeg = 0.017453292519943295;

struct LatLon {
  double lat, lon;  // degrees
};

// Each line gives at most one pair, and lines that do not start with two numbers are dropped.
std::vector<std::array<double, 2>> ParsePairs(const std::string& out) {
  std::vector<std::array<double, 2>> r;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::array<double, 2> v;
    if (l >> v[0] >> v[1]) r.push_back(v);
  }
  return r;
}

TransformParameter ProjectionParameters(int type, double lat0, double lon0, double ppm, double fe, double fn) {
  TransformParameter p;
  // The struct is zeroed first, so every field not set below is 0.
  std::memset(&p, 0, sizeof p);
  p.Helmert.TargetAxisA = 8245.0;          // a = 6378245
  p.Helmert.TargetAxisB = 6863.0188;       // b = 6356863.0188 (Krassovsky)
  std::strcpy(p.Helmert.TargetName, "Krassowsky 1940");
  p.Projection.ProjectionType = static_cast<std::uint8_t>(type);
  p.Projection.OriginLat = lat0;
  p.Projection.CentralMeridian = lon0;
  // The scale correction is in ppm. The peer gets it as k_0 = 1 + ppm * 1e-6, so -400 gives
  // 0.9996.
  p.Projection.ScaleCorrection = ppm;
  p.Projection.FalseEasting = fe;
  p.Projection.FalseNorthing = fn;
  return p;
}

std::vector<LatLon> PointsNear(double lon0, double maxOffset) {
  std::vector<LatLon> pts;
  // A fixed seed keeps the 300 points the same on every run.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> lat(-80, 80), dl(-maxOffset, maxOffset);
  for (int i = 0; i < 300; ++i) pts.push_back({lat(rng), lon0 + dl(rng)});
  // Two fixed points are added: one on the meridian at the equator, and one at latitude -45 on the
  // band's edge.
  pts.push_back({0.0, lon0});
  pts.push_back({-45.0, lon0 + maxOffset});
  return pts;
}

struct TmCase {
  int type;
  double lat0, lon0, ppm, fe, fn;
  // This is the axis order passed to PROJ as +axis: "enu", or "wsu" for the turned grid.
  const char* axis;
};

class TransverseMercator : public ::testing::TestWithParam<TmCase> {};

TEST_P(TransverseMercator, WithinSixDegreesOfTheMeridianAgainstCs2cs) {
  ASSERT_TRUE(HavePeer("cs2cs")) << "PROJ's cs2cs (proj-bin) is needed";
  const TmCase c = GetParam();
  auto pts = PointsNear(c.lon0, 6.0);
  std::ostringstream in, cmd;
  in.precision(17);
  for (auto& p : pts) in << p.lon << ' ' << p.lat << '\n';
  cmd.precision(17);
  cmd << "printf -- '" << in.str() << "' | cs2cs -f %.6f +proj=longlat +a=6378245 +b=6356863.0188 +to +proj=tmerc"
      << " +a=6378245 +b=6356863.0188 +lat_0=" << c.lat0 << " +lon_0=" << c.lon0 << " +k_0=" << (1.0 + c.ppm * 1e-6)
      << " +axis=" << c.axis;
  // This PROJ refuses a false origin together with turned axes; the
  // south-orientated grid counts westing and southing from the false origin,
  // so it is added to the peer's turned output here.
  bool turned = std::strcmp(c.axis, "wsu") == 0;
  // The false origin goes to the peer only for unturned axes.
  if (!turned) cmd << " +x_0=" << c.fe << " +y_0=" << c.fn;
  auto en = ParsePairs(RunCommand(cmd.str()));
  ASSERT_EQ(en.size(), pts.size());
  // For the turned grid, fe and fn are added to the peer's westing and southing afterwards; the
  // last case adds 100 and 200.
  if (turned)
    for (auto& v : en) v[0] += c.fe, v[1] += c.fn;
  TransformParameter p = ProjectionParameters(c.type, c.lat0, c.lon0, c.ppm, c.fe, c.fn);
  double worst = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    double e, n;
    // Every point must project with a result of 0. worst keeps the largest easting or northing
    // difference.
    ASSERT_EQ(decoder::ProjectPoint(p, pts[i].lat * kProjectionDeg, pts[i].lon * kProjectionDeg, &e, &n), 0);
    worst = std::max({worst, std::fabs(e - en[i][0]), std::fabs(n - en[i][1])});
  }
  EXPECT_LE(worst, 0.001);
}

// Cases cover a 6-degree zone at 117 E, one west of Greenwich with -400 ppm and a 10,000 km false
// northing, a large false easting with a 30-degree origin, and two turned type-2 grids.
INSTANTIATE_TEST_SUITE_P(Cases, TransverseMercator,
                         ::testing::Values(TmCase{1, 0.0, 117.0, 0.0, 500000.0, 0.0, "enu"},
                                           TmCase{1, 0.0, -9.0, -400.0, 500000.0, 10000000.0, "enu"},
                                           TmCase{1, 30.0, 114.0, 25.0, 38500000.0, -3000.0, "enu"},
                                           TmCase{2, 0.0, 21.0, 0.0, 0.0, 0.0, "wsu"},
                                           TmCase{2, -22.0, 27.0, 0.0, 100.0, 200.0, "wsu"}));

TEST(TransverseMercator, AgainstGeographicLibExactWithinSixDegrees) {
  ASSERT_TRUE(HavePeer("TransverseMercatorProj")) << "GeographicLib's TransverseMercatorProj is needed";
  auto pts = PointsNear(0.0, 6.0);
  std::ostringstream in;
  in.precision(17);
  for (auto& p : pts) in << p.lat << ' ' << p.lon << '\n';
  // The ellipsoid is the same Krassovsky one; the decoder's type 1 projection, with its origin at
  // 0,0 and no false origin, must match the peer within 1 mm over 6 degrees of longitude.
  auto xy = ParsePairs(RunCommand("printf -- '" + in.str() +
                                  "' | TransverseMercatorProj -t -k 1 -p 6 -e 6378245 0.0033523298692591385 -l 0"));
  ASSERT_EQ(xy.size(), pts.size());
  TransformParameter p = ProjectionParameters(1, 0.0, 0.0, 0.0, 0.0, 0.0);
  double worst = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    double e, n;
    // The result code is not checked here; only the coordinates are compared.
    decoder::ProjectPoint(p, pts[i].lat * kProjectionDeg, pts[i].lon * kProjectionDeg, &e, &n);
    worst = std::max({worst, std::fabs(e - xy[i][0]), std::fabs(n - xy[i][1])});
  }
  EXPECT_LE(worst, 0.001);
}

TEST(TransverseMercator, SeriesEdgeCases) {
  // The WGS84 semi-axes must give an inverse flattening of 298.257223563.
  decoder::EllipsoidDefinition ell = decoder::MakeEllipsoidDefinition(6378137.0, 6356752.314245179, "WGS84");
  EXPECT_NEAR(ell.inverseFlattening, 298.257223563, 1e-6);
  decoder::ProjectionSetup setup{500000.0, 1000.0, 117 * kProjectionDeg, 10 * kProjectionDeg, 0.0, 0.0};
  double e, n;
  // Projecting the point at 10 deg, 117 deg must land exactly on 500000 and 1000.
  decoder::ProjectPoints(ell, 0, setup, 10 * kProjectionDeg, 117 * kProjectionDeg, &e, &n);
  EXPECT_DOUBLE_EQ(e, 500000.0);
  EXPECT_DOUBLE_EQ(n, 1000.0);

  // A projection height enlarges the ellipsoid; 1e-6 m or less counts as none.
  decoder::ProjectionSetup high = setup;
  // A height of 1e-6 m must give bit-identical results to no height at all.
  high.projectionHeight = 1e-6;
  double e1, n1;
  decoder::ProjectPoints(ell, 0, high, 40 * kProjectionDeg, 118 * kProjectionDeg, &e, &n);
  decoder::ProjectPoints(ell, 0, setup, 40 * kProjectionDeg, 118 * kProjectionDeg, &e1, &n1);
  EXPECT_EQ(e, e1);
  EXPECT_EQ(n, n1);
  high.projectionHeight = 1000.0;
  decoder::ProjectPoints(ell, 0, high, 40 * kProjectionDeg, 118 * kProjectionDeg, &e, &n);
  // A height of 1000 m must scale the easting offset by about 1 + 1000/6378137, roughly 1.000157,
  // within 2e-5.
  EXPECT_NEAR((e - 500000.0) / (e1 - 500000.0), 1.0 + 1000.0 / 6378137.0, 2e-5);

  // Strided arrays: every second input, three results.
  double lat[6] = {10 * kProjectionDeg, 0, 20 * kProjectionDeg, 0, 30 * kProjectionDeg, 0};
  double lon[6] = {118 * kProjectionDeg, 0, 119 * kProjectionDeg, 0, 116 * kProjectionDeg, 0};
  double x[3] = {}, y[3] = {};
  // Strides are in bytes: 16 takes every second double of lat and lon, and 8 packs x and y one
  // after another.
  decoder::PointArray in{3, lat, 16, lon, 16, nullptr, 8};
  decoder::PointArrayOut out{3, x, 8, y, 8, nullptr, 8};
  decoder::TransverseMercatorForward(ell, setup, 1.0, in, out);
  decoder::ProjectPoints(ell, 0, setup, 30 * kProjectionDeg, 116 * kProjectionDeg, &e, &n);
  // The third strided result must equal a single-point projection of the same input, bit for bit.
  EXPECT_EQ(x[2], e);
  EXPECT_EQ(y[2], n);
}

}  // namespace

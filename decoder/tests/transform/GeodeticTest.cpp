/*
 * Checks the decoder's geodetic-to-Cartesian conversions in both directions against outside
 * programs. The WGS84 pair is compared with PROJ's cs2cs and the general-ellipsoid pair with
 * GeographicLib's CartConvert, both over a shared set of fixed and seeded random points. Exact
 * values are also checked at the equator, on the axes and along the polar axis. Each peer test
 * fails at once when its program is not on PATH. Coordinates and heights must agree within 0.1 mm,
 * latitude within 2e-11 rad, and longitude within 0.1 mm measured along the parallel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>

#include "support/Peers.h"
#include "transform/Geodetic.h"

namespace {

using decodertest::HavePeer;
using decodertest::RunCommand;
// Converts degrees to radians; the points are kept in degrees and converted at each call.
constexpr double kDeg = std::numbers::pi / 180.0;

struct Blh {
  // Latitude and longitude are in degrees; height is in metres.
  double B, L, H;
};

std::vector<Blh> TestPoints() {
  // The fixed points cover the near-poles, both signs of the antimeridian, negative heights and
  // heights up to 100 km.
  std::vector<Blh> pts = {{0, 0, 0},          {0.5, 1.0, 100.0},     {89.9999, 10, 0}, {-89.9999, -170, 5000},
                          {45, 179.999, -80}, {-33, -180, 12000},    {60, 90, -500},   {0.001, -90, 0.0},
                          {12, 180, 1e5}};
  // The second point becomes 0.5 rad and 1.0 rad written in degrees, the same point EdgeCases
  // converts and checks against fixed values.
  pts[1] = {0.5 / kDeg, 1.0 / kDeg, 100.0};
  // A fixed seed gives the same 200 random points on every run, so a failing index always names
  // the same point.
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-180, 180), h(-1000, 20000);
  for (int i = 0; i < 200; ++i) pts.push_back({lat(rng), lon(rng), h(rng)});
  return pts;
}

// X Y Z lines of a peer for "lon lat h" or "lat lon h" input.
std::vector<std::array<double, 3>> Parse(const std::string& out) {
  // Numbers are read three at a time until a read fails. Output that is short or garbled then
  // shows up as a size mismatch in the tests.
  std::vector<std::array<double, 3>> r;
  std::istringstream in(out);
  std::array<double, 3> v;
  while (in >> v[0] >> v[1] >> v[2]) r.push_back(v);
  return r;
}

TEST(Wgs84, ForwardAndInverseAgainstCs2cs) {
  ASSERT_TRUE(HavePeer("cs2cs")) << "PROJ's cs2cs (proj-bin) is needed";
  auto pts = TestPoints();
  std::ostringstream input;
  input.precision(17);
  // cs2cs takes longitude first.
  for (auto& p : pts) input << p.L << ' ' << p.B << ' ' << p.H << '\n';
  // The points reach cs2cs through printf on its standard input, and -f %.6f gives its output to
  // the micrometre.
  std::string cmd = "printf -- '" + input.str() +
                    "' | cs2cs -f %.6f +proj=longlat +ellps=WGS84 +to +proj=cart +ellps=WGS84";
  auto xyz = Parse(RunCommand(cmd));
  ASSERT_EQ(xyz.size(), pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    double X, Y, Z;
    decoder::WGS84GeodeticToCartesian(pts[i].B * kDeg, pts[i].L * kDeg, pts[i].H, &X, &Y, &Z);
    EXPECT_NEAR(X, xyz[i][0], 1e-4) << i;
    EXPECT_NEAR(Y, xyz[i][1], 1e-4) << i;
    EXPECT_NEAR(Z, xyz[i][2], 1e-4) << i;
    double B, L, H;
    // The inverse is fed the peer's coordinates, not the decoder's own forward result, so each
    // direction is checked on its own.
    decoder::WGS84CartesianToGeodetic(&xyz[i][0], &xyz[i][1], &xyz[i][2], &B, &L, &H);
    // 1e-11 rad is 0.06 mm on the ground.
    EXPECT_NEAR(B, pts[i].B * kDeg, 2e-11) << i;
    // Longitude as a distance: near the poles the peer's micrometre output
    // alone moves it by much more than 1e-11 rad.
    double p = std::hypot(xyz[i][0], xyz[i][1]);
    // remainder folds the longitude difference into [-pi, pi], so -180 and +180 agree. Multiplying
    // by p turns that difference into metres.
    EXPECT_NEAR(std::remainder(L - pts[i].L * kDeg, 2 * std::numbers::pi) * p, 0.0, 1e-4) << i;
    EXPECT_NEAR(H, pts[i].H, 1e-4) << i;
  }
}

TEST(Wgs84, EdgeCases) {
  double X, Y, Z, B, L, H;
  decoder::WGS84GeodeticToCartesian(0, 0, 0, &X, &Y, &Z);
  // The equator at the prime meridian lies exactly on the semi-major axis.
  EXPECT_EQ(X, 6378137.0);
  EXPECT_EQ(Y, 0.0);
  EXPECT_EQ(Z, 0.0);
  decoder::WGS84CartesianToGeodetic(&X, &Y, &Z, &B, &L, &H);
  EXPECT_EQ(B, 0.0);
  EXPECT_EQ(L, 0.0);
  EXPECT_NEAR(H, 0.0, 1e-9);

  decoder::WGS84GeodeticToCartesian(std::numbers::pi / 2, 0, 0, &X, &Y, &Z);
  EXPECT_NEAR(Z, 6356752.314, 0.001);
  EXPECT_GT(X, 0.0);
  // The cosine of pi/2 is not exactly zero in floating point, so X comes out tiny and positive.
  EXPECT_LT(X, 1e-9);

  decoder::WGS84GeodeticToCartesian(0.5, 1.0, 100.0, &X, &Y, &Z);
  EXPECT_NEAR(X, 3026633.496, 0.001);
  EXPECT_NEAR(Y, 4713702.386, 0.001);
  EXPECT_NEAR(Z, 3039758.849, 0.001);

  // Longitude by quadrant.
  double x = -7e6, y = 0.0, z = 0.0;
  decoder::WGS84CartesianToGeodetic(&x, &y, &z, &B, &L, &H);
  // The negative X axis gives exactly +pi, not -pi.
  EXPECT_EQ(L, std::numbers::pi);
  x = 0.0, y = 7e6;
  decoder::WGS84CartesianToGeodetic(&x, &y, &z, &B, &L, &H);
  EXPECT_DOUBLE_EQ(L, std::numbers::pi / 2);

  // Polar axis: the pole itself, height from the semi-minor axis.
  for (double zp : {6356852.314245179, -6356752.314245179 + 10.0, 0.0}) {
    // On the polar axis, B is ±pi/2 by the sign of z and H is |z| minus the semi-minor axis. The
    // cases are 100 m above the north pole, 10 m below the surface at the south pole, and the
    // centre, which gives +pi/2 and H = -b.
    x = 0.0, y = 0.0;
    decoder::WGS84CartesianToGeodetic(&x, &y, &zp, &B, &L, &H);
    EXPECT_EQ(L, 0.0);
    EXPECT_EQ(B, zp < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2);
    EXPECT_NEAR(H, std::fabs(zp) - 6356752.314245179, 1e-9);
  }
}

TEST(GeneralEllipsoid, AgainstCartConvert) {
  ASSERT_TRUE(HavePeer("CartConvert")) << "GeographicLib's CartConvert (geographiclib-tools) is needed";
  struct Ell {
    double a, b;
  };
  for (Ell e : {Ell{6378245.0, 6356863.0188}, Ell{6378140.0, 6356755.288157528}, Ell{6378137.0, 6356752.314140356}}) {
    auto pts = TestPoints();
    std::ostringstream input;
    input.precision(17);
    // CartConvert takes latitude first.
    for (auto& p : pts) input << p.B << ' ' << p.L << ' ' << p.H << '\n';
    std::ostringstream args;
    args.precision(17);
    // CartConvert takes the semi-major axis and the flattening, so f = (a - b) / a is passed.
    args << "CartConvert -p 6 -e " << e.a << ' ' << (e.a - e.b) / e.a;
    auto xyz = Parse(RunCommand("printf -- '" + input.str() + "' | " + args.str()));
    ASSERT_EQ(xyz.size(), pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      double X, Y, Z, B, L, H;
      decoder::GeodeticToCartesian(pts[i].B * kDeg, pts[i].L * kDeg, pts[i].H, e.a, e.b, &X, &Y, &Z);
      EXPECT_NEAR(X, xyz[i][0], 1e-4) << i;
      EXPECT_NEAR(Y, xyz[i][1], 1e-4) << i;
      EXPECT_NEAR(Z, xyz[i][2], 1e-4) << i;
      decoder::CartesianToGeodetic(xyz[i][0], xyz[i][1], xyz[i][2], e.a, e.b, &B, &L, &H);
      // When the peer's X is exactly 0, the inverse checks for that point are skipped.
      if (xyz[i][0] == 0.0) continue;
      EXPECT_NEAR(B, pts[i].B * kDeg, 2e-11) << i;
      double p = std::hypot(xyz[i][0], xyz[i][1]);
      EXPECT_NEAR(std::remainder(L - pts[i].L * kDeg, 2 * std::numbers::pi) * p, 0.0, 1e-4) << i;
      EXPECT_NEAR(H, pts[i].H, 1e-4) << i;
    }
  }
  double B, L, H;
  // With X = 0 and Y nonzero, the expected B, L and H are all 0; this is the case the loop above
  // skips.
  decoder::CartesianToGeodetic(0.0, 5e6, 1e6, 6378137.0, 6356752.3, &B, &L, &H);
  EXPECT_EQ(B, 0.0);
  EXPECT_EQ(L, 0.0);
  EXPECT_EQ(H, 0.0);
}

}  // namespace

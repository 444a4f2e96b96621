// Geodetic <-> earth-centred against PROJ (+proj=cart) and CartConvert.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cartwell/CoordinateConvert.h"
#include "geodesy_support/Peers.h"

using geotest::kDeg;
using geotest::Num;

// Forwards to CCoordinateConvert::XYZ2BLH; the inverse is called only through this wrapper in
// these tests.
struct CoordinateConvertTest {
  static void XYZ2BLH(double X, double Y, double Z, double& B, double& L, double& H, double a,
                      double rf) {
    CCoordinateConvert::XYZ2BLH(X, Y, Z, B, L, H, a, rf);
  }
};

namespace {
struct Geo {
  double lat, lon, h;
};

// Nine fixed points cover the equator, both poles, a point near a pole, longitudes near ±180, and
// heights from -10 km to 36,000 km. Then come 200 points from a fixed seed, so cct sees the same
// input on every run.
std::vector<Geo> Sample() {
  std::vector<Geo> v = {{0, 0, 0},        {0, 120, 35.5},  {0, -179.5, -4000},
                        {90, 0, 0},       {-90, 0, 1200},  {89.999999, 45, 10},
                        {45, 90, 20200000}, {-33.5, 151.2, -10000}, {60, -170, 36000000}};
  std::mt19937 gen(42);
  std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-180, 180), h(-11000, 400000);
  for (int i = 0; i < 200; ++i) v.push_back({lat(gen), lon(gen), h(gen)});
  return v;
}
}  // namespace

TEST(Ellipsoid, BLH2XYZAtOriginOfWgs84) {
  double X, Y, Z;
  // At B = L = H = 0, the point lies on the equator at the prime meridian, so X is exactly a, and
  // Y and Z are exactly 0.
  CCoordinateConvert::BLH2XYZ(0, 0, 0, X, Y, Z, 6378137.0, 298.257223563);
  EXPECT_EQ(X, 6378137.0);
  EXPECT_EQ(Y, 0.0);
  EXPECT_EQ(Z, 0.0);
}

TEST(Ellipsoid, ForwardMatchesProjCart) {
  GEO_REQUIRE_PEER("cct");
  const auto pts = Sample();
  for (auto [a, rf] : {std::pair{6378137.0, 298.257223563}, std::pair{6378245.0, 298.3}}) {
    std::vector<std::string> in;
    // cct reads longitude, latitude, height and time, in that order.
    for (const Geo& g : pts) in.push_back(Num(g.lon) + " " + Num(g.lat) + " " + Num(g.h) + " 0");
    const auto out = geotest::RunPeer("cct -d 6 +proj=cart +a=" + Num(a) + " +rf=" + Num(rf), in);
    ASSERT_EQ(out.size(), pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      double X, Y, Z;
      CCoordinateConvert::BLH2XYZ(pts[i].lat * kDeg, pts[i].lon * kDeg, pts[i].h, X, Y, Z, a, rf);
      // With -d 6, cct prints micrometres, so the tolerance is 2e-6 m.
      EXPECT_NEAR(X, out[i][0], 2e-6);
      EXPECT_NEAR(Y, out[i][1], 2e-6);
      EXPECT_NEAR(Z, out[i][2], 2e-6);
    }
  }
}

TEST(Ellipsoid, InverseMatchesProjCartAndCartConvert) {
  GEO_REQUIRE_PEER("cct");
  GEO_REQUIRE_PEER("CartConvert");
  const double a = 6378245.0, rf = 298.3;
  const auto pts = Sample();
  std::vector<std::string> in;
  std::vector<std::array<double, 3>> xyz;
  for (const Geo& g : pts) {
    double X, Y, Z;
    CCoordinateConvert::BLH2XYZ(g.lat * kDeg, g.lon * kDeg, g.h, X, Y, Z, a, rf);
    xyz.push_back({X, Y, Z});
    in.push_back(Num(X) + " " + Num(Y) + " " + Num(Z) + " 0");
  }
  // -I runs the inverse in cct; CartConvert uses -r for the inverse and -e for the axis and
  // flattening, given as 1/rf.
  const auto proj = geotest::RunPeer("cct -d 12 -I +proj=cart +a=" + Num(a) + " +rf=" + Num(rf), in);
  std::vector<std::string> inGl;
  for (auto& p : xyz) inGl.push_back(Num(p[0]) + " " + Num(p[1]) + " " + Num(p[2]));
  // Inverse results are read back from cct in degrees and compared below against B and L divided
  // by kDeg.
  const auto gl = geotest::RunPeer("CartConvert -r -p 12 -e " + Num(a) + " 1/" + Num(rf), inGl);
  ASSERT_EQ(proj.size(), pts.size());
  ASSERT_EQ(gl.size(), pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    double B, L, H;
    CoordinateConvertTest::XYZ2BLH(xyz[i][0], xyz[i][1], xyz[i][2], B, L, H, a, rf);
    ASSERT_TRUE(std::isfinite(B) && std::isfinite(L) && std::isfinite(H)) << i;
    // PROJ's closed-form inverse is exact only near the surface.
    if (std::fabs(pts[i].h) <= 11000.0) {
      EXPECT_NEAR(B / kDeg, proj[i][1], 1e-10) << pts[i].lat << " " << pts[i].lon;
      EXPECT_NEAR(H, proj[i][2], 1e-5) << pts[i].lat << " " << pts[i].h;
    }
    EXPECT_NEAR(B / kDeg, gl[i][0], 1e-10);
    EXPECT_NEAR(H, gl[i][2], 1e-5);
    // Within 1e-4 degrees of a pole, longitude is ill-conditioned, so L is compared only away from
    // the poles.
    if (std::fabs(pts[i].lat) < 89.9999) {
      if (std::fabs(pts[i].h) <= 11000.0) {
        EXPECT_NEAR(L / kDeg, proj[i][0], 1e-10);
      }
      EXPECT_NEAR(L / kDeg, gl[i][1], 1e-10);
    }
  }
}

TEST(Ellipsoid, EquatorAxisAndCentreGiveNumbers) {
  const double a = 6378137.0, rf = 298.257223563, b = a * (1 - 1 / rf);
  double B, L, H;
  // On the equatorial plane, B is exactly 0 and H is the excess over a, here 100 m.
  CoordinateConvertTest::XYZ2BLH(a + 100.0, 0.0, 0.0, B, L, H, a, rf);  // Z = 0
  EXPECT_EQ(B, 0.0);
  EXPECT_NEAR(H, 100.0, 1e-9);
  // On the polar axis below the south pole, B is exactly -pi/2, L is 0 and H is the distance
  // beyond b.
  CoordinateConvertTest::XYZ2BLH(0.0, 0.0, -(b + 50.0), B, L, H, a, rf);
  EXPECT_EQ(B, -geotest::kPi / 2);
  EXPECT_EQ(L, 0.0);
  EXPECT_NEAR(H, 50.0, 1e-6);
  // The earth's centre has no defined latitude; only finite numbers are required.
  CoordinateConvertTest::XYZ2BLH(0.0, 0.0, 0.0, B, L, H, a, rf);
  EXPECT_TRUE(std::isfinite(B) && std::isfinite(H));
  // Longitudes come back in the range of atan2.
  double X, Y, Z;
  // L = 4 rad is beyond pi, so it returns as 4 - 2π ≈ -2.283 rad.
  CCoordinateConvert::BLH2XYZ(0.3, 4.0, 10.0, X, Y, Z, a, rf);
  CoordinateConvertTest::XYZ2BLH(X, Y, Z, B, L, H, a, rf);
  EXPECT_NEAR(L, 4.0 - 2 * geotest::kPi, 1e-12);
  EXPECT_NEAR(B, 0.3, 1e-11);
  EXPECT_NEAR(H, 10.0, 1e-5);
}

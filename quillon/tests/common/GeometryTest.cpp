/*
 * Checks the geometry helpers: point-to-line measures, line clipping against a rectangle, pixel
 * and plane or 3D distances, antenna height by measuring mode, and WGS84 geodetic to Earth-centred
 * conversion. The conversions are compared with GeographicLib's CartConvert and PROJ's cs2cs, run
 * as external programs, so both tools must be on the path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "common/GeometryHelpers.h"
#include "platform/testing/Paths.h"

namespace {

TEST(Geometry, PointToLine) {
  double a, b, c, d, h, turn;
  ASSERT_TRUE(CalcPointToLine(0, 0, 10, 0, 5, 3, a, b, c, d, h, turn));
  EXPECT_NEAR(a, 5.830952, 1e-6);
  EXPECT_NEAR(b, 5.830952, 1e-6);
  EXPECT_NEAR(c, 5, 1e-12);
  EXPECT_NEAR(d, 5, 1e-12);
  EXPECT_NEAR(h, 3, 1e-12);
  EXPECT_NEAR(turn, 149.036243, 1e-6);
  // A line whose two ends coincide has no direction and is rejected.
  EXPECT_FALSE(CalcPointToLine(1, 1, 1, 1, 5, 3, a, b, c, d, h, turn));
  // Beyond P2 on the extension: no perpendicular distance.
  ASSERT_TRUE(CalcPointToLine(0, 0, 10, 0, 15, 0, a, b, c, d, h, turn));
  EXPECT_EQ(h, 0);
  EXPECT_NEAR(d, 5, 1e-12);
  // Collinear points at grid magnitudes: never NaN.
  int nan = 0;
  // t runs from 0.1 to 1.3987, so the points with i above 692 lie past P2 on the extension.
  for (int i = 0; i < 1000; ++i) {
    double x1 = 3512345.678 + i * 0.37, y1 = 512345.123 + i * 0.11;
    double x2 = x1 + 100.25, y2 = y1 + 33.5;
    double t = 0.1 + i * 0.0013;
    ASSERT_TRUE(CalcPointToLine(x1, y1, x2, y2, x1 + t * 100.25, y1 + t * 33.5, a, b, c, d, h, turn));
    if (std::isnan(h) || std::isnan(c) || std::isnan(d)) ++nan;
    EXPECT_LT(h, 1e-6);
  }
  EXPECT_EQ(nan, 0);
}

TEST(Geometry, ClipDistancesAndAntenna) {
  int x1, y1, x2, y2;
  // A horizontal line at y=5 from x=-10 to 20 is cut at the rectangle's edges, giving
  // (0,5)-(10,5).
  EXPECT_TRUE(ClipLineToRect(0, 0, 10, 10, -10, 5, 20, 5, x1, y1, x2, y2));
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 5);
  EXPECT_EQ(x2, 10);
  EXPECT_EQ(y2, 5);
  // A line wholly left of the rectangle gives false and fills the outputs with -1000.
  EXPECT_FALSE(ClipLineToRect(0, 0, 10, 10, -10, 1, -5, 8, x1, y1, x2, y2));
  EXPECT_EQ(x1, -1000);
  EXPECT_EQ(y2, -1000);
  EXPECT_TRUE(ClipLineToRect(0, 0, 10, 10, 2, 2, 8, 8, x1, y1, x2, y2));
  EXPECT_EQ(x2, 8);
  EXPECT_EQ(CalcPixelDistance(0, 0, 3, 4), 5);
  // For (3,4,12), TRUE measures only the plane (5), while FALSE adds the height: sqrt(9+16+144) =
  // 13.
  EXPECT_NEAR(CalcDistance(0, 0, 0, 3, 4, 12, TRUE), 5, 1e-12);
  EXPECT_NEAR(CalcDistance(0, 0, 0, 3, 4, 12, FALSE), 13, 1e-12);

  AntennaData ant{u"X", 0.1, 0.05, 0.06, 0.08};
  // 0.07 is the mean of the last two numbers. Mode 1 returns the reading as given. Mode 2 treats
  // the reading as a slant over 0.1 horizontally (0.01 is 0.1 squared), and a reading below 0.1
  // leaves only 0.07. 0.0144 is 0.12 squared. An unknown mode gives 0.
  EXPECT_NEAR(CalcAntennaHeight(ant, 0, 1.8), 0.05 + 0.07 + 1.8, 1e-12);
  EXPECT_EQ(CalcAntennaHeight(ant, 1, 1.8), 1.8);
  EXPECT_NEAR(CalcAntennaHeight(ant, 2, 0.05), 0.07, 1e-12);
  EXPECT_NEAR(CalcAntennaHeight(ant, 2, 1.5), std::sqrt(1.5 * 1.5 - 0.01) + 0.07, 1e-12);
  EXPECT_NEAR(CalcAntennaHeight(ant, 3, 1.5), 0.05 + std::sqrt(1.5 * 1.5 - 0.0144) + 0.07, 1e-12);
  EXPECT_EQ(CalcAntennaHeight(ant, 5, 1.5), 0.0);
}

// Earth-centred coordinates and distances against GeographicLib and PROJ.
TEST(Geometry, WgsAgainstPeers) {
  XYZCoord p;
  // At latitude and longitude 0 the point lies on the equator at the WGS84 semi-major axis,
  // 6378137 m.
  BLHToXYZ_WGS84(0, 0, 0, p);
  EXPECT_DOUBLE_EQ(p.X, 6378137.0);
  EXPECT_EQ(p.Y, 0);
  EXPECT_EQ(p.Z, 0);
  ASSERT_TRUE(platform::testing::HaveProgram("CartConvert")) << "GeographicLib's CartConvert is missing";
  ASSERT_TRUE(platform::testing::HaveProgram("cs2cs")) << "PROJ's cs2cs is missing";
  const double pts[][3] = {{30.5, 114.25, 25.0}, {-33.9, 151.2, 100}, {89.9, -45, 0}, {0, 180, -20}};
  for (auto& q : pts) {
    BLHToXYZ_WGS84(q[0], q[1], q[2], p);
    char cmd[200];
    std::snprintf(cmd, sizeof cmd, "echo %.10f %.10f %.4f | CartConvert -p 6", q[0], q[1], q[2]);
    std::istringstream g(platform::testing::RunCommand(cmd));
    double X, Y, Z;
    g >> X >> Y >> Z;
    EXPECT_NEAR(p.X, X, 1e-5);
    EXPECT_NEAR(p.Y, Y, 1e-5);
    EXPECT_NEAR(p.Z, Z, 1e-5);
    // cs2cs takes longitude before latitude, hence the swapped arguments; only X and Z are
    // compared against it.
    std::snprintf(cmd, sizeof cmd,
                  "echo %.10f %.10f %.4f | cs2cs -f %%.6f +proj=latlong +datum=WGS84 +to +proj=geocent "
                  "+datum=WGS84",
                  q[1], q[0], q[2]);
    std::istringstream c(platform::testing::RunCommand(cmd));
    c >> X >> Y >> Z;
    EXPECT_NEAR(p.X, X, 1e-5);
    EXPECT_NEAR(p.Z, Z, 1e-5);
  }
  // With the flag TRUE, the differing heights 10 and 500 are expected to be ignored, matching the
  // FALSE distance between equal heights.
  double d = CalcSpatialDistanceBLH(30, 114, 10, 30.001, 114.001, 500, TRUE);
  double dh = CalcSpatialDistanceBLH(30, 114, 10, 30.001, 114.001, 10, FALSE);
  EXPECT_DOUBLE_EQ(d, dh);
}

}  // namespace

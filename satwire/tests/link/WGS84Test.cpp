// Earth-centred <-> geodetic conversions against GeographicLib's CartConvert
// and PROJ's cs2cs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/Paths.h"
#include "satwire/GPSPositionData.h"

namespace {
// The conversions take latitude and longitude in radians, which is why cases are multiplied by
// this factor, but return B and L in degrees, the unit they are compared in.
constexpr double kDeg = 3.141592653589793 / 180.0;

struct Case {
  double lat, lon, h;
};
// The cases cover the equator and prime meridian, a latitude just off zero, negative and large
// heights, both poles and a longitude next to the antimeridian.
const std::vector<Case> kCases = {
    {0.0, 0.0, 0.0},        {0.0, 113.25, 52.5},    {1e-7, -45.0, 10.0},   {-33.5, 18.25, 1200.456},
    {45.0, 45.0, -30.0},    {60.123456789, -170.5, 8848.0},                {89.9999, 12.0, 3.0},
    {90.0, 0.0, 100.0},     {-90.0, 0.0, -100.0},   {30.5, 179.999, 20000.0},
};

// Writes the input to a temporary file, feeds it to the command on stdin and turns each output
// line into numbers. Lines with fewer than three numbers are dropped, so the row count can be
// checked against the case count; a nonzero exit status is reported, but parsing still goes on.
std::vector<std::vector<double>> RunPeer(const std::string& command, const std::string& input) {
  platform::testing::TempDir tmp;
  const auto in = tmp / "in.txt";
  FILE* f = std::fopen(in.c_str(), "w");
  std::fputs(input.c_str(), f);
  std::fclose(f);
  int status = 0;
  const std::string out = platform::testing::RunCommand(command + " < " + in.string(), &status);
  EXPECT_EQ(status, 0) << command;
  std::vector<std::vector<double>> rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    double v;
    while (fields >> v) row.push_back(v);
    if (row.size() >= 3) rows.push_back(row);
  }
  return rows;
}

// lonFirst switches the columns to longitude-first order; the calls here pass false, which gives
// lat lon h rows.
std::string ForwardInput(bool lonFirst) {
  // Fixed notation: GeographicLib reads an exponent's "e" as a hemisphere.
  std::ostringstream s;
  s << std::fixed;
  // Twelve fixed decimals keep inputs such as 1e-7 and 60.123456789 intact.
  s.precision(12);
  for (const auto& c : kCases) {
    if (lonFirst)
      s << c.lon << ' ' << c.lat << ' ' << c.h << '\n';
    else
      s << c.lat << ' ' << c.lon << ' ' << c.h << '\n';
  }
  return s.str();
}
}  // namespace

TEST(WGS84, BLHToXYZMatchesCartConvert) {
  ASSERT_TRUE(platform::testing::HaveProgram("CartConvert")) << "GeographicLib CartConvert is missing";
  const auto rows = RunPeer("CartConvert -p 9", ForwardInput(false));
  ASSERT_EQ(rows.size(), kCases.size());
  for (size_t i = 0; i < kCases.size(); ++i) {
    const auto& c = kCases[i];
    const XYZCoord x = WGS84_BLHToXYZ(c.lat * kDeg, c.lon * kDeg, c.h);
    EXPECT_NEAR(x.X, rows[i][0], 1e-6) << i;
    EXPECT_NEAR(x.Y, rows[i][1], 1e-6) << i;
    EXPECT_NEAR(x.Z, rows[i][2], 1e-6) << i;
  }
}

TEST(WGS84, XYZToBLHMatchesCartConvertInverse) {
  ASSERT_TRUE(platform::testing::HaveProgram("CartConvert")) << "GeographicLib CartConvert is missing";
  // CartConvert's own forward output is fed back through CartConvert -r, so both sides start from
  // the same X, Y, Z.
  const auto xyz = RunPeer("CartConvert -p 9", ForwardInput(false));
  ASSERT_EQ(xyz.size(), kCases.size());
  std::ostringstream in;
  in << std::fixed;
  in.precision(9);
  for (const auto& r : xyz) in << r[0] << ' ' << r[1] << ' ' << r[2] << '\n';
  const auto blh = RunPeer("CartConvert -r -p 12", in.str());
  ASSERT_EQ(blh.size(), kCases.size());
  for (size_t i = 0; i < kCases.size(); ++i) {
    const BLHCoord b = WGS84_XYZToBLH(xyz[i][0], xyz[i][1], xyz[i][2]);
    EXPECT_NEAR(b.B, blh[i][0], 1e-9) << i;
    // Longitude is undefined at the poles, so it is compared only when the reference latitude is
    // not within 1e-9 of ±90.
    if (std::fabs(blh[i][0]) < 90.0 - 1e-9) {
      EXPECT_NEAR(b.L, blh[i][1], 1e-9) << i;
    }
    // Height is held to 1e-5 m, looser than the 1e-9 used for angles.
    EXPECT_NEAR(b.H, blh[i][2], 1e-5) << i;
    EXPECT_TRUE(std::isfinite(b.H)) << i;
  }
}

TEST(WGS84, XYZToBLHMatchesCs2cs) {
  ASSERT_TRUE(platform::testing::HaveProgram("cs2cs")) << "PROJ cs2cs is missing";
  // cs2cs +proj=cart inverse: cartesian in, lon lat h out.
  std::ostringstream in;
  in << std::fixed;
  in.precision(9);
  std::vector<XYZCoord> points;
  for (const auto& c : kCases) points.push_back(WGS84_BLHToXYZ(c.lat * kDeg, c.lon * kDeg, c.h));
  for (const auto& p : points) in << p.X << ' ' << p.Y << ' ' << p.Z << '\n';
  // The cart-to-longlat transform prints longitude first, so rows[i][1] is latitude and rows[i][0]
  // is longitude below.
  const auto rows =
      RunPeer("cs2cs -f %.12f +proj=cart +ellps=WGS84 +to +proj=longlat +ellps=WGS84", in.str());
  ASSERT_EQ(rows.size(), kCases.size());
  for (size_t i = 0; i < kCases.size(); ++i) {
    const BLHCoord b = WGS84_XYZToBLH(points[i].X, points[i].Y, points[i].Z);
    EXPECT_NEAR(b.B, rows[i][1], 1e-9) << i;
    if (std::fabs(rows[i][1]) < 90.0 - 1e-9) {
      EXPECT_NEAR(b.L, rows[i][0], 1e-9) << i;
    }
    EXPECT_NEAR(b.H, rows[i][2], 1e-5) << i;
    // And the round trip against our own forward conversion.
    EXPECT_NEAR(b.B, kCases[i].lat, 1e-9) << i;
    EXPECT_NEAR(b.H, kCases[i].h, 1e-5) << i;
  }
}

TEST(WGS84, EquatorAndPolarAxis) {
  // Z = 0 gives a finite height (no division by sin B).
  const BLHCoord e = WGS84_XYZToBLH(6378137.0 + 25.0, 0.0, 0.0);
  EXPECT_DOUBLE_EQ(e.B, 0.0);
  EXPECT_NEAR(e.H, 25.0, 1e-6);
  // 6356752.314245 is the WGS84 polar semi-axis, so this point is the north pole, 10 m up, with
  // longitude reported as 0.
  const BLHCoord n = WGS84_XYZToBLH(0.0, 0.0, 6356752.314245 + 10.0);
  EXPECT_DOUBLE_EQ(n.B, 90.0);
  EXPECT_DOUBLE_EQ(n.L, 0.0);
  EXPECT_NEAR(n.H, 10.0, 1e-5);
  // The south pole on the ellipsoid surface gives -90 and height 0.
  const BLHCoord s = WGS84_XYZToBLH(0.0, 0.0, -6356752.314245);
  EXPECT_DOUBLE_EQ(s.B, -90.0);
  EXPECT_NEAR(s.H, 0.0, 1e-5);
  // Degenerate input stays finite.
  const BLHCoord o = WGS84_XYZToBLH(0.0, 0.0, 0.0);
  EXPECT_TRUE(std::isfinite(o.B) && std::isfinite(o.H));
  const BLHCoord bad = WGS84_XYZToBLH(NAN, 1.0, 1.0);
  (void)bad;  // must return, whatever it holds
}

// The offset constructions against closed forms and 1,000 random cases at
// grid magnitudes: the two-angle and two-length points checked with numpy by
// their angles, distances and side of A->B, intersections and the line and
// angle point with shapely, ring areas with shapely and GDAL's SQLite
// dialect.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/testing/Paths.h"
#include "common/GeometryHelpers.h"
#include "stakeout/tools/ToolGeometry.h"

namespace {

constexpr double kPi = 3.141592653589793;

std::string Python(const platform::testing::TempDir& tmp, const std::string& script, const std::string& input) {
  std::ofstream(tmp / "in.txt") << input;
  std::ofstream(tmp / "s.py") << script;
  int status = 0;
  const std::string out = platform::testing::RunCommand(
      "/usr/bin/python3 '" + (tmp / "s.py").string() + "' '" + (tmp / "in.txt").string() + "'", &status);
  EXPECT_EQ(0, status) << out;
  return out;
}

TEST(ToolOffsetGeometry, ClosedForms) {
  double x = 0, y = 0;
  tools::CalcTwoAngles(0, 0, 100, 0, kPi / 4, kPi / 4, x, y);
  EXPECT_NEAR(50, x, 1e-9);
  EXPECT_NEAR(-50, y, 1e-9);
  ASSERT_TRUE(tools::CalcTwoDistances(0, 0, 100, 0, 60, 60, x, y));
  EXPECT_NEAR(50, x, 1e-9);
  EXPECT_NEAR(-std::sqrt(60.0 * 60 - 50 * 50), y, 1e-9);  // -33.166...
  // The same base line the other way round and along East: still the left.
  ASSERT_TRUE(tools::CalcTwoDistances(100, 0, 0, 0, 60, 60, x, y));
  EXPECT_NEAR(33.166247903554, y, 1e-9);
  ASSERT_TRUE(tools::CalcTwoDistances(0, 0, 0, 100, 60, 60, x, y));
  EXPECT_NEAR(33.166247903554, x, 1e-9);  // left of due East is North
  tools::CalcDistanceAngle(0, 0, 10, 0, kPi / 2, 5, x, y);
  EXPECT_NEAR(10, x, 1e-12);
  EXPECT_NEAR(5, y, 1e-12);
  tools::CalcDistanceAngle(0, 0, 10, 0, -kPi / 2, 5, x, y);
  EXPECT_NEAR(-5, y, 1e-12);
  // An angle ray along East-West from A or from B.
  tools::CalcTwoAngles(0, 0, 100, 0, kPi / 2, kPi / 4, x, y);
  EXPECT_NEAR(0, x, 1e-9);
  EXPECT_NEAR(-100, y, 1e-9);
  tools::CalcTwoAngles(0, 0, 100, 0, kPi / 4, kPi / 2, x, y);
  EXPECT_NEAR(100, x, 1e-9);
  EXPECT_NEAR(-100, y, 1e-9);
}

TEST(ToolOffsetGeometry, LengthsThatCannotMeet) {
  const struct {
    double l1, l2;
    bool meet;
  } cases[] = {
      {0, 50, false},   {50, 0, false},   {10, 200, false},  // one circle inside the other
      {40, 50, false},                                        // apart
      {40, 60, true},   {60, 40, true},                       // touching outside: the point on the line
      {30, 130, true},                                        // touching inside
  };
  for (const auto& c : cases) {
    double x = 7, y = 7;
    EXPECT_EQ(c.meet, static_cast<bool>(tools::CalcTwoDistances(0, 0, 100, 0, c.l1, c.l2, x, y))) << c.l1 << " " << c.l2;
    if (c.meet) {
      EXPECT_NEAR(c.l1 == 30 ? -30 : c.l1, x, 1e-4);
      EXPECT_NEAR(0, y, 1e-3);
    }
  }
  double x = 7, y = 7;
  EXPECT_FALSE(tools::CalcTwoDistances(5, 5, 5, 5, 10, 10, x, y));  // one centre, equal lengths
  EXPECT_EQ(7, x);
}

struct Base {
  double xA, yA, xB, yB, v1, v2;
};

std::vector<Base> RandomBases(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> north(3e6, 5e6), east(3e5, 7e5), off(-500, 500), unit(0.05, 0.95);
  std::vector<Base> v;
  for (int i = 0; i < 1000; ++i) {
    Base b;
    b.xA = north(rng);
    b.yA = east(rng);
    b.xB = b.xA + off(rng);
    b.yB = b.yA + off(rng);
    b.v1 = unit(rng);
    b.v2 = unit(rng);
    v.push_back(b);
  }
  return v;
}

std::string Lines(const std::vector<std::vector<double>>& rows) {
  std::ostringstream s;
  s.precision(17);
  for (const auto& r : rows) {
    for (double d : r) s << d << " ";
    s << "\n";
  }
  return s.str();
}

// numpy gives back the angles at A and B between the base and the point, the
// distances to A and B, and the side (cross product; x north, y east, so
// negative is left of A->B).
const char* const kMeasure =
    "import numpy as np, sys\n"
    "for l in open(sys.argv[1]):\n"
    "  a, b, p = np.array([float(t) for t in l.split()]).reshape(3, 2)\n"
    "  def ang(u, v): return np.arccos(np.dot(u, v) / np.linalg.norm(u) / np.linalg.norm(v))\n"
    "  c = np.cross(b - a, p - a)\n"
    "  print('%.12f %.12f %.9f %.9f %.9f' % (ang(b - a, p - a), ang(a - b, p - b), np.linalg.norm(p - a),"
    " np.linalg.norm(p - b), c))\n";

TEST(ToolOffsetGeometry, TwoAnglesAgainstNumpy) {
  const auto bases = RandomBases(21);
  std::vector<std::vector<double>> rows;
  std::vector<std::pair<double, double>> angles;
  for (const Base& b : bases) {
    const double alpha = b.v1 * kPi * 0.9, beta = (kPi - alpha) * b.v2;
    angles.push_back({alpha, beta});
    double x, y;
    tools::CalcTwoAngles(b.xA, b.yA, b.xB, b.yB, alpha, beta, x, y);
    rows.push_back({b.xA, b.yA, b.xB, b.yB, x, y});
  }
  platform::testing::TempDir tmp;
  std::istringstream out(Python(tmp, kMeasure, Lines(rows)));
  for (size_t i = 0; i < rows.size(); ++i) {
    double atA, atB, dA, dB, side;
    out >> atA >> atB >> dA >> dB >> side;
    // Far points (small angle sums) lose digits in the slopes: compare the
    // angles to the size of the triangle.
    const double tol = 1e-9 * std::max(1.0, std::max(dA, dB) / 100.0);
    EXPECT_NEAR(angles[i].first, atA, tol) << i;
    EXPECT_NEAR(angles[i].second, atB, tol) << i;
    EXPECT_LT(side, 0) << i;
  }
}

TEST(ToolOffsetGeometry, TwoDistancesAgainstNumpy) {
  const auto bases = RandomBases(22);
  std::vector<std::vector<double>> rows;
  std::vector<std::pair<double, double>> lengths;
  for (const Base& b : bases) {
    const double ab = std::hypot(b.xB - b.xA, b.yB - b.yA);
    // L1 + L2 beyond |AB| and |L1 - L2| short of it: two points.
    const double l1 = ab * (0.2 + b.v1), low = std::fabs(ab - l1);
    const double l2 = low + (ab + l1 - low) * (0.05 + 0.9 * b.v2);
    lengths.push_back({l1, l2});
    double x, y;
    ASSERT_TRUE(tools::CalcTwoDistances(b.xA, b.yA, b.xB, b.yB, l1, l2, x, y)) << l1 << " " << l2 << " " << ab;
    rows.push_back({b.xA, b.yA, b.xB, b.yB, x, y});
  }
  platform::testing::TempDir tmp;
  std::istringstream out(Python(tmp, kMeasure, Lines(rows)));
  for (size_t i = 0; i < rows.size(); ++i) {
    double atA, atB, dA, dB, side;
    out >> atA >> atB >> dA >> dB >> side;
    EXPECT_NEAR(lengths[i].first, dA, 2e-6) << i;
    EXPECT_NEAR(lengths[i].second, dB, 2e-6) << i;
    EXPECT_LE(side, 1e-3) << i;
  }
}

// shapely: the line-and-angle point is at the length from B, the
// intersection lies on both lines, the deviation of a point from a line is
// shapely's distance and projection; rings' area and length beside ours.
TEST(ToolOffsetGeometry, IntersectionsAndRingsAgainstShapely) {
  const auto bases = RandomBases(23);
  std::vector<std::vector<double>> rows;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> off(-500, 500);
  for (const Base& b : bases) {
    double x, y, ix = 0, iy = 0;
    tools::CalcDistanceAngle(b.xA, b.yA, b.xB, b.yB, (b.v1 - 0.5) * 2 * kPi, 100 * b.v2, x, y);
    const double xC = b.xA + off(rng), yC = b.yA + off(rng), xD = b.xA + off(rng), yD = b.yA + off(rng);
    const BOOL met = tools::CalcIntersection(b.xA, b.yA, b.xB, b.yB, xC, yC, xD, yD, ix, iy);
    double area = 0, perimeter = 0;
    tools::CalcAreaPerimeter({{b.xA, b.yA}, {b.xB, b.yB}, {xC, yC}, {xD, yD}}, area, perimeter);
    // The deviation of C from the line A-B.
    double fromA, fromB, alongA, alongB, perpendicular, turn;
    ASSERT_TRUE(CalcPointToLine(b.xA, b.yA, b.xB, b.yB, xC, yC, fromA, fromB, alongA, alongB, perpendicular, turn));
    rows.push_back({b.xA, b.yA, b.xB, b.yB, x, y, 100 * b.v2, xC, yC, xD, yD, met ? 1.0 : 0.0, ix, iy, area, perimeter,
                    perpendicular, alongA});
  }
  platform::testing::TempDir tmp;
  const std::string out = Python(
      tmp,
      "import sys\n"
      "from shapely.geometry import Point, LineString, Polygon, LinearRing\n"
      "from shapely import affinity\n"
      "bad = 0\n"
      "for n, l in enumerate(open(sys.argv[1])):\n"
      "  v = [float(t) for t in l.split()]\n"
      "  a, b, p, c, d = (v[0] - v[0], v[1] - v[1]), (v[2] - v[0], v[3] - v[1]), (v[4] - v[0], v[5] - v[1]),"
      " (v[7] - v[0], v[8] - v[1]), (v[9] - v[0], v[10] - v[1])\n"
      "  if abs(Point(b).distance(Point(p)) - v[6]) > 1e-6: bad += 1; print('length', n)\n"
      "  if v[11]:\n"
      "    q = Point(v[12] - v[0], v[13] - v[1])\n"
      "    la = affinity.scale(LineString([a, b]), 1e6, 1e6)\n"
      "    lc = affinity.scale(LineString([c, d]), 1e6, 1e6)\n"
      "    far = max(1.0, q.distance(Point(a)) / 1000)\n"
      "    if la.distance(q) > 1e-6 * far or lc.distance(q) > 1e-6 * far: bad += 1; print('cross', n)\n"
      "    t = la.intersection(lc)\n"
      "    if t.geom_type == 'Point' and t.distance(q) > 1e-5 * far: bad += 1; print('point', n)\n"
      "  la = affinity.scale(LineString([a, b]), 1e6, 1e6)\n"
      "  foot = la.interpolate(la.project(Point(c)))\n"
      "  if abs(la.distance(Point(c)) - v[16]) > 1e-6 or abs(Point(a).distance(foot) - v[17]) > 1e-6: bad += 1; print('dev', n)\n"
      "  r = LinearRing([a, b, c, d])\n"
      "  if abs(Polygon(r).area - v[14]) > 1e-6 or abs(r.length - v[15]) > 1e-6: bad += 1; print('ring', n)\n"
      "print('bad', bad)\n",
      Lines(rows));
  EXPECT_NE(std::string::npos, out.find("bad 0")) << out;
}

// A ring and its reverse through GDAL's SQLite dialect (ST_Area, ST_Length
// of the boundary) beside ours.
TEST(ToolOffsetGeometry, RingAgainstOgrinfo) {
  const std::vector<tools::PlanePoint> ring = {
      {3512345.25, 512000.5}, {3512400.75, 512010.25}, {3512420.5, 512080}, {3512350, 512100.125}, {3512330, 512050}};
  std::ostringstream wkt;
  wkt.precision(17);
  wkt << "POLYGON((";
  for (const auto& p : ring) wkt << p.y << " " << p.x << ",";
  wkt << ring[0].y << " " << ring[0].x << "))";
  platform::testing::TempDir tmp;
  std::ofstream(tmp / "r.csv") << "id,WKT\n1,\"" << wkt.str() << "\"\n";
  const std::string out = platform::testing::RunCommand(
      "ogrinfo -q -dialect SQLite -sql \"SELECT printf('%.9f %.9f', ST_Area(GeomFromText(WKT)), "
      "ST_Length(ST_Boundary(GeomFromText(WKT)))) AS v FROM r\" '" +
      (tmp / "r.csv").string() + "' 2>&1");
  const size_t at = out.find("v (String) = ");
  ASSERT_NE(std::string::npos, at) << out;
  std::istringstream values(out.substr(at + 13));
  double area = 0, length = 0;
  values >> area >> length;
  double a = 0, p = 0, a2 = 0, p2 = 0;
  ASSERT_TRUE(tools::CalcAreaPerimeter(ring, a, p));
  std::vector<tools::PlanePoint> reversed(ring.rbegin(), ring.rend());
  ASSERT_TRUE(tools::CalcAreaPerimeter(reversed, a2, p2));
  EXPECT_NEAR(area, a, 1e-6);
  EXPECT_NEAR(length, p, 1e-6);
  EXPECT_EQ(a, a2);
  EXPECT_NEAR(p, p2, 1e-9);
}

}  // namespace

// Length, area and extent of features, checked against shapely on random
// rings in both directions and on the hand cases.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "gis/Entity.h"
#include "platform/testing/Paths.h"

namespace {

// The same vertex builder as in the drawing tests: a heap vertex handed to m_Vertices.
void GeometryAddVertex(CEntity& e, double north, double east) {
  auto* v = new PointGPSData;
  v->North = north;
  v->East = east;
  e.m_Vertices.Add(v);
}

// Type 2 makes the entity a closed ring with an area, and type 1 an open line. The square's
// lengths below show the difference.
void Fill(CEntity& e, const std::vector<std::pair<double, double>>& points, int type) {
  e.m_Head.Type = type;
  for (auto& p : points) GeometryAddVertex(e, p.first, p.second);
}

}  // namespace

TEST(EntityGeometry, HandCases) {
  const std::vector<std::pair<double, double>> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
  CEntity area, line;
  Fill(area, square, 2);
  Fill(line, square, 1);
  // Type 2 adds the closing side, so four sides of 10 give 40. Type 1 leaves it out, giving 30.
  EXPECT_DOUBLE_EQ(area.GetLength(), 40.0);
  EXPECT_DOUBLE_EQ(area.GetArea(), 100.0);
  EXPECT_DOUBLE_EQ(line.GetLength(), 30.0);

  CEntity empty;
  // r starts out non-zero, so the checks show that GetRange writes zeros for an entity without
  // vertices.
  RangeData r{1, 2, 3, 4};
  empty.GetRange(r);
  EXPECT_EQ(r.MinX, 0);
  EXPECT_EQ(r.MaxY, 0);
  EXPECT_EQ(empty.GetLength(), 0.0);
  EXPECT_EQ(empty.GetArea(), 0.0);

  CEntity one;
  Fill(one, {{5, 5}}, 2);
  EXPECT_EQ(one.GetLength(), 0.0);
  CEntity two;
  Fill(two, {{0, 0}, {3, 4}}, 2);
  // The points are 5 apart, and the closing side doubles that to 10. Two points enclose no area.
  EXPECT_DOUBLE_EQ(two.GetLength(), 10.0);
  EXPECT_EQ(two.GetArea(), 0.0);

  CEntity collinear;
  Fill(collinear, {{0, 0}, {1, 1}, {2, 2}}, 2);
  EXPECT_EQ(collinear.GetArea(), 0.0);

  // Null entries are skipped, by length, area and extent alike.
  CEntity holes;
  // Once the nulls are skipped, the ring is 0,0 / 0,10 / -10,10 / -10,0, a 10 by 10 square. The
  // range puts norths on X (-10 to 0) and easts on Y (0 to 10).
  holes.m_Head.Type = 2;
  holes.m_Vertices.Add(nullptr);
  GeometryAddVertex(holes, 0, 0);
  holes.m_Vertices.Add(nullptr);
  GeometryAddVertex(holes, 0, 10);
  GeometryAddVertex(holes, -10, 10);
  GeometryAddVertex(holes, -10, 0);
  holes.m_Vertices.Add(nullptr);
  EXPECT_DOUBLE_EQ(holes.GetLength(), 40.0);
  EXPECT_DOUBLE_EQ(holes.GetArea(), 100.0);
  holes.GetRange(r);
  EXPECT_EQ(r.MinX, -10);
  EXPECT_EQ(r.MaxX, 0);
  EXPECT_EQ(r.MinY, 0);
  EXPECT_EQ(r.MaxY, 10);
}

TEST(EntityGeometry, RandomRingsAgreeWithShapely) {
  // Python must be present. Whether shapely can be imported shows up later through the script's
  // exit status.
  ASSERT_TRUE(platform::testing::HaveProgram("python3"));
  // A fixed seed makes the 40 rings the same on every run, so a failing ring index can be
  // reproduced.
  std::mt19937 rng(20261212);
  std::uniform_int_distribution<int> count(3, 200);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  platform::testing::TempDir dir;
  std::ofstream rings(dir / "rings.txt");
  // Seventeen significant digits let each double round-trip exactly, so shapely reads the very
  // coordinates the entity used.
  rings.precision(17);
  std::vector<double> lineLength, areaLength, area;
  for (int ring = 0; ring < 40; ++ring) {
    // Star-shaped around a centre near x = 4,000,000: a simple polygon.
    int n = count(rng);
    double cx = 4000000.0 + unit(rng) * 1000.0, cy = 500000.0 + unit(rng) * 1000.0;
    std::vector<double> angles(n);
    for (double& a : angles) a = unit(rng) * 2.0 * M_PI;
    std::sort(angles.begin(), angles.end());
    // Odd rings reverse the angle order, so both windings are checked. The area is expected to be
    // positive in either direction.
    if (ring % 2) std::reverse(angles.begin(), angles.end());
    std::vector<std::pair<double, double>> pts;
    for (double a : angles) {
      // The radius runs from 5 to 305, which keeps every vertex well away from the centre.
      double radius = 5.0 + unit(rng) * 300.0;
      pts.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    CEntity asArea, asLine;
    Fill(asArea, pts, 2);
    Fill(asLine, pts, 1);
    lineLength.push_back(asLine.GetLength());
    areaLength.push_back(asArea.GetLength());
    area.push_back(asArea.GetArea());
    for (auto& p : pts) rings << p.first << ' ' << p.second << ' ';
    rings << '\n';
  }
  rings.close();
  std::ofstream script(dir / "shapely_check.py");
  // Each input line holds north/east pairs. The script prints the open-line length, the closed
  // exterior length and the area, and repr keeps full precision for the comparison.
  script << "import sys\n"
            "from shapely.geometry import LineString, Polygon\n"
            "for line in open(sys.argv[1]):\n"
            "    v = [float(t) for t in line.split()]\n"
            "    pts = list(zip(v[0::2], v[1::2]))\n"
            "    poly = Polygon(pts)\n"
            "    print(repr(LineString(pts).length), repr(poly.exterior.length), repr(poly.area))\n";
  script.close();
  int status = -1;
  std::string out = platform::testing::RunCommand(
      "python3 '" + (dir / "shapely_check.py").string() + "' '" + (dir / "rings.txt").string() + "' 2>&1", &status);
  ASSERT_EQ(status, 0) << "shapely (package python3-shapely) failed: " << out;
  std::istringstream in(out);
  for (size_t i = 0; i < area.size(); ++i) {
    double l = 0, p = 0, a = 0;
    ASSERT_TRUE(in >> l >> p >> a) << out;
    EXPECT_NEAR(lineLength[i], l, 1e-9 * l) << "ring " << i;
    EXPECT_NEAR(areaLength[i], p, 1e-9 * p) << "ring " << i;
    EXPECT_GT(area[i], 0.0);
    // Area is checked with a looser tolerance than length. It is built from products of
    // coordinates near 4,000,000 and 500,000 that largely cancel, so it keeps fewer correct
    // digits.
    EXPECT_NEAR(area[i], a, 1e-6 * a) << "ring " << i;
  }
}

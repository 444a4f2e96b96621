// Tower stakes from power lines, towers kept by position, orientation and
// footing corners (against numpy's O +- W u +- v p).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "design/TowerCalculate.h"
#include "platform/testing/Paths.h"

namespace {

// Line builds a line at height 0. Its optional end point names and start mileage feed the stake
// builder.
LineLibraryItem Line(const char16_t* name, double x1, double y1, double x2, double y2, const char16_t* a = u"",
                     const char16_t* b = u"", double mileage = 0) {
  LineLibraryItem l;
  l.Name = name;
  l.Start = {x1, y1, 0};
  l.End = {x2, y2, 0};
  l.StartPointName = a;
  l.EndPointName = b;
  l.StartMileage = mileage;
  return l;
}

// L1 and L2 share B, so they give 3 stakes, and C's code is 100 + 50 formatted as "150.0000". A
// line without point names gives two stakes named after the line with _S and _E, or Start and End
// when the name is empty too, so 3 + 2 + 2 = 7.
TEST(TowerCalculate, StakesFromSpans) {
  CArray<LineLibraryItem, LineLibraryItem> lines;
  lines.Add(Line(u"L1", 0, 0, 0, 100, u"A", u"B", 0));
  lines.Add(Line(u"L2", 0, 100, 50, 100, u"B", u"C", 100));
  std::vector<SurveyCoord> s = BuildTowerStakes(lines);
  ASSERT_EQ(3u, s.size());
  EXPECT_EQ(CString(u"C"), s[2].Name);
  EXPECT_EQ(CString(u"150.0000"), s[2].Code);
  lines.Add(Line(u"L3", 500, 500, 600, 500));
  lines.Add(Line(u"", 900, 900, 901, 900));
  s = BuildTowerStakes(lines);
  ASSERT_EQ(7u, s.size());
  EXPECT_EQ(CString(u"L3_S"), s[3].Name);
  EXPECT_EQ(CString(u"L3_E"), s[4].Name);
  EXPECT_EQ(CString(u"Start"), s[5].Name);
  EXPECT_EQ(CString(u"End"), s[6].Name);
}

// TowerSize{20, 5} sets the length of new towers. Moving a stake by 2e-6 makes MergeTowers treat
// it as new: Computed is reset and the new length of 30 is taken. Restoring the position keeps the
// old computed tower with length 20.
TEST(TowerCalculate, TowersKeptByPosition) {
  CArray<LineLibraryItem, LineLibraryItem> lines;
  lines.Add(Line(u"L1", 0, 0, 0, 100, u"A", u"B", 0));
  CArray<TowerLibraryItem, TowerLibraryItem> old, towers;
  MergeTowers(BuildTowerStakes(lines), old, TowerSize{20, 5}, towers);
  ASSERT_EQ(2, towers.GetSize());
  EXPECT_DOUBLE_EQ(20.0, towers[1].Length);
  EXPECT_DOUBLE_EQ(100.0, towers[1].Mileage);
  towers[1].Azimuth = TowerAzimuth(towers, 1);
  ComputeTowerCorners(towers[1]);
  old = towers;
  // The same stake keeps its computed footing; a moved one is new.
  lines[0].End.y += 2e-6;
  CArray<TowerLibraryItem, TowerLibraryItem> again;
  MergeTowers(BuildTowerStakes(lines), old, TowerSize{30, 0}, again);
  EXPECT_EQ(0, again[1].Computed);
  EXPECT_DOUBLE_EQ(30.0, again[1].Length);
  lines[0].End.y -= 2e-6;
  MergeTowers(BuildTowerStakes(lines), old, TowerSize{30, 0}, again);
  EXPECT_EQ(1, again[1].Computed);
  EXPECT_DOUBLE_EQ(20.0, again[1].Length);
}

// The expected corners follow O ± W·u ± v·p with v = √(L² − W²). Here L = 10 and W = 6, so v = 8,
// and with azimuth 0 this gives (±6, ±8). Each corner copies the centre's code.
TEST(TowerCalculate, CornersOfTheWorkedFootings) {
  TowerLibraryItem t;
  t.Length = 10;
  t.Width = 6;
  t.Centre.Code = u"5.0000";
  ComputeTowerCorners(t);
  const double expected[4][2] = {{6, 8}, {-6, 8}, {-6, -8}, {6, -8}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(expected[i][0], t.Corner[i].Coord.x, 1e-12);
    EXPECT_NEAR(expected[i][1], t.Corner[i].Coord.y, 1e-12);
    EXPECT_EQ(CString(u"5.0000"), t.Corner[i].Code);
  }
  EXPECT_EQ(1, t.Computed);
  t.Width = 0;
  // A zero width gives the corners (±7.0711, ±7.0711). This is the formula with W = L/√2, where W
  // equals v.
  ComputeTowerCorners(t);
  EXPECT_NEAR(7.0711, t.Corner[0].Coord.x, 5e-5);
  EXPECT_NEAR(7.0711, t.Corner[0].Coord.y, 5e-5);
  EXPECT_NEAR(-7.0711, t.Corner[2].Coord.x, 5e-5);
}

// Stakes 0 and 1 face back along +x, giving an azimuth of ±π. The last stake faces back from
// (200,100) towards (200,0), which is atan2(−100, 0) = −π/2. The corner stake 2 takes the angle
// worked out below.
TEST(TowerCalculate, OrientationAlongTheLine) {
  CArray<TowerLibraryItem, TowerLibraryItem> t;
  const double pts[4][2] = {{0, 0}, {100, 0}, {200, 0}, {200, 100}};
  for (const auto& p : pts) {
    TowerLibraryItem item;
    item.Centre.Coord = {p[0], p[1], 0};
    t.Add(item);
  }
  const double pi = 3.14159265358979323846;
  EXPECT_NEAR(pi, std::fabs(TowerAzimuth(t, 0)), 1e-12);     // back from the second stake
  EXPECT_NEAR(pi, std::fabs(TowerAzimuth(t, 1)), 1e-12);     // straight run: the backward direction
  EXPECT_NEAR(-pi / 2, TowerAzimuth(t, 3), 1e-12);            // back along the last span
  // a1 = pi (back), a2 = pi/2, d = 3pi/2: pi + 3pi/4 - pi/2.
  EXPECT_NEAR(1.25 * pi, TowerAzimuth(t, 2), 1e-12);
}

// A fixed seed makes the 200 towers repeatable. Width stays at 5–95% of length, so v is real.
// Azimuths beyond ±2π and positions up to 5e6 test wrapping and large coordinates.
TEST(TowerCalculate, RandomCornersAgainstNumpy) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> len(1, 80), frac(0.05, 0.95), az(-7, 7), pos(-5e5, 5e6);
  std::ostringstream in;
  std::vector<TowerLibraryItem> towers;
  for (int i = 0; i < 200; ++i) {
    TowerLibraryItem t;
    t.Length = len(rng);
    t.Width = t.Length * frac(rng);
    t.Azimuth = az(rng);
    t.Centre.Coord = {pos(rng), pos(rng), 0};
    ComputeTowerCorners(t);
    towers.push_back(t);
    // Seventeen digits let the script read back exactly the doubles the C++ code used.
    in.precision(17);
    in << t.Centre.Coord.x << " " << t.Centre.Coord.y << " " << t.Length << " " << t.Width << " " << t.Azimuth << "\n";
  }
  platform::testing::TempDir tmp;
  std::ofstream(tmp / "in.txt") << in.str();
  const std::string script =
      "import numpy as np, sys\n"
      "for l in open(sys.argv[1]):\n"
      "  x, y, L, W, a = map(float, l.split())\n"
      "  O = np.array([x, y]); u = np.array([np.cos(a), np.sin(a)]); p = np.array([np.cos(a + np.pi/2), np.sin(a + np.pi/2)])\n"
      "  v = np.sqrt(L*L - W*W)\n"
      "  for c in (O + W*u + v*p, O - W*u + v*p, O - W*u - v*p, O + W*u - v*p): print('%.9f %.9f' % (c[0], c[1]))\n";
  std::ofstream(tmp / "m.py") << script;
  int status = 0;
  const std::string out = platform::testing::RunCommand(
      "python3 '" + (tmp / "m.py").string() + "' '" + (tmp / "in.txt").string() + "'", &status);
  ASSERT_EQ(0, status) << "python3 with numpy is needed: " << out;
  std::istringstream values(out);
  // The script prints the corners in the order of Corner[0..3], two values per line, matched here
  // to 1e-6.
  for (const TowerLibraryItem& t : towers)
    for (const SurveyCoord& c : t.Corner) {
      double x, y;
      values >> x >> y;
      EXPECT_NEAR(x, c.Coord.x, 1e-6);
      EXPECT_NEAR(y, c.Coord.y, 1e-6);
    }
}

}  // namespace

// Intersections and ring areas of the calculation tools against closed forms
// and random cases at grid magnitudes checked with numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/testing/Paths.h"
#include "stakeout/tools/ToolGeometry.h"

namespace {

TEST(ToolGeometry, IntersectionRefusals) {
  double x = 7, y = 7;
  EXPECT_FALSE(tools::CalcIntersection(0, 0, 0, 10, 5, 0, 5, 10, x, y));     // both along one north
  EXPECT_FALSE(tools::CalcIntersection(0, 0, 10, 0, 0, 5, 10, 5, x, y));     // both along one east
  EXPECT_FALSE(tools::CalcIntersection(1, 1, 1, 1, 0, 0, 10, 10, x, y));     // no length
  EXPECT_FALSE(tools::CalcIntersection(0, 0, 10, 10, 0, 5, 10, 15, x, y));   // parallel, diagonal
  // Parallel lines with direction (30, 40) at grid magnitude, one unit apart in x, are refused as
  // well.
  EXPECT_FALSE(tools::CalcIntersection(3.5e6, 5e5, 3.5e6 + 30, 5e5 + 40, 3.5e6 + 1, 5e5, 3.5e6 + 31, 5e5 + 40, x, y));
  EXPECT_EQ(7, x);
  // The diagonals of the 10 by 10 square meet at (5, 5).
  ASSERT_TRUE(tools::CalcIntersection(0, 0, 10, 10, 0, 10, 10, 0, x, y));
  EXPECT_NEAR(5, x, 1e-12);
  EXPECT_NEAR(5, y, 1e-12);
  ASSERT_TRUE(tools::CalcIntersection(0, 0, 0, 10, -5, 3, 5, 3, x, y));  // axis lines
  EXPECT_NEAR(0, x, 1e-12);
  EXPECT_NEAR(3, y, 1e-12);
}

TEST(ToolGeometry, AreaTextAndDirection) {
  std::vector<tools::PlanePoint> ring = {{0, 0}, {0, 50}, {20, 50}, {20, 0}};
  double a = 0, p = 0;
  ASSERT_TRUE(tools::CalcAreaPerimeter(ring, a, p));
  // A 20 by 50 rectangle has area 1000 and perimeter 2·(20 + 50) = 140; the reversed ring gives
  // the same non-negative area.
  EXPECT_DOUBLE_EQ(1000.0, a);
  EXPECT_DOUBLE_EQ(140.0, p);
  std::vector<tools::PlanePoint> reversed(ring.rbegin(), ring.rend());
  double a2 = 0, p2 = 0;
  ASSERT_TRUE(tools::CalcAreaPerimeter(reversed, a2, p2));
  EXPECT_DOUBLE_EQ(a, a2);
  // The text formats the perimeter and area it is given, not a ring: 1000 m² is 0.100 ha at 10000
  // m² each and 1.500 亩 at 666.67 m² each.
  EXPECT_EQ(CString(u"周长:130.000\r\n面积:1000.000 平方米\r\n     0.100 公顷, 1.500 亩"),
            tools::AreaResultText(1000, 130));
  double untouched = -1;
  // A single point is refused and both outputs are left alone. Two points give area 0 and
  // perimeter 10, 5 out and 5 back, so the ring is treated as closed.
  EXPECT_FALSE(tools::CalcAreaPerimeter({{1, 1}}, untouched, untouched));
  EXPECT_EQ(-1, untouched);
  ASSERT_TRUE(tools::CalcAreaPerimeter({{0, 0}, {3, 4}}, a, p));
  EXPECT_DOUBLE_EQ(0.0, a);
  EXPECT_DOUBLE_EQ(10.0, p);
}

TEST(ToolGeometry, RandomCasesAgainstNumpy) {
  // The fixed seed makes the same 1000 cases run each time. x lies between about 3e6 and 5e6 and y
  // between about 3e5 and 5e5, each of the four points within 500 of its case's base.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> base(3e6, 5e6), off(-500, 500);
  std::ostringstream in;
  // 17 significant digits let numpy read back exactly the same doubles.
  in.precision(17);
  struct Case {
    double v[8];
  };
  std::vector<Case> cases;
  for (int i = 0; i < 1000; ++i) {
    const double bx = base(rng), by = base(rng) / 10;
    Case c;
    for (int k = 0; k < 8; k += 2) {
      c.v[k] = bx + off(rng);
      c.v[k + 1] = by + off(rng);
    }
    cases.push_back(c);
    for (double d : c.v) in << d << " ";
    in << "\n";
  }
  platform::testing::TempDir tmp;
  std::ofstream(tmp / "in.txt") << in.str();
  // numpy: the line intersection by solving the 2x2 system; the ring area by
  // numpy's shoelace over the quadrilateral (relative coordinates).
  std::ofstream(tmp / "m.py") << "import numpy as np, sys\n"
                                 "for l in open(sys.argv[1]):\n"
                                 "  v = np.array([float(t) for t in l.split()]).reshape(4, 2)\n"
                                 "  A = np.array([v[1] - v[0], v[2] - v[3]]).T\n"
                                 "  t = np.linalg.solve(A, v[2] - v[0])\n"
                                 "  p = v[0] + t[0] * (v[1] - v[0])\n"
                                 "  r = v - v[0]\n"
                                 "  s = 0.5 * abs(np.dot(r[:, 0], np.roll(r[:, 1], 1)) - np.dot(r[:, 1], np.roll(r[:, 0], 1)))\n"
                                 "  print('%.9f %.9f %.9f' % (p[0], p[1], s))\n";
  int status = 0;
  const std::string out = platform::testing::RunCommand(
      "python3 '" + (tmp / "m.py").string() + "' '" + (tmp / "in.txt").string() + "'", &status);
  // A nonzero status, as when numpy can't be imported, stops the test and shows python's output.
  ASSERT_EQ(0, status) << "python3 with numpy is needed: " << out;
  std::istringstream values(out);
  for (const Case& c : cases) {
    double px, py, s;
    values >> px >> py >> s;
    double x, y;
    // Only cases the tool accepts are compared. tol is 1e-6 within 1 km of the first point and
    // grows with the distance, to 1e-5 at 10 km.
    if (tools::CalcIntersection(c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5], c.v[6], c.v[7], x, y)) {
      // Nearly parallel lines meet far away: compare relative to the distance.
      const double tol = 1e-6 * std::max(1.0, std::hypot(px - c.v[0], py - c.v[1]) / 1000.0);
      EXPECT_NEAR(px, x, tol);
      EXPECT_NEAR(py, y, tol);
    }
    // The same four points in the same order form the ring that numpy measured relative to its
    // first point.
    std::vector<tools::PlanePoint> ring = {{c.v[0], c.v[1]}, {c.v[2], c.v[3]}, {c.v[4], c.v[5]}, {c.v[6], c.v[7]}};
    double a, p;
    ASSERT_TRUE(tools::CalcAreaPerimeter(ring, a, p));
    EXPECT_NEAR(s, a, 1e-6);
  }
}

}  // namespace

// Import records, the ellipse geometry and the B-spline evaluation; the
// splines against scipy's BSpline with the same integer knots.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>

#include "cartwell/Map_DXFTemData.h"
#include "platform/testing/Paths.h"

namespace {

constexpr double kPi = std::numbers::pi;

// An empty line gives 0, since there is no first vertex to append.
TEST(DxfRecordsTest, CloseLineAddsTheFirstVertexOnce) {
  CMap_DXFLineTemData line(3, 1);
  EXPECT_EQ(line.CloseLine(), 0 + 0 * line.GetColor()) << "empty";
  line.AddPoint(CVector(0, 0));
  line.AddPoint(CVector(1, 0));
  line.AddPoint(CVector(1, 1));
  // The first call appends (0, 0) and returns 1. The second returns 0 because the line already
  // ends on its first vertex, so the count stays at 4.
  EXPECT_EQ(line.CloseLine(), 1);
  EXPECT_EQ(line.CloseLine(), 0);
  ASSERT_EQ(line.GetPoints().size(), 4u);
  EXPECT_EQ(line.GetPoints().back(), CVector(0, 0));
  // Built with 0 as its second argument, the line is left as it is and CloseLine returns 0.
  CMap_DXFLineTemData open(3, 0);
  open.AddPoint(CVector(1, 1));
  EXPECT_EQ(open.CloseLine(), 0);
  EXPECT_EQ(open.GetPoints().size(), 1u);
}

// The results stay in [0, 2π] with both ends kept: 0 and 2π come back unchanged, while −4π−1 gets
// 6π added to become 2π−1.
TEST(DxfRecordsTest, NormalizeAngle) {
  const struct {
    double in, out;
  } table[] = {{-kPi / 2, 3 * kPi / 2}, {7, 7 - 2 * kPi}, {2 * kPi, 2 * kPi}, {0, 0}, {-4 * kPi - 1, 2 * kPi - 1}};
  for (const auto& row : table) {
    double a = row.in;
    CMap_DXFEllipseCurve::NormalizeAngle(a);
    EXPECT_NEAR(a, row.out, 1e-12) << row.in;
  }
}

TEST(DxfRecordsTest, EllipsePointsByParameterAndByPolarAngle) {
  // A major axis of (2, 0) with ratio 1 is a circle of radius 2. The point at π/4 is therefore the
  // centre plus (√2, √2).
  const CMap_DXFEllipseCurve circle(CVector(10, 20), CVector(2, 0), 1.0);
  CVector p;
  ASSERT_EQ(circle.PointAtPolarAngle(kPi / 4, 0, kPi / 2, p), 1);
  EXPECT_NEAR(p.x, 10 + std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(p.y, 20 + std::sqrt(2.0), 1e-12);
  CVector untouched;
  // Outside the range [0, π/2] the call returns 0 and leaves its output argument as it was.
  EXPECT_EQ(circle.PointAtPolarAngle(kPi, 0, kPi / 2, untouched), 0);
  EXPECT_EQ(untouched, CVector(0, 0));
  // A range from 3π/2 to π/2 wraps through 0, so 0.1 lies inside it and π lies outside.
  EXPECT_EQ(circle.PointAtPolarAngle(0.1, 3 * kPi / 2, kPi / 2, p), 1) << "range through 0";
  EXPECT_EQ(circle.PointAtPolarAngle(kPi, 3 * kPi / 2, kPi / 2, p), 0);

  // Major axis (0, 4) with ratio 0.5 gives a minor axis of (−2, 0), the major axis turned a
  // quarter turn anticlockwise and halved. So PointAt(0) is (1, 5) and PointAt(π/2) is (−1, 1).
  const CMap_DXFEllipseCurve tall(CVector(1, 1), CVector(0, 4), 0.5);
  CVector a = tall.PointAt(0);
  EXPECT_NEAR(a.x, 1, 1e-12);
  EXPECT_NEAR(a.y, 5, 1e-12);
  CVector b = tall.PointAt(kPi / 2);
  EXPECT_NEAR(b.x, -1, 1e-12);
  EXPECT_NEAR(b.y, 1, 1e-12);
  EXPECT_NEAR(tall.AngleOf(CVector(1, 9)), 0, 1e-12);
  // The polar point lies on the ellipse, on the ray from the centre.
  const CMap_DXFEllipseCurve flat(CVector(0, 0), CVector(2, 0), 0.5);
  for (double t : {0.0, 0.3, kPi / 2, 2.0, kPi, 4.0, 3 * kPi / 2, 5.5}) {
    ASSERT_EQ(flat.PointAtPolarAngle(t, 0, 2 * kPi, p), 1) << t;
    EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y / 1, 1, 1e-9) << t;
    // std::remainder folds the difference into [−π, π], so t = 5.5 matches atan2's −0.78.
    EXPECT_NEAR(std::remainder(std::atan2(p.y, p.x) - t, 2 * kPi), 0, 1e-9) << t;
  }
}

// The record is given the control point count up front and then every point. CreateLine's result
// is owned here and may be null when there are too few points.
std::unique_ptr<CMap_DXFLineTemData> Spline(int degree, int closed, std::vector<CVector> controls) {
  CMap_DXFSplineTemData s(u"0", 1, static_cast<int>(controls.size()), degree, closed);
  for (const CVector& c : controls) s.AddControlPoint(c);
  return std::unique_ptr<CMap_DXFLineTemData>(s.CreateLine());
}

TEST(DxfRecordsTest, SplineEdgeCases) {
  auto cubic = Spline(3, 0, {{0, 0}, {1, 2}, {3, 2}, {4, 0}});
  ASSERT_TRUE(cubic);
  // Sixty points is 15 per control point, the same count ScipySpline samples. The clamped ends
  // land exactly on the first and last controls.
  ASSERT_EQ(cubic->GetPoints().size(), 60u);
  EXPECT_EQ(cubic->GetPoints().front(), CVector(0, 0));
  EXPECT_EQ(cubic->GetPoints().back(), CVector(4, 0));
  // Three controls for degree 3 still give a line, with every point on the last control. Two
  // controls give no line.
  auto equal = Spline(3, 0, {{0, 0}, {1, 2}, {3, 5}});
  ASSERT_TRUE(equal);
  for (const CVector& p : equal->GetPoints()) EXPECT_EQ(p, CVector(3, 5));
  EXPECT_FALSE(Spline(3, 0, {{0, 0}, {1, 1}}));
  auto closed = Spline(2, 1, {{0, 0}, {2, 4}});
  ASSERT_TRUE(closed);
  // Degree 2 closed over two controls gives 30 points, all at their midpoint (1, 2).
  ASSERT_EQ(closed->GetPoints().size(), 30u);
  for (const CVector& p : closed->GetPoints()) {
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 2, 1e-12);
  }
}

// scipy's BSpline over the same knots and parameters.
std::vector<CVector> ScipySpline(int degree, bool closed, const std::vector<CVector>& c) {
  // k is the order (degree + 1) and p = 15n matches the point count CreateLine produces. For open
  // n=6, k=4, the knots are 0,0,0,0,1,2,3,3,3,3 with t1 = 3. Closed knots are 0 to n+k−1, sampled
  // over [k−1, n].
  const int n = static_cast<int>(c.size()), k = degree + 1, p = 15 * n;
  std::ostringstream py;
  // Seventeen digits pass the control points to Python without rounding.
  py.precision(17);
  py << "import numpy as np\nfrom scipy.interpolate import BSpline\n";
  py << "n=" << n << "; k=" << k << "; p=" << p << "; closed=" << (closed ? "True" : "False") << "\n";
  py << "c=np.array([";
  for (const CVector& v : c) py << "[" << v.x << "," << v.y << "],";
  py << "])\n";
  py << R"(if closed:
    x=np.arange(n+k, dtype=float); t0=k-1; t1=n
else:
    x=[0.0]*k+[float(i) for i in range(1,n-k+1)]+[float(n-k+1)]*k; x=np.array(x); t0=0; t1=x[-1]
ts=np.linspace(t0, t1, p)
b=BSpline(x, c, k-1, extrapolate=False)
for t in ts:
    v=b(min(t, np.nextafter(t1, -1)) if not closed else t)
    print('%.17g %.17g' % (v[0], v[1]))
)";
  platform::testing::TempDir dir;
  const auto script = dir / "spline.py";
  FILE* f = std::fopen(script.c_str(), "w");
  std::fputs(py.str().c_str(), f);
  std::fclose(f);
  int status = -1;
  const std::string out = platform::testing::RunCommand("python3 " + script.string(), &status);
  // EXPECT rather than ASSERT, so a failed run still returns what it printed and the size check in
  // the caller reports the mismatch.
  EXPECT_EQ(status, 0) << out;
  std::vector<CVector> points;
  std::istringstream in(out);
  double x, y;
  while (in >> x >> y) points.emplace_back(x, y);
  return points;
}

TEST(DxfRecordsTest, SplinesAgreeWithScipy) {
  ASSERT_TRUE(platform::testing::HaveProgram("python3")) << "python3 with scipy is needed";
  const struct {
    int degree;
    bool closed;
    std::vector<CVector> controls;
  } table[] = {
      {3, false, {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, -1}, {7, 3}}},
      {2, false, {{0, 0}, {5, 5}, {10, 0}, {15, 5}}},
      {3, true, {{0, 0}, {1, 2}, {3, 2}, {4, 0}, {6, -1}, {7, 3}}},
      {2, true, {{0, 0}, {5, 5}, {10, 0}, {15, 5}, {20, 1}}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(testing::Message() << row.degree << (row.closed ? " closed" : " open"));
    auto line = Spline(row.degree, row.closed ? 1 : 0, row.controls);
    ASSERT_TRUE(line);
    const std::vector<CVector> expected = ScipySpline(row.degree, row.closed, row.controls);
    // Equal counts must hold first, since the comparison below indexes both lists by the same i.
    ASSERT_EQ(expected.size(), line->GetPoints().size());
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_NEAR(line->GetPoints()[i].x, expected[i].x, 1e-9) << i;
      EXPECT_NEAR(line->GetPoints()[i].y, expected[i].y, 1e-9) << i;
    }
  }
}

}  // namespace

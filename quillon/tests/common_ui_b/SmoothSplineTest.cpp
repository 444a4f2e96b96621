// The smooth curve through screen points: the worked two-point example,
// the sampling rules, and the tangents against numpy's exact solution of
// the same tangent system.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "common/SmoothSpline.h"
#include "platform/testing/Paths.h"

namespace {

// The buffer is sized from GetPointCount after Compute; GetPoints must move pos forward by exactly
// that count, which the EXPECT inside checks for every caller.
std::vector<POINT> Sample(const std::vector<POINT>& in) {
  CSmoothSpline s(in.data(), static_cast<int>(in.size()));
  s.Compute();
  std::vector<POINT> out(static_cast<size_t>(s.GetPointCount()));
  int pos = 0;
  s.GetPoints(out.data(), pos);
  EXPECT_EQ(pos, static_cast<int>(out.size()));
  return out;
}

// A chord of 40 with steps of at most 4 gives 10 divisions, so 11 points. The list has 23 where
// even steps would give 24: the inexact tangent leaves that sample just under 24, and it is not
// rounded up.
TEST(SmoothSpline, TwoPointsGiveTheWorkedExample) {
  const POINT p[2] = {{0, 0}, {40, 0}};
  CSmoothSpline s(p, 2);
  s.Compute();
  // Ten Jacobi rounds stop short of the exact 40.
  EXPECT_EQ(s.GetTangentX(0), 40.01953125f);
  EXPECT_EQ(s.GetTangentX(1), 40.01953125f);
  EXPECT_EQ(s.GetTangentY(0), 0.0f);
  ASSERT_EQ(s.GetPointCount(), 11);
  std::vector<POINT> out(11);
  int pos = 0;
  s.GetPoints(out.data(), pos);
  const int want[11] = {0, 4, 8, 12, 16, 20, 23, 27, 31, 35, 40};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(out[i].x, want[i]) << i;
    EXPECT_EQ(out[i].y, 0) << i;
  }
}

// Writing starts at pos 5: the 11 points fill slots 5 to 15 and pos ends at 16. The -1 values in
// slots 4 and 16 show that nothing outside that range is touched.
TEST(SmoothSpline, WritesAtPositionAndAdvances) {
  const POINT p[2] = {{0, 0}, {40, 0}};
  CSmoothSpline s(p, 2);
  s.Compute();
  std::vector<POINT> out(20, POINT{-1, -1});
  int pos = 5;
  s.GetPoints(out.data(), pos);
  EXPECT_EQ(pos, 16);
  EXPECT_EQ(out[4].x, -1);
  EXPECT_EQ(out[5].x, 0);
  EXPECT_EQ(out[15].x, 40);
  EXPECT_EQ(out[16].x, -1);
}

// max(3, 2) / 4 gives 0 divisions, yet the start and end points are still both written, giving 2
// points.
TEST(SmoothSpline, ShortSegmentsStillWriteBothEnds) {
  std::vector<POINT> out = Sample({{0, 0}, {3, 2}});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].x, 0);
  EXPECT_EQ(out[1].x, 3);
  EXPECT_EQ(out[1].y, 2);
}

// An empty list, a single point, and three copies of one point all yield no output, because
// duplicates are removed before the two-point minimum applies.
TEST(SmoothSpline, FewerThanTwoPointsGiveNothing) {
  EXPECT_TRUE(Sample({}).empty());
  EXPECT_TRUE(Sample({{5, 5}}).empty());
  // All points the same: one point once duplicates are dropped.
  EXPECT_TRUE(Sample({{5, 5}, {5, 5}, {5, 5}}).empty());
}

// Each segment writes its start, then m[i] more points, the last of which is its end. The next
// segment writes that joint again, so the total is the sum of m plus 4. For example, segment 1 has
// dx 70 and dy 30, and 70 / 4 = 17 by integer division.
TEST(SmoothSpline, CurvePassesThroughEveryPointAndCountsEachSegment) {
  const std::vector<POINT> in = {{10, 200}, {60, 120}, {130, 150}, {170, 60}, {250, 90}};
  CSmoothSpline s(in.data(), static_cast<int>(in.size()));
  s.Compute();
  std::vector<POINT> out(static_cast<size_t>(s.GetPointCount()));
  int pos = 0;
  s.GetPoints(out.data(), pos);
  // Division counts: max(|dx|, |dy|) / 4 per segment.
  const int m[4] = {20, 17, 22, 20};
  ASSERT_EQ(out.size(), static_cast<size_t>(m[0] + m[1] + m[2] + m[3] + 4));
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[at].x, in[i].x);
    EXPECT_EQ(out[at].y, in[i].y);
    at += m[i];
    EXPECT_EQ(out[at].x, in[i + 1].x) << "segment " << i;
    EXPECT_EQ(out[at].y, in[i + 1].y) << "segment " << i;
    ++at;
  }
  // No wild excursions: the curve stays near the points' box.
  for (const POINT& q : out) {
    EXPECT_GT(q.x, -20);
    EXPECT_LT(q.x, 280);
    EXPECT_GT(q.y, 20);
    EXPECT_LT(q.y, 240);
  }
}

// Equal neighbours collapse to one point (6 inputs leave 3), and the output must then match the
// list that never had the repeats, point for point.
TEST(SmoothSpline, RepeatedPointsAreDroppedInsteadOfDividingByZero) {
  const std::vector<POINT> with = {{0, 0}, {0, 0}, {40, 20}, {40, 20}, {40, 20}, {80, 0}};
  const std::vector<POINT> without = {{0, 0}, {40, 20}, {80, 0}};
  CSmoothSpline s(with.data(), static_cast<int>(with.size()));
  EXPECT_EQ(s.GetInputCount(), 3);
  std::vector<POINT> a = Sample(with), b = Sample(without);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x) << i;
    EXPECT_EQ(a[i].y, b[i].y) << i;
  }
}

// numpy solves the same tridiagonal rows exactly; ten Jacobi rounds must
// come close on a curve with similar chords (where the iteration contracts).
TEST(SmoothSpline, TangentsApproachNumpysExactSolution) {
  using platform::testing::RunCommand;
  int rc = -1;
  // A missing numpy fails the test instead of skipping it, so the check cannot pass unseen.
  RunCommand("python3 -c 'import numpy' 2>/dev/null", &rc);
  ASSERT_EQ(rc, 0) << "python3 with numpy is missing: run scripts/install-deps.sh";

  const std::vector<POINT> in = {{0, 0}, {50, 30}, {100, 10}, {150, 40}, {200, 20}};
  CSmoothSpline s(in.data(), static_cast<int>(in.size()));
  s.Compute();

  std::ostringstream py;
  py << "import numpy as np\n"
        "P=np.array([[0,0],[50,30],[100,10],[150,40],[200,20]],float)\n"
        "n=len(P); d=P[1:]-P[:-1]; L=np.hypot(d[:,0],d[:,1])\n"
        "h=np.ones(n-1); h[:n-2]=L[:-1]/L[1:]\n"
        "A=np.zeros((n,n)); R=np.zeros((n,2))\n"
        "A[0,0]=2; A[0,1]=h[0]; R[0]=3*d[0]\n"
        "for j in range(1,n-1):\n"
        "  A[j,j-1]=1; A[j,j]=2*h[j-1]*(h[j-1]+1); A[j,j+1]=h[j]*h[j-1]**2; R[j]=3*(d[j]*h[j-1]**2+d[j-1])\n"
        "A[n-1,n-2]=1; A[n-1,n-1]=2*h[n-2]; R[n-1]=3*d[n-2]\n"
        "T=np.linalg.solve(A,R)\n"
        "print(' '.join('%.6f %.6f'%(t[0],t[1]) for t in T))\n";
  // The script is placed between double quotes in a shell command, so it must hold no double
  // quote, dollar sign, backslash or backtick; its printf-style format uses single quotes for that
  // reason.
  std::string out = RunCommand("python3 -c \"" + py.str() + "\"", &rc);
  ASSERT_EQ(rc, 0) << out;
  std::istringstream values(out);
  for (int i = 0; i < 5; ++i) {
    double tx = 0, ty = 0;
    ASSERT_TRUE(values >> tx >> ty);
    // The allowed error is 1% of the exact value plus 0.1 for x, and plus 0.5 for y, whose
    // tangents are small on this curve.
    EXPECT_NEAR(s.GetTangentX(i), tx, 0.01 * std::fabs(tx) + 0.1) << i;
    EXPECT_NEAR(s.GetTangentY(i), ty, 0.01 * std::fabs(ty) + 0.5) << i;
  }
}

}  // namespace

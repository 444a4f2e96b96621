// The four-parameter plane conversion against PROJ's affine operation and
// against a NumPy least-squares solution.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "RoadTestUtil.h"
#include "cartwell/RoadConvert.h"

namespace {
constexpr double kRoadConvertPi = std::numbers::pi;

void AddPair(CRoadConvert& c, double sx, double sy, double tx, double ty) {
  RoadConvertPair p;
  p.SourceX = sx;
  p.SourceY = sy;
  p.TargetX = tx;
  p.TargetY = ty;
  c.Pairs.Add(p);
}

// SetFourPar takes shift x, shift y, rotation, scale and then two further values. Fitting two
// pairs that differ only by (10, 20) gives scale 1 and rotation 0. The pairs (1,0)→(0,2) and
// (0,1)→(-2,0) give a quarter turn with scale 2.
TEST(RoadConvert, EdgeCases) {
  CRoadConvert shift;
  AddPair(shift, 0, 0, 10, 20);
  AddPair(shift, 100, 50, 110, 70);
  ASSERT_EQ(shift.CalFourParameter(), 1);
  EXPECT_NEAR(shift.Scale, 1, 1e-15);
  EXPECT_NEAR(shift.Rotation, 0, 1e-15);
  EXPECT_NEAR(shift.ShiftX, 10, 1e-12);
  EXPECT_NEAR(shift.ShiftY, 20, 1e-12);
  double x = 100, y = 50;
  shift.XYtoXY(x, y);
  EXPECT_NEAR(x, 110, 1e-12);
  EXPECT_NEAR(y, 70, 1e-12);

  CRoadConvert turn;
  AddPair(turn, 1, 0, 0, 2);
  AddPair(turn, 0, 1, -2, 0);
  ASSERT_EQ(turn.CalFourParameter(), 1);
  EXPECT_NEAR(turn.Rotation, kRoadConvertPi / 2, 1e-15);
  EXPECT_NEAR(turn.Scale, 2, 1e-15);

  // With a single pair the fit still returns 1, but the converter stays the identity: scale 1,
  // shift 0.
  CRoadConvert single;
  AddPair(single, 5, 5, 50, 60);
  ASSERT_EQ(single.CalFourParameter(), 1);
  EXPECT_EQ(single.Scale, 1);
  EXPECT_EQ(single.ShiftX, 0);

  // With no pairs the fit returns 0 and leaves the parameters set earlier, so Scale stays 4.
  CRoadConvert none;
  none.SetFourPar(1, 2, 3, 4, 0, 0);
  EXPECT_EQ(none.CalFourParameter(), 0);
  EXPECT_EQ(none.Scale, 4);

  // XYtoXY1 undoes XYtoXY: applying both brings the point back within 1e-9.
  CRoadConvert any;
  any.SetFourPar(-300.5, 1200.25, 2.5, 0.9996, 0, 0);
  x = 4000.125;
  y = -2000.5;
  any.XYtoXY(x, y);
  any.XYtoXY1(x, y);
  EXPECT_NEAR(x, 4000.125, 1e-9);
  EXPECT_NEAR(y, -2000.5, 1e-9);

  CRoadConvert collapsed;
  collapsed.SetFourPar(1, 1, 0, 0, 0, 0);
  x = 3;
  y = 4;
  collapsed.XYtoXY1(x, y);  // no inverse: the point is left as it was
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

// The affine matrix is the scale times a rotation, so PROJ computes x' = xoff + K(cos·x − sin·y)
// and y' = yoff + K(sin·x + cos·y). cct prints x, y, z and time with nine decimals.
TEST(RoadConvert, ForwardMatchesProjAffine) {
  ASSERT_TRUE(platform::testing::HaveProgram("cct")) << "PROJ's cct (proj-bin) is needed";
  const double K = 1.000123456, rot = 0.7321, sx = 2500123.25, sy = -381000.5;
  CRoadConvert c;
  c.SetFourPar(sx, sy, rot, K, 0, 0);
  std::ostringstream cmd;
  cmd.precision(17);
  cmd << "printf '3000000.125 500000.5 0 0\\n-12.5 7.25 0 0\\n' | cct -d 9 +proj=affine +xoff=" << sx << " +yoff=" << sy
      << " +s11=" << K * std::cos(rot) << " +s12=" << -K * std::sin(rot) << " +s21=" << K * std::sin(rot)
      << " +s22=" << K * std::cos(rot);
  int status = -1;
  std::istringstream out(platform::testing::RunCommand(cmd.str(), &status));
  ASSERT_EQ(status, 0);
  for (auto [x0, y0] : {std::pair{3000000.125, 500000.5}, std::pair{-12.5, 7.25}}) {
    double px, py, z, t;
    ASSERT_TRUE(out >> px >> py >> z >> t);
    double x = x0, y = y0;
    c.XYtoXY(x, y);
    EXPECT_NEAR(x, px, 1e-6);
    EXPECT_NEAR(y, py, 1e-6);
  }
}

// Five pairs carry noise of about a centimetre, so the fit must match a least-squares solution,
// not pass through every pair. NumPy solves the linear model X = tx + a·x − b·y, Y = ty + b·x +
// a·y. Scale is hypot(a, b) and rotation is atan2(b, a). An empty interpreter path means NumPy is
// not available.
TEST(RoadConvert, FitMatchesNumpyLeastSquares) {
  const std::string python = roadtest::ScipyPython();
  ASSERT_FALSE(python.empty()) << "NumPy (python3-numpy) is needed";
  const double src[][2] = {{1000, 2000}, {1500.5, 2100}, {1200, 2600.25}, {900, 2450}, {1333, 2222}};
  const double K = 0.99985, rot = -0.4, tx = 350.25, ty = -120.75;
  const double noise[][2] = {{0.012, -0.008}, {-0.005, 0.011}, {0.007, 0.004}, {-0.013, -0.002}, {0.001, -0.009}};
  CRoadConvert c;
  std::ostringstream in;
  in.precision(17);
  for (int i = 0; i < 5; ++i) {
    const double x = src[i][0], y = src[i][1];
    const double X = tx + K * (std::cos(rot) * x - std::sin(rot) * y) + noise[i][0];
    const double Y = ty + K * (std::sin(rot) * x + std::cos(rot) * y) + noise[i][1];
    AddPair(c, x, y, X, Y);
    in << x << ' ' << y << ' ' << X << ' ' << Y << '\n';
  }
  ASSERT_EQ(c.CalFourParameter(), 1);
  const char* script = R"(
import sys, numpy as np
rows, rhs = [], []
for line in sys.stdin:
    x, y, X, Y = map(float, line.split())
    rows += [[1, 0, x, -y], [0, 1, y, x]]
    rhs += [X, Y]
tx, ty, a, b = np.linalg.lstsq(np.array(rows), np.array(rhs), rcond=None)[0]
print('%.15e %.15e %.15e %.15e' % (tx, ty, np.hypot(a, b), np.arctan2(b, a)))
)";
  const std::vector<double> ref = roadtest::RunPython(python, script, in.str());
  ASSERT_EQ(ref.size(), 4u);
  EXPECT_NEAR(c.ShiftX, ref[0], 1e-7);
  EXPECT_NEAR(c.ShiftY, ref[1], 1e-7);
  EXPECT_NEAR(c.Scale, ref[2], 1e-12);
  EXPECT_NEAR(c.Rotation, ref[3], 1e-12);
}
}  // namespace

// Tangents and arcs against their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cartwell/XLine.h"
#include "cartwell/XYuan.h"

namespace {
constexpr double kTangentArcPi = std::numbers::pi;

TEST(XLine, PointAtDistanceAndOffset) {
  CXLine line;
  ASSERT_EQ(line.SetPars(1000.0, 2000.0, kTangentArcPi / 2.0, 100.0), 1);
  double x = 0, y = 0;
  line.GetVXY(50.0, x, y, 3.0);  // eastbound: right is south
  EXPECT_NEAR(x, 997.0, 1e-9);
  EXPECT_NEAR(y, 2050.0, 1e-9);
}

TEST(XLine, InvalidWritesNothing) {
  CXLine line;
  double x = 7, y = 8;
  line.GetVXY(10.0, x, y, 0.0);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST(XLine, ComputeTolerancesAndSides) {
  struct Case {
    double x, y;
    int result;
    double peg, offset;
  } cases[] = {
      {0.0, 0.0, 1, 0.0, 0.0},          // the start itself
      {100.0, 0.0, 1, 100.0, 0.0},      // the end itself
      {50.0, -3.0, 1, 50.0, -3.0},      // left of a northbound tangent
      {50.0, 3.0, 1, 50.0, 3.0},        // right
      {-0.005, 1.0, 1, -0.005, 1.0},    // just behind the start
      {-0.02, 1.0, 0, -0.02, 1.0},      // too far behind
      {100.009, 0.0, 1, 100.009, 0.0},  // just beyond the end
      {100.011, 0.0, 0, 100.011, 0.0},
  };
  for (const Case& c : cases) {
    CXLine line;
    line.SetPars(0.0, 0.0, 0.0, 100.0);
    double peg = -99, off = -99;
    EXPECT_EQ(line.Compute(c.x, c.y, peg, off), c.result) << c.x << "," << c.y;
    EXPECT_NEAR(peg, c.peg, 1e-9);
    EXPECT_NEAR(off, c.offset, 1e-9);
  }
}

TEST(XLine, EastWestTangentTakesFootOnStartNorthing) {
  CXLine line;
  line.SetPars(10.0, 0.0, 3.0 * kTangentArcPi / 2.0, 100.0);  // westbound
  double peg, off;
  ASSERT_EQ(line.Compute(12.0, -40.0, peg, off), 1);
  EXPECT_NEAR(peg, 40.0, 1e-9);
  EXPECT_NEAR(off, 2.0, 1e-9);  // north of a westbound line is its right
}

TEST(XYuan, CentreOnTheTurningSide) {
  CXYuan right, left;
  right.SetPars(0, 0, 0, 50, 100);
  left.SetPars(0, 0, 0, 50, -100);
  EXPECT_NEAR(right.CenterX, 0.0, 1e-12);
  EXPECT_NEAR(right.CenterY, 100.0, 1e-12);
  EXPECT_NEAR(left.CenterY, -100.0, 1e-12);
  CXYuan tiny;
  EXPECT_EQ(tiny.SetPars(0, 0, 0, 50, 5e-7), 0);
  EXPECT_EQ(tiny.Valid, 0);
}

TEST(XYuan, PointsAgreeWithTheCircle) {
  for (double r : {100.0, -100.0, 2500.0, -37.5}) {
    CXYuan arc;
    ASSERT_EQ(arc.SetPars(500.0, 800.0, 0.7, 120.0, r), 1);
    const double R = std::fabs(r), turn = r > 0 ? 1.0 : -1.0;
    const double cx = 500.0 - turn * R * std::sin(0.7), cy = 800.0 + turn * R * std::cos(0.7);
    for (double s : {0.0, 30.0, 120.0}) {
      for (double off : {0.0, 4.0, -6.0}) {
        double a = 0, x = 0, y = 0;
        arc.GetVXY(s, a, x, y, off);
        const double az = 0.7 + turn * s / R;
        const double ex = cx + turn * R * std::sin(az) - off * std::sin(az);
        const double ey = cy - turn * R * std::cos(az) + off * std::cos(az);
        EXPECT_NEAR(x, ex, 1e-9);
        EXPECT_NEAR(y, ey, 1e-9);
        EXPECT_NEAR(std::remainder(a - az, 2 * kTangentArcPi), 0.0, 1e-12);
        double peg, o;
        ASSERT_EQ(arc.Compute(x, y, peg, o), 1);
        EXPECT_NEAR(peg, s, 1e-6);
        EXPECT_NEAR(o, off, 1e-6);
      }
    }
  }
}

TEST(XYuan, NorthAzimuthIsTwoPi) {
  CXYuan arc;
  arc.SetPars(0, 0, -0.5, 50.0, 100.0);  // reaches north at s = 50
  double a = 0, x = 0, y = 0;
  arc.GetVXY(50.0, a, x, y, 0.0);
  EXPECT_DOUBLE_EQ(a, 2 * kTangentArcPi);
}

TEST(XYuan, CentreAndBeyondTheCentre) {
  CXYuan arc;
  arc.SetPars(0, 0, 0, 100, 100);  // centre (0, 100)
  double peg, off;
  ASSERT_EQ(arc.Compute(0.0, 100.0, peg, off), 1);
  EXPECT_EQ(peg, 0.0);
  EXPECT_EQ(off, 100.0);
  // 30 m beyond the centre on the line through the arc point at 0.5 rad.
  const double th = 0.5;  // arc point direction from the centre: 3pi/2 + th
  const double px = -30.0 * std::sin(th), py = 100 + 30.0 * std::cos(th);
  ASSERT_EQ(arc.Compute(px, py, peg, off), 1);
  EXPECT_NEAR(peg, 50.0, 1e-9);
  EXPECT_NEAR(off, 130.0, 1e-9);
}

// A loop sweeping 270 degrees: a point past the half circle keeps its own
// station instead of being turned back by half a circle.
TEST(XYuan, LoopBeyondHalfCircleKeepsItsStation) {
  const double R = 100.0, L = 1.5 * kTangentArcPi * R;
  for (double r : {R, -R}) {
    CXYuan arc;
    ASSERT_EQ(arc.SetPars(0, 0, 0, L, r), 1);
    for (double s : {10.0, 200.0, 330.0, 350.0, 460.0}) {
      double a, x, y;
      arc.GetVXY(s, a, x, y, 2.0);
      double peg, off;
      ASSERT_EQ(arc.Compute(x, y, peg, off), 1) << s;
      EXPECT_NEAR(peg, s, 1e-6) << r;
      EXPECT_NEAR(off, 2.0, 1e-6) << r;
    }
  }
}

TEST(XYuan, OutsideTheSweepIsRefused) {
  CXYuan arc;
  arc.SetPars(0, 0, 0, 50, 100);
  double peg = -1, off = -1;
  EXPECT_EQ(arc.Compute(-10.0, -5.0, peg, off), 0);  // behind the start
  EXPECT_EQ(peg, -1);
}
}  // namespace

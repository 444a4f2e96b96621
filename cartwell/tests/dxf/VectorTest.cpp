// The plane vector of the DXF import.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cartwell/Vector.h"

namespace {

constexpr double kVectorPi = std::numbers::pi;

// Both components are compared to the same tolerance. The default of 1e-12 fits results that are
// exact up to trigonometric rounding.
void ExpectNear(CVector got, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
}

// angle() is read here as a value in [0, 2π) measured from the +x axis. (0,-1) gives 3π/2 rather
// than -π/2, and (-1,-1) gives 5π/4. Both the zero vector and a tiny positive x give 0.
TEST(VectorTest, AngleCoversTheCircleFromTheXAxis) {
  const struct {
    CVector v;
    double angle;
  } table[] = {{{0, 1}, kVectorPi / 2},     {{0, -1}, 3 * kVectorPi / 2}, {{-1, 0}, kVectorPi}, {{1, 0}, 0},
               {{0.0000005, 0}, 0.0}, {{0, 0}, 0.0},          {{-1, -1}, 5 * kVectorPi / 4}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.v.x);
    EXPECT_NEAR(row.v.angle(), row.angle, 1e-12);
  }
  // A vector a hair below the x axis must wrap to just under 2π, not come out negative. With y =
  // -1e-6 the angle is about 2π - 1e-6, which falls inside the bounds below.
  const double a = CVector(1, -0.000001).angle();
  EXPECT_LT(a, 2 * kVectorPi);
  EXPECT_GT(a, 2 * kVectorPi - 2e-6);
}

TEST(VectorTest, DistancesDirectionsAndInterpolation) {
  // From (1,1) to (1,3) the direction points straight up, which is π/2, and the distance is 2.
  EXPECT_NEAR(CVector(1, 1).angleTo(CVector(1, 3)), kVectorPi / 2, 1e-12);
  EXPECT_EQ(CVector(1, 1).distanceTo(CVector(1, 3)), 2);
  ExpectNear(CVector(0, 0).lerp(CVector(10, 20), 0.25), 2.5, 5);
  // A factor beyond 1 extrapolates: (0,0) + 2·(10,20) = (20,40).
  ExpectNear(CVector(0, 0).lerp(CVector(10, 20), 2), 20, 40);
  EXPECT_EQ(CVector(3, 4).magnitude(), 5);
  CVector p;
  p.setPolar(2, kVectorPi / 2);
  ExpectNear(p, 0, 2);
}

TEST(VectorTest, RotateScaleMoveAndMirror) {
  CVector a(2, 0);
  ExpectNear(a.rotate(kVectorPi / 2), 0, 2);
  CVector b(3, 4);
  // The rotation is about (1,1): (3,4) - (1,1) = (2,3), a half turn gives (-2,-3), and adding
  // (1,1) back gives (-1,-2).
  ExpectNear(b.rotate(CVector(1, 1), kVectorPi), -1, -2);
  CVector c(2, 3);
  // Scaling is per axis about (1,1): (2,3) - (1,1) = (1,2), times (2,10) gives (2,20), and adding
  // (1,1) gives (3,21).
  ExpectNear(c.scale(CVector(1, 1), CVector(2, 10)), 3, 21);
  CVector d(2, 3);
  ExpectNear(d.scale(CVector(2, -1)), 4, -3);
  CVector e(1, 1);
  ExpectNear(e.move(CVector(2, 3)), 3, 4);
  // move() changes the vector itself as well as returning the result.
  ExpectNear(e, 3, 4);
  CVector m(2, 1);
  // The line through (0,0) and (1,0) is the x axis, so y flips. A point on the line, including the
  // line's first point, stays where it is.
  ExpectNear(m.mirror(CVector(0, 0), CVector(1, 0)), 2, -1);
  CVector onAxis(1, 0);
  ExpectNear(onAxis.mirror(CVector(0, 0), CVector(1, 0)), 1, 0);
  CVector onFirst(0, 0);
  ExpectNear(onFirst.mirror(CVector(0, 0), CVector(1, 0)), 0, 0);
}

TEST(VectorTest, WindowAndOperators) {
  const CVector c1(10, 10), c2(0, 0);
  // The corners are given maximum first, and the window's edge counts as inside.
  EXPECT_EQ(CVector(0, 5).isInWindow(c1, c2), 1);
  EXPECT_EQ(CVector(10, 10).isInWindow(c1, c2), 1);
  EXPECT_EQ(CVector(10.0001, 5).isInWindow(c1, c2), 0);
  EXPECT_EQ(CVector(1, 2) + CVector(3, 4), CVector(4, 6));
  EXPECT_EQ(CVector(1, 2) - CVector(3, 4), CVector(-2, -2));
  EXPECT_EQ(-CVector(1, 2), CVector(-1, -2));
  EXPECT_EQ(CVector(1, 2) * 3, CVector(3, 6));
  EXPECT_EQ(CVector(3, 6) / 3, CVector(1, 2));
  EXPECT_TRUE(CVector(1, 2) != CVector(1, 2.5));
  CVector v(1, 1);
  v += CVector(1, 2);
  v -= CVector(0, 1);
  v *= 2;
  EXPECT_EQ(v, CVector(4, 4));
  EXPECT_EQ(CVector::minimum(CVector(1, 5), CVector(2, 3)), CVector(1, 3));
  EXPECT_EQ(CVector::maximum(CVector(1, 5), CVector(2, 3)), CVector(2, 5));
  // dotP: 1·3 + 2·4 = 11. minimum and maximum work per component.
  EXPECT_EQ(CVector::dotP(CVector(1, 2), CVector(3, 4)), 11);
}

}  // namespace

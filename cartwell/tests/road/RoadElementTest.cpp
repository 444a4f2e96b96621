// The alignment element record: parameters, chaining results and queries.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "cartwell/RoadElement.h"

namespace {
constexpr double kRoadElementPi = std::numbers::pi;

TEST(RoadElement, AddParStoresTheFileValues) {
  CRoadElement pt;
  // For a point element, the first value goes to StartY and the second to StartX.
  EXPECT_EQ(pt.AddPar(1, 2000.5, 1000.25), 1);
  EXPECT_EQ(pt.StartX, 1000.25);
  EXPECT_EQ(pt.StartY, 2000.5);

  CRoadElement line;
  // For a tangent, the first value is the length and the second the azimuth in degrees, stored in
  // radians: 90 becomes pi / 2.
  EXPECT_EQ(line.AddPar(2, 100, 90), 1);
  EXPECT_EQ(line.Length, 100);
  EXPECT_DOUBLE_EQ(line.StartAngle, kRoadElementPi / 2);
  CRoadElement zero;
  // A tangent of length 0 is still accepted.
  EXPECT_EQ(zero.AddPar(2, 0, 10), 1);

  CRoadElement arc;
  // An arc returns 0 here, yet its type, length and radius are already stored.
  EXPECT_EQ(arc.AddPar(3, 1e-10, 300), 0);
  EXPECT_EQ(arc.Type, 3);
  EXPECT_EQ(arc.Length, 1e-10);
  EXPECT_EQ(arc.StartRadius, 300);

  CRoadElement other;
  // An unknown type is refused but still recorded.
  EXPECT_EQ(other.AddPar(7, 1, 2), 0);
  EXPECT_EQ(other.Type, 7);

  CRoadElement spiral;
  // A spiral keeps only its length. Its radii stay 0 until something sets them, as the spiral
  // tests below do before Compute.
  EXPECT_EQ(spiral.AddPar(4, 50, 123.4), 1);
  EXPECT_EQ(spiral.Length, 50);
  EXPECT_EQ(spiral.StartRadius, 0);
  EXPECT_EQ(spiral.EndRadius, 0);
}

TEST(RoadElement, ComputeTangentAndArc) {
  CRoadElement line;
  line.AddPar(2, 100, 90);
  line.StartX = 1000;
  line.StartY = 2000;
  line.StartMileage = 500;
  ASSERT_EQ(line.Compute(), 1);
  EXPECT_NEAR(line.EndX, 1000, 1e-9);
  EXPECT_NEAR(line.EndY, 2100, 1e-9);
  // EndMileage is StartMileage plus the length: 500 + 100.
  EXPECT_EQ(line.EndMileage, 600);

  double st = 0, off = 0;
  // The foot is 50 m along, giving station 550. The point is 2 m toward larger x, and that side
  // gets a negative offset.
  ASSERT_EQ(line.GetPegAndOffset(1002, 2050, st, off), 1);  // north of an eastbound line: left
  EXPECT_NEAR(st, 550, 1e-9);
  EXPECT_NEAR(off, -2, 1e-9);

  CRoadElement arc;
  arc.AddPar(3, 50, 300);
  ASSERT_EQ(arc.Compute(), 1);
  // An arc ends on the radius it starts with.
  EXPECT_EQ(arc.EndRadius, 300);

  CRoadElement bad;
  bad.AddPar(3, 50, 5e-7);
  bad.EndX = 42;
  // A failed Compute leaves the end values untouched.
  EXPECT_EQ(bad.Compute(), 0);
  EXPECT_EQ(bad.EndX, 42);
}

TEST(RoadElement, PointElementAnswersNothing) {
  CRoadElement pt;
  pt.AddPar(1, 1, 2);
  double x = 5, y = 6, a = 7;
  // A point element has no length, so the station query returns 0 and writes no outputs.
  EXPECT_EQ(pt.GetAngleAndXY(0, x, y, a, 0), 0);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(a, 7);
}

TEST(RoadElement, TangentAzimuthIsReturnedAsStored) {
  CRoadElement line;
  line.AddPar(2, 100, -30);
  line.Compute();
  double x, y, a;
  ASSERT_EQ(line.GetAngleAndXY(10, x, y, a, 0), 1);
  // Azimuths come back unwrapped: -30 degrees stays negative instead of becoming 330 degrees.
  EXPECT_DOUBLE_EQ(a, -30 * kRoadElementPi / 180);
}

// A spiral with no radius on either side has no geometry: it is not
// computable, so the alignment cannot be built from it.
TEST(RoadElement, SpiralWithoutRadiiIsRefused) {
  CRoadElement sp;
  sp.AddPar(4, 50, 0);
  sp.EndX = 3;
  EXPECT_EQ(sp.Compute(), 0);
  EXPECT_EQ(sp.EndX, 3);
  double st = 0, off = 0;
  EXPECT_EQ(sp.GetPegAndOffset(0, 0, st, off), 0);
}

TEST(RoadElement, SpiralChoosesItsClassFromTheRadii) {
  CRoadElement entry;
  entry.AddPar(4, 80, 0);
  entry.EndRadius = 300;
  entry.StartAngle = 0.3;
  ASSERT_EQ(entry.Compute(), 1);
  // From a tangent into radius 300 over 80 m, the turn is L / (2R) = 80 / 600.
  EXPECT_NEAR(entry.EndAngle, 0.3 + 80.0 / 600.0, 1e-12);
  CRoadElement between;
  between.AddPar(4, 60, 0);
  between.StartRadius = 500;
  between.EndRadius = 200;
  between.StartAngle = 1.0;
  ASSERT_EQ(between.Compute(), 1);
  // Between radii 500 and 200 over 60 m, the turn is L / 2 * (1/500 + 1/200) = 30 * 0.007 = 0.21.
  EXPECT_NEAR(between.EndAngle, 1.21, 1e-12);
  CRoadElement close;
  close.AddPar(4, 60, 0);
  close.StartRadius = 300;
  close.EndRadius = 300.0005;
  // Radii only 0.0005 apart are refused.
  EXPECT_EQ(close.Compute(), 0);
}
}  // namespace

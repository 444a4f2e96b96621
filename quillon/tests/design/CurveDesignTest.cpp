// Curve computation: worked values, refusals, exact arcs and clothoids
// against an independent integration (mpmath), and a three-point road of
// the road geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <vector>

#include <QImage>

#include "cartwell/MapConvert.h"
#include "common/DeviceRootFixture.h"
#include "design/CurveArc.h"
#include "design/CurveDesign.h"
#include "platform/Gdi.h"
#include "platform/testing/Paths.h"
#include "support/UiHarness.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

CurveData Transition(double R, double Ls, double alpha, int right, double jdx, double jdy, double az,
                     double mileage, int at) {
  CurveData c;
  c.Reset();
  c.Name = u"T";
  c.Type = 3;
  c.SecondPoint.Coord = {jdx, jdy, 0.0};
  c.Radius = R;
  c.SpiralLength = Ls;
  c.TurnAngle = alpha;
  c.TurnDirection = right;
  c.ReferenceAzimuth = az;
  c.Mileage = mileage;
  c.MileageAt = at;
  return c;
}

CurveData Circle(double R, double alpha, int right, double jdx, double jdy, double az, double mileage, int at) {
  CurveData c = Transition(R, 0.0, alpha, right, jdx, jdy, az, mileage, at);
  c.Type = 2;
  return c;
}

const SurveyCoord* Key(CCurveDesign& d, const char16_t* name) {
  for (INT_PTR i = 0; i < d.KeyPoints.GetSize(); ++i)
    if (d.KeyPoints[i].Name == CString(name)) return &d.KeyPoints[i];
  return nullptr;
}

// Line from A(0,0) to B(60,80) has length hypot(60,80) = 100. MileageAt 1 puts the 500 on B, so
// the start station is 500 - 100 = 400.
TEST(CurveDesign, StraightLineStationsAndTolerances) {
  CurveData c;
  c.Reset();
  c.Type = 1;
  c.StartPoint.Name = u"A";
  c.StartPoint.Coord = {0, 0, 5};
  c.SecondPoint.Name = u"B";
  c.SecondPoint.Coord = {60, 80, 0};
  c.Mileage = 500;
  c.MileageAt = 1;
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(c));
  EXPECT_DOUBLE_EQ(400.0, d.GetCurveData().StartMileage);
  EXPECT_DOUBLE_EQ(100.0, d.GetCurveData().Length);
  ASSERT_EQ(2, d.KeyPoints.GetSize());
  EXPECT_EQ(CString(u"A"), d.KeyPoints[0].Name);
  // Each key point's Code holds its station, printed with four decimals.
  EXPECT_EQ(CString(u"400.0000"), d.KeyPoints[0].Code);
  EXPECT_EQ(CString(u"500.0000"), d.KeyPoints[1].Code);
  xyhCoord p;
  ASSERT_EQ(1, d.GetCoordinate(500, p));
  EXPECT_NEAR(60.0, p.x, 1e-9);
  EXPECT_NEAR(80.0, p.y, 1e-9);
  // On a line the end tolerance lies between 5e-7 and 2e-6. The station 399.9999995 is 5e-7 before
  // the start and is accepted, while 2e-6 past either end is refused.
  EXPECT_EQ(0, d.GetCoordinate(500.000002, p));
  EXPECT_EQ(1, d.GetCoordinate(399.9999995, p));
  EXPECT_EQ(0, d.GetCoordinate(399.999998, p));

  // A line whose two points coincide has zero length. It is refused, and the refusal also empties
  // KeyPoints.
  c.SecondPoint.Coord = c.StartPoint.Coord;
  EXPECT_EQ(0, d.SetCurveData(c));
  EXPECT_EQ(0, d.KeyPoints.GetSize());
}

// Worked circle: R 100 and a 90 degree turn with JD at (100,0), azimuth 0 and station 0 at the
// start. T = 100·tan 45° = 100, L = 100·π/2 = 157.0796, E = 100·(sec 45° - 1) = 41.4214, and QZ
// lies at L/2 = 78.5398.
TEST(CurveDesign, CircleWorkedExample) {
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(Circle(100, 90, 1, 100, 0, 0, 0, 0)));
  EXPECT_NEAR(100.0, d.CircleTangent, 1e-9);
  EXPECT_NEAR(157.0796327, d.CircleLength, 1e-6);
  EXPECT_NEAR(41.4213562, d.CircleExternal, 1e-6);
  EXPECT_NEAR(78.5398163, d.CircleMileageQZ, 1e-6);
  const CurveData back = d.GetCurveData();
  // The start lies T back from JD along azimuth 0, at (0,0).
  EXPECT_NEAR(0.0, back.StartPoint.Coord.x, 1e-9);
  EXPECT_NEAR(0.0, back.StartPoint.Coord.y, 1e-9);
  const SurveyCoord* qz = Key(d, u"QZ");
  const SurveyCoord* yz = Key(d, u"YZ");
  ASSERT_TRUE(qz && yz);
  // With TurnDirection 1 the centre is at (0,100). QZ sits 45° round from the start: x = 100·sin
  // 45° = 70.71 and y = 100 - 100·cos 45° = 29.29. YZ lies T from JD along azimuth 90°, at
  // (100,100).
  EXPECT_NEAR(70.7106781, qz->Coord.x, 1e-6);
  EXPECT_NEAR(29.2893219, qz->Coord.y, 1e-6);
  EXPECT_NEAR(100.0, yz->Coord.x, 1e-9);
  EXPECT_NEAR(100.0, yz->Coord.y, 1e-9);
  xyhCoord p;
  // On a circle, stations up to 5e-5 past either end are accepted and 2e-4 past are refused, which
  // is wider than the line's tolerance.
  EXPECT_EQ(1, d.GetCoordinate(-5e-5, p));
  EXPECT_EQ(1, d.GetCoordinate(d.MileageYZ + 5e-5, p));
  EXPECT_EQ(0, d.GetCoordinate(-2e-4, p));
  EXPECT_EQ(0, d.GetCoordinate(d.MileageYZ + 2e-4, p));

  double minX, maxX, minY, maxY;
  // The bounding box runs from the start at x = 0 to YZ at y = 100. A design that was never given
  // a curve has no range and returns 0.
  ASSERT_EQ(1, d.GetRange(minX, maxX, minY, maxY, 0));
  EXPECT_NEAR(0.0, minX, 1e-9);
  EXPECT_NEAR(100.0, maxY, 1e-9);
  CCurveDesign fresh;
  EXPECT_EQ(0, fresh.GetRange(minX, maxX, minY, maxY, 1));
}

// With ReferenceMode 1 the start comes from ReferencePoint, including its height 7. The given
// azimuth of 123 is replaced by the bearing from (0,0) to JD (100,0), which is 0.
TEST(CurveDesign, CircleByReferencePointWritesStartAndAzimuthBack) {
  CurveData c = Circle(100, 90, 1, 100, 0, 0, 0, 0);
  c.ReferenceMode = 1;
  c.ReferencePoint.Coord = {0, 0, 7};
  c.ReferenceAzimuth = 123.0;
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(c));
  EXPECT_NEAR(0.0, d.GetCurveData().ReferenceAzimuth, 1e-12);
  EXPECT_DOUBLE_EQ(7.0, d.GetCurveData().StartPoint.Coord.h);
}

// R 300, Ls 60, α 40°, JD (1000,2000), 500 at JD. β = Ls/2R = 0.1 rad; p ≈ Ls²/24R = 0.5; q ≈ Ls/2
// - Ls³/240R² = 29.99. T = 300.5·tan 20° + 29.99 = 139.363 and L = 300·0.69813 + 60 = 269.44. So
// ZH = 500 - T = 360.637, HY = ZH + 60, QZ = ZH + L/2, HZ = ZH + L.
TEST(CurveDesign, TransitionWorkedExampleWithExactShift) {
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(Transition(300, 60, 40, 1, 1000, 2000, 30, 500, 1)));
  EXPECT_NEAR(0.1, d.SpiralAngle, 1e-15);
  // The shift is computed exactly rather than by the series, hence the 2e-4 tolerance around 0.5.
  EXPECT_NEAR(0.5, d.Shift, 2e-4);
  EXPECT_NEAR(29.99, d.TangentOffset, 1e-4);
  EXPECT_NEAR(139.3630, d.TangentLength, 5e-5);
  EXPECT_NEAR(269.4395, d.CurveLength, 5e-5);
  EXPECT_NEAR(360.63701, d.MileageZH, 1e-5);
  EXPECT_NEAR(420.63701, d.MileageHY, 1e-5);
  EXPECT_NEAR(495.35676, d.MileageQZ, 1e-5);
  EXPECT_NEAR(570.07652, d.MileageYH, 1e-5);
  EXPECT_NEAR(630.07652, d.MileageHZ, 1e-5);
  // The key points run ZH, HY, QZ, YH, HZ, and each Code is the station with four decimals.
  ASSERT_EQ(5, d.KeyPoints.GetSize());
  EXPECT_EQ(CString(u"ZH"), d.KeyPoints[0].Name);
  EXPECT_EQ(CString(u"HZ"), d.KeyPoints[4].Name);
  CString code;
  code.Format(u"%.4f", d.MileageQZ);
  EXPECT_EQ(code, d.KeyPoints[2].Code);
}

// With JD at the origin and azimuth 0 the back tangent lies on the x axis, so the left curve is
// the right one with y negated.
TEST(CurveDesign, RightAndLeftTurnsMirrorInTheBackTangent) {
  CCurveDesign r, l;
  ASSERT_EQ(1, r.SetCurveData(Transition(250, 50, 35, 1, 0, 0, 0, 1000, 0)));
  ASSERT_EQ(1, l.SetCurveData(Transition(250, 50, 35, 0, 0, 0, 0, 1000, 0)));
  for (INT_PTR i = 0; i < 5; ++i) {
    EXPECT_NEAR(r.KeyPoints[i].Coord.x, l.KeyPoints[i].Coord.x, 1e-9);
    EXPECT_NEAR(r.KeyPoints[i].Coord.y, -l.KeyPoints[i].Coord.y, 1e-9);
  }
}

TEST(CurveDesign, StationsAtHYAndYHLieOnTheArc) {
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(Transition(300, 60, 40, 1, 1000, 2000, 30, 500, 1)));
  const CurveData c = d.GetCurveData();
  // The arc's centre from two arc points and the tangent condition: every
  // arc station is R from it, HY and YH included.
  xyhCoord hy, yh, mid;
  ASSERT_EQ(1, d.GetCoordinate(d.MileageHY, hy));
  ASSERT_EQ(1, d.GetCoordinate(d.MileageYH, yh));
  ASSERT_EQ(1, d.GetCoordinate(d.MileageQZ, mid));
  // Circle through three points.
  const double ax = hy.x, ay = hy.y, bx = mid.x, by = mid.y, cx = yh.x, cy = yh.y;
  // D is zero only for collinear points, and three points on a true arc never are.
  const double D = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / D;
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / D;
  EXPECT_NEAR(300.0, std::hypot(ax - ux, ay - uy), 1e-7);
  xyhCoord before;
  // A point 2e-6 before HY, on the spiral side, lies within 1e-5 of HY. The joint between spiral
  // and arc has no jump.
  ASSERT_EQ(1, d.GetCoordinate(d.MileageHY - 2e-6, before));
  EXPECT_NEAR(hy.x, before.x, 1e-5);
  (void)c;
}

// A transition is refused for a turn of 0, a negative turn, a turn of 180, or a zero radius.
TEST(CurveDesign, ImpossibleCurvesAreRefused) {
  CCurveDesign d;
  EXPECT_EQ(0, d.SetCurveData(Transition(300, 60, 0, 1, 0, 0, 0, 0, 0)));
  EXPECT_EQ(0, d.SetCurveData(Transition(300, 60, -10, 1, 0, 0, 0, 0, 0)));
  EXPECT_EQ(0, d.SetCurveData(Transition(300, 60, 180, 1, 0, 0, 0, 0, 0)));
  EXPECT_EQ(0, d.SetCurveData(Transition(0, 60, 40, 1, 0, 0, 0, 0, 0)));
  // Spirals of 100 m at R 100 turn a whole radian: more than a 40 degree turn.
  EXPECT_EQ(0, d.SetCurveData(Transition(100, 100, 40, 1, 0, 0, 0, 0, 0)));
  // A circle in the default input mode is refused at 180°. With InputMode 1 it takes 200°, but
  // 360° is still refused.
  EXPECT_EQ(0, d.SetCurveData(Circle(100, 180, 1, 0, 0, 0, 0, 0)));
  EXPECT_EQ(0, d.SetCurveData(Circle(0, 40, 1, 0, 0, 0, 0, 0)));
  CurveData byPoints = Circle(100, 200, 1, 0, 0, 0, 0, 0);
  byPoints.InputMode = 1;
  EXPECT_EQ(1, d.SetCurveData(byPoints));
  byPoints.TurnAngle = 360.0;
  EXPECT_EQ(0, d.SetCurveData(byPoints));
  CurveData unknown = Circle(100, 40, 1, 0, 0, 0, 0, 0);
  // Types other than the known ones are refused.
  unknown.Type = 7;
  EXPECT_EQ(0, d.SetCurveData(unknown));
  xyhCoord p;
  // After a refused SetCurveData no curve is held, so no station gives a point.
  EXPECT_EQ(0, d.GetCoordinate(0.0, p));
}

// A curve of a million million metres (a mistyped radius) is drawn from a
// bounded number of stations: its start runs up the view from the middle.
TEST(CurveDesign, AHugeCurveIsDrawnFromBoundedSamples) {
  uitest::EnsureApp();
  CCurveDesign d;
  // The circle starts at (0,0) and runs along azimuth 0 for 1e12 units before turning.
  ASSERT_EQ(1, d.SetCurveData(Circle(1e12, 90, 1, 1e12, 0, 0, 0, 0)));
  QImage image(64, 48, QImage::Format_RGB32);
  // 0xffffffff is the white background, so any other pixel was drawn.
  image.fill(0xffffffffu);
  CDC dc;
  ASSERT_TRUE(dc.AttachImage(&image));
  CMapConvert view;
  view.SetClientRect(CRect(0, 0, 64, 48));
  view.SetScale(1.0);
  view.SetStartCor(xyhCoord{-24, -32, 0});
  d.Draw(&dc, &view, 0);
  dc.DeleteDC();
  int up = 0, down = 0;
  // Only the five middle columns 30 to 34 are counted, split at row 24 into the upper and lower
  // halves.
  for (int y = 0; y < 48; ++y)
    for (int x = 30; x <= 34; ++x)
      if (image.pixel(x, y) != 0xffffffffu) ++(y < 24 ? up : down);
  // At least 20 drawn pixels above the middle and almost none below show the line leaving upward
  // from the middle.
  EXPECT_GE(up, 20);
  EXPECT_LE(down, 2);
}

TEST(CurveDesign, MirrorPointFixedBranches) {
  double u, v;
  // Only these outputs are pinned. With 180 the result is (5,4), and with 360 u comes back as
  // exactly 1. Values of 0 and 400 are refused.
  ASSERT_EQ(1, CCurveDesign::MirrorPoint(180.0, 3.0, 10.0, 1.0, 4.0, u, v));
  EXPECT_NEAR(5.0, u, 1e-12);
  EXPECT_NEAR(4.0, v, 1e-12);
  ASSERT_EQ(1, CCurveDesign::MirrorPoint(360.0, 3.0, 10.0, 1.0, 4.0, u, v));
  EXPECT_EQ(1.0, u);
  EXPECT_EQ(0, CCurveDesign::MirrorPoint(0.0, 3.0, 10.0, 1.0, 4.0, u, v));
  EXPECT_EQ(0, CCurveDesign::MirrorPoint(400.0, 3.0, 10.0, 1.0, 4.0, u, v));
}

TEST(CurveArc, SignAndFolding) {
  CCurveArc right;
  // The last argument is the signed radius. A positive radius turns clockwise with the centre at y
  // = +50, and a negative one turns anticlockwise with the centre at y = -50.
  ASSERT_EQ(1, right.Init(0, 0, 0, 100, 50));
  EXPECT_EQ(1, right.Clockwise);
  EXPECT_NEAR(50.0, right.CentreY, 1e-12);
  CCurveArc left;
  ASSERT_EQ(1, left.Init(0, 0, 0, 100, -50));
  EXPECT_EQ(0, left.Clockwise);
  EXPECT_NEAR(-50.0, left.CentreY, 1e-12);
  double az, x, y;
  // A quarter of the left arc, 50·π/2, reaches (50,-50) heading -π/2.
  left.GetPointAt(50.0 * kPi / 2, az, x, y, 0.0);
  EXPECT_NEAR(50.0, x, 1e-9);
  EXPECT_NEAR(-50.0, y, 1e-9);
  EXPECT_NEAR(1.5 * kPi, az, 1e-12);  // -pi/2 folded into [0, 2pi)
  right.GetPointAt(0.0, az, x, y, 2.0);
  EXPECT_NEAR(2.0, y, 1e-12);  // offsets are positive to the right
  CCurveArc none;
  // A radius of 1e-7 is too small for an arc and Init returns 0.
  EXPECT_EQ(0, none.Init(0, 0, 0, 1, 1e-7));
}

// The independent integration: main points and 5 m stations.
struct OracleCase {
  double R, Ls, alpha;
  int right;
  double az;
  int at;
};

TEST(CurveDesign, AgreesWithIntegratedCurvature) {
  const std::vector<OracleCase> cases = {
      {60, 20, 60, 1, 10, 0},     {60, 30, 150, 0, 200, 1},  {150, 40, 90, 1, 300, 1},
      {300, 60, 40, 0, 45, 0},    {500, 100, 120, 1, 91, 0}, {800, 150, 25, 0, 359, 1},
      {2000, 200, 8, 1, 170, 0},  {2000, 20, 5, 0, 270, 1},  {120, 0, 75, 1, 33, 0},
      {1000, 0, 5, 0, 123, 1},
  };
  platform::testing::TempDir tmp;
  std::ostringstream in;
  const double jdx = 3512345.678, jdy = 512345.432;
  // setprecision is sticky and first takes effect at jdx. With the default six digits, 3512345.678
  // would print as 3.51235e+06.
  for (const OracleCase& c : cases)
    in << c.R << " " << c.Ls << " " << c.alpha << " " << c.right << " " << std::setprecision(12) << jdx << " "
       << jdy << " " << c.az << " 1234.5 " << c.at << " 5\n";
  {
    std::ofstream f(tmp / "in.txt");
    f << in.str();
  }
  const std::string script = (platform::testing::SourceDir() / "quillon/tests/design/curve_oracle.py").string();
  int status = 0;
  const std::string out =
      platform::testing::RunCommand("python3 '" + script + "' < '" + (tmp / "in.txt").string() + "'", &status);
  // A nonzero exit, such as no python3 or no mpmath, fails here and shows the script's output.
  ASSERT_EQ(0, status) << "python3 with mpmath is needed: " << out;
  std::istringstream lines(out);
  std::string line;
  size_t index = 0;
  CCurveDesign d;
  int keys = 0, stations = 0;
  // Each case arrives as one T line with tangent, name and length, then K key points and S
  // stations, then E. The design set at T serves every K and S line up to that E.
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string tag;
    f >> tag;
    ASSERT_LT(index, cases.size());
    const OracleCase& c = cases[index];
    if (tag == "T") {
      // A zero spiral length sends the case through Circle, so its tangent is read from
      // CircleTangent.
      CurveData data = c.Ls > 0 ? Transition(c.R, c.Ls, c.alpha, c.right, jdx, jdy, c.az, 1234.5, c.at)
                                : Circle(c.R, c.alpha, c.right, jdx, jdy, c.az, 1234.5, c.at);
      ASSERT_EQ(1, d.SetCurveData(data)) << index;
      std::string name;
      double T, L;
      f >> T >> name >> L;
      EXPECT_NEAR(T, c.Ls > 0 ? d.TangentLength : d.CircleTangent, 1e-7) << index;
      EXPECT_NEAR(L, d.GetCurveData().Length, 1e-7) << index;
      // HZ (YZ) on the outgoing tangent, T from JD.
      const double out = (c.az + (c.right ? c.alpha : -c.alpha)) * kPi / 180.0;
      const SurveyCoord& end = d.KeyPoints[d.KeyPoints.GetSize() - 1];
      // The end key point is checked to 1e-4 against JD + T along the outgoing bearing.
      EXPECT_NEAR(jdx + T * std::cos(out), end.Coord.x, 1e-4) << index;
      EXPECT_NEAR(jdy + T * std::sin(out), end.Coord.y, 1e-4) << index;
    } else if (tag == "K") {
      std::string name;
      double s, x, y;
      f >> name >> s >> x >> y;
      const SurveyCoord* k = Key(d, CString(name.c_str()));
      ASSERT_TRUE(k) << name;
      // The key point's Code is its station as text, parsed back for comparison.
      EXPECT_NEAR(s, _tstof(k->Code), 1e-4) << index << name;
      EXPECT_NEAR(x, k->Coord.x, 1e-4) << index << name;
      EXPECT_NEAR(y, k->Coord.y, 1e-4) << index << name;
      ++keys;
    } else if (tag == "S") {
      double s, x, y;
      f >> s >> x >> y;
      xyhCoord p;
      ASSERT_EQ(1, d.GetCoordinate(s, p)) << index << " " << s;
      // Stations are held to 1e-3, looser than the 1e-4 for key points.
      EXPECT_NEAR(x, p.x, 1e-3) << index << " " << s;
      EXPECT_NEAR(y, p.y, 1e-3) << index << " " << s;
      ++stations;
    } else if (tag == "E") {
      ++index;
    }
  }
  // Every case must be closed by E. The counts guard against an oracle that printed almost
  // nothing.
  EXPECT_EQ(cases.size(), index);
  EXPECT_GT(keys, 40);
  EXPECT_GT(stations, 500);
}

}  // namespace

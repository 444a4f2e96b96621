// A curve of the curve library against the same curve designed as a
// three-point road by the road geometry: the same key points.
#include <gtest/gtest.h>

#include <cmath>

#include "cartwell/RoadDesign.h"
#include "cartwell/RoadDesign_CrossPoint.h"
#include "design/CurveDesign.h"
#include "platform/testing/Paths.h"

namespace {

// JD: a cross point with the same spiral length on both sides. Only the first point's mileage is
// used, as the road's start.
Road_CrossPoint JD(const char16_t* name, double x, double y, double R = 0, double ls = 0, double mileage = 0) {
  Road_CrossPoint p;
  p.Point.Name = name;
  p.Point.Coord = {x, y, 0};
  p.Radius = R;
  p.LeftSpiralLength = ls;
  p.RightSpiralLength = ls;
  p.Mileage = mileage;
  return p;
}

TEST(CurveRoadCrossCheck, ThreePointRoadGivesTheSameKeyPoints) {
  struct Case {
    double bx, by, cx, cy, R, ls;
  } cases[] = {{3512000, 512000, 3512300, 512700, 300, 60},
               {3512000, 512000, 3510500, 513800, 500, 100},
               {3512000, 512000, 3512600, 511900, 250, 0}};
  platform::testing::TempDir dir;
  const double ax = 3511000, ay = 511800, start = 1000.0;
  for (const Case& c : cases) {
    CRoadDesign_CrossPoint road;
    road.RoadName = u"check";
    road.CrossPoints.Add(JD(u"A", ax, ay, 0, 0, start));
    road.CrossPoints.Add(JD(u"B", c.bx, c.by, c.R, c.ls));
    road.CrossPoints.Add(JD(u"C", c.cx, c.cy));
    const CString path = CString::FromUtf8((dir / "check.RP.TDFE").string());
    // The three-point road is turned into an alignment file, then loaded back as a CRoadDesign.
    ASSERT_EQ(1, road.RPtoTDFE(path)) << c.R << " " << path.str().size();
    CRoadDesign alignment;
    ASSERT_EQ(1, alignment.LoadTDFEFile(path));

    // Both leg bearings come from atan2, and their difference is folded into -180 to 180. A
    // positive turn maps to TurnDirection 1.
    const double a1 = std::atan2(c.by - ay, c.bx - ax), a2 = std::atan2(c.cy - c.by, c.cx - c.bx);
    double turn = (a2 - a1) * 180.0 / 3.14159265358979323846;
    while (turn > 180) turn -= 360;
    while (turn < -180) turn += 360;
    CurveData curve;
    curve.Reset();
    curve.Type = c.ls > 0 ? 3 : 2;
    curve.SecondPoint.Coord = {c.bx, c.by, 0};
    curve.Radius = c.R;
    curve.SpiralLength = c.ls;
    curve.TurnAngle = std::fabs(turn);
    curve.TurnDirection = turn > 0 ? 1 : 0;
    // Spiral cases place the start from reference point A (ReferenceMode 1). The circle case goes
    // from JD along the back azimuth.
    curve.ReferenceMode = c.ls > 0 ? 1 : 0;
    curve.ReferencePoint.Coord = {ax, ay, 0};
    curve.ReferenceAzimuth = a1 * 180.0 / 3.14159265358979323846;
    // The curve's station at JD (MileageAt 1) is the road start plus the length of leg AB,
    // matching the road's chainage.
    curve.Mileage = start + std::hypot(c.bx - ax, c.by - ay);
    curve.MileageAt = 1;
    CCurveDesign design;
    ASSERT_EQ(1, design.SetCurveData(curve));

    CArray<SurveyCoord, SurveyCoord>* signs = alignment.GetSignPointArray();
    ASSERT_NE(nullptr, signs);
    int matched = 0;
    for (INT_PTR i = 0; i < design.KeyPoints.GetSize(); ++i) {
      const SurveyCoord& k = design.KeyPoints[i];
      for (INT_PTR j = 0; j < signs->GetSize(); ++j) {
        const SurveyCoord& s = (*signs)[j];
        // A sign point matches when the first two characters of its name equal a key point's name.
        if (s.Name.Left(2) != k.Name) continue;
        EXPECT_NEAR(s.Coord.x, k.Coord.x, 1e-4) << CString(k.Name).str().size() << " " << c.R;
        EXPECT_NEAR(s.Coord.y, k.Coord.y, 1e-4) << c.R;
        xyhCoord at;
        double x, y, az;
        // The same station, taken from the key point's Code, must give the same point from both
        // designs.
        ASSERT_EQ(1, design.GetCoordinate(_tstof(k.Code), at));
        ASSERT_EQ(1, alignment.GetAngleAndXY(_tstof(k.Code), x, y, az, 0.0));
        EXPECT_NEAR(x, at.x, 1e-4);
        EXPECT_NEAR(y, at.y, 1e-4);
        ++matched;
      }
    }
    // The number of matching pairs must equal the number of key points.
    EXPECT_EQ(design.KeyPoints.GetSize(), matched) << c.R;
  }
}

}  // namespace

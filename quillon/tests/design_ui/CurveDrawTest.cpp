// Curve drawing on an image, and the preview dialog's fit and one-shot refit.
#include <gtest/gtest.h>

#include <QImage>

#include "Harness.h"
#include "cartwell/MapConvert.h"
#include "design/CurveDesign.h"
#include "design/CurveMap.h"
#include "design/InputCurveMapDlg.h"
#include "platform/Gdi.h"

namespace {

// A 100 m radius circle from (0,0) with (100,0) as its second point, turning in direction 1. The
// other fields keep their Reset values.
CurveData Circle(double alpha, int inputMode) {
  CurveData c;
  c.Reset();
  c.Name = u"C1";
  c.Type = 2;
  c.InputMode = inputMode;
  c.StartPoint.Coord = {0, 0, 0};
  c.SecondPoint.Coord = {100, 0, 0};
  c.Radius = 100;
  c.TurnAngle = alpha;
  c.TurnDirection = 1;
  return c;
}

// Compares whole ARGB values, so only fully opaque pixels of exactly `colour` are counted.
int Count(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) ++n;
  return n;
}

// A white 400 x 400 image that the DC draws into. The converter's client rectangle matches the
// image, and View sets the map start coordinate and scale.
struct Canvas {
  Canvas() {
    image.fill(0xffffffffu);
    dc.AttachImage(&image);
    convert.SetClientRect(CRect(0, 0, 400, 400));
  }
  void View(double x0, double y0, double scale) {
    convert.SetStartCor(xyhCoord{x0, y0, 0});
    convert.SetScale(scale);
  }
  QImage image{400, 400, QImage::Format_RGB32};
  CDC dc;
  CMapConvert convert;
};

TEST(CurveDraw, LabelsPolygonAndSpans) {
  dui::EnsureApp();
  CCurveDesign d;
  ASSERT_EQ(1, d.SetCurveData(Circle(90, 0)));
  Canvas c;
  c.View(-50, -50, 1.0);
  d.Draw(&c.dc, &c.convert, 1);
  c.image.save("screenshots/design_ui/curve_draw.png");
  // The 90 degree circle is drawn in black only; no red pixel appears.
  EXPECT_GT(Count(c.image, 0xff000000u), 300);
  EXPECT_EQ(0, Count(c.image, 0xffff0000u));

  // A 200 degree circle by two points: the tangent polygon red and dotted.
  CCurveDesign big;
  ASSERT_EQ(1, big.SetCurveData(Circle(200, 1)));
  Canvas r;
  r.View(-300, -300, 2.0);
  big.Draw(&r.dc, &r.convert, 1);
  r.image.save("screenshots/design_ui/curve_draw_200.png");
  EXPECT_GT(Count(r.image, 0xffff0000u), 20);

  // Far in (1 cm a pixel) and far out: drawn without harm.
  Canvas in;
  in.View(70, 25, 0.01);
  d.Draw(&in.dc, &in.convert, 1);
  EXPECT_GT(Count(in.image, 0xff000000u), 0);
  Canvas out;
  out.View(-5e5, -5e5, 5000.0);
  d.Draw(&out.dc, &out.convert, 0);
}

TEST(CurveMapDlg, FitsOnOpeningAndOnceMoreAfterThreeSeconds) {
  dui::EnsureApp();
  for (auto screen : {std::make_pair(480, 640), std::make_pair(240, 320)}) {
    dui::UseScreen(screen.first, screen.second);
    CInputCurveMapDlg dlg;
    dlg.SetCurve(Circle(90, 0));
    dui::RunModal(dlg, [&] {
      // One fit has happened when the dialog opens. The second is waited for up to 6000 ms, and
      // clicking 1010 afterwards adds none.
      EXPECT_EQ(1, dlg.m_nRefits);
      ASSERT_TRUE(dlg.m_pCurveMap->GetSafeHwnd());
      CRect client, map;
      dlg.GetClientRect(&client);
      dlg.m_pCurveMap->GetWindowRect(&map);
      // The map fills the client height less 60.
      EXPECT_EQ(client.Height() - 60, map.Height());
      EXPECT_TRUE(dui::PumpUntil([&] { return dlg.m_nRefits == 2; }, 6000));
      dui::Pump(100);
      std::string name = "curve_map_";
      name += std::to_string(screen.first);
      dui::SaveScreenshot(&dlg, name);
      dui::Click(&dlg, 1010);
      EXPECT_EQ(2, dlg.m_nRefits);
      dui::Click(&dlg, IDCANCEL);
    });
  }
  dui::UseScreen(480, 640);
}

TEST(CurveMap, ZoomWithoutCurveOrLayersDoesNothing) {
  dui::EnsureApp();
  CCurveMap map;
  // With no curve set, zooming leaves it uncomputed.
  map.ZoomToCurve();
  EXPECT_EQ(0, map.Curve.Computed);
}

}  // namespace

#include "design/InputVerCurveMapDlg.h"
#include "design/VerCurveElement.h"
#include "design/VertricalCurveMap.h"

namespace {

TEST(ProfilePreview, OneHundredMetreCurveSampledAtFiveStations) {
  dui::EnsureApp();
  VerCurveProfile p;
  VerCurveElement e;
  e.Mileage = 1000;
  e.Height = 50;
  e.GradeIn = 2;
  e.GradeOut = -1;
  // Grades of 2 and −1 differ by 3 percent, so a 100 m curve needs a radius of 100 / 0.03.
  e.Radius = 100.0 / 0.03;
  e.Length = 100;
  e.LengthIn = e.LengthOut = 50;
  e.Method = 1;
  p.Add(e);
  ASSERT_TRUE(SaveVerCurveProfile(u"\\one.VR", p));
  CVertricalCurveMap map;
  ASSERT_TRUE(map.LoadFile(u"\\one.VR"));
  // 20 m steps from 950 give 950, 970, 990, 1010 and 1030. East is mileage times 0.05.
  ASSERT_EQ(5, map.ProfilePoints.GetSize());
  EXPECT_DOUBLE_EQ(950 * 0.05, map.ProfilePoints[0].East);
  EXPECT_DOUBLE_EQ(1030 * 0.05, map.ProfilePoints[4].East);
  // A failed load keeps the five points from before.
  EXPECT_FALSE(map.LoadFile(u"\\missing.VR"));
  EXPECT_EQ(5, map.ProfilePoints.GetSize());

  CInputVerCurveMapDlg dlg;
  dlg.SetFilePath(u"\\one.VR");
  dui::RunModal(dlg, [&] {
    EXPECT_EQ(1, dlg.m_nRefits);
    EXPECT_TRUE(dui::PumpUntil([&] { return dlg.m_nRefits == 2; }, 6000));
    dui::Pump(100);
    dui::SaveScreenshot(&dlg, "profile_map");
    dui::Click(&dlg, 1010);
    dui::Click(&dlg, IDCANCEL);
  });
  EXPECT_EQ(2, dlg.m_nRefits);
}

TEST(ProfilePreview, ProfileTooLongForTwentyMetreStepsIsSampledInLongerOnes) {
  dui::EnsureApp();
  // 20,000 km from the first grade change to the last: in 20 m steps a
  // million points (and at 200,000 km ten million, seconds and gigabytes).
  VerCurveProfile p;
  VerCurveElement e;
  e.Height = 50;
  e.GradeIn = e.GradeOut = 1;
  p.Add(e);
  e.Mileage = 2e7;
  p.Add(e);
  ASSERT_TRUE(SaveVerCurveProfile(u"\\long.VR", p));
  CVertricalCurveMap map;
  ASSERT_TRUE(map.LoadFile(u"\\long.VR"));
  // 2e7 m in 20 m steps would be a million points. The count is held at 100000, so the steps
  // become 200 m and the last point lies within one step (200 · 0.05) of the end.
  ASSERT_EQ(100000, map.ProfilePoints.GetSize());
  EXPECT_DOUBLE_EQ(0.0, map.ProfilePoints[0].East);
  EXPECT_NEAR(2e7 * 0.05, map.ProfilePoints[map.ProfilePoints.GetSize() - 1].East, 200 * 0.05 + 1e-6);
}

}  // namespace

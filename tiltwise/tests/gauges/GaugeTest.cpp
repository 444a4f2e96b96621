// The compass dial and the two tilt bars: geometry at the dial's own
// numbers, pixels of the drawn scale, and the window behaviour.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>

#include "Harness.h"
#include "platform/ui.h"
#include "tiltwise/GraphCompass.h"
#include "tiltwise/GraphIncline.h"

namespace {

using gaugetest::EnsureApp;
using gaugetest::PumpUntil;

// A memory DC over an image of the given size.
struct Canvas {
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  // Creates a memory DC and a bitmap of the given size compatible with it, then selects the bitmap
  // so drawing through dc lands in it; the object it displaced is kept for the destructor.
  Canvas(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    old = dc.SelectObject(&bitmap);
  }
  // Selects the original object back before the members are destroyed (bitmap first, then dc), so
  // the bitmap is not destroyed while still selected.
  ~Canvas() { dc.SelectObject(old); }
  COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
  // Any pixel of the colour within the box (inclusive).
  int Count(int l, int t, int r, int b, COLORREF c) const {
    int n = 0;
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) n += At(x, y) == c;
    return n;
  }
};

// Matches strongly blue pixels only: RGB(0, 0, 255) passes, while the ring blue RGB(0, 153, 255)
// fails on its green of 153, so number text is told apart from the rings.
bool IsBlueText(COLORREF c) { return GetBValue(c) > 200 && GetRValue(c) < 80 && GetGValue(c) < 80; }

int CountBlue(const Canvas& c, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) n += IsBlueText(c.At(x, y));
  return n;
}

class GaugeTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApp(); }
};

TEST_F(GaugeTest, CompassOf205PixelsHasTheDialsGeometryAndRingColours) {
  CGraphCompass compass;
  Canvas c(205, 205);
  CRect rect(0, 0, 205, 205);
  compass.DrawBackground(&c.dc, rect);
  // The rings shrink from 100 to 96 to 88 around the centre 205 / 2 = 102, which PointAt returns
  // for radius 0.
  EXPECT_EQ(compass.GetRing(0), 100);
  EXPECT_EQ(compass.GetRing(1), 96);
  EXPECT_EQ(compass.GetRing(2), 88);
  EXPECT_EQ(compass.PointAt(0, 0), CPoint(102, 102));
  // Each ring shows in its pen colour where the vertical through the centre
  // crosses it (2-pixel pens: within a pixel of the radius).
  const struct {
    int radius;
    COLORREF color;
  } rings[] = {{100, RGB(0, 153, 255)}, {96, RGB(255, 204, 0)}, {88, RGB(0, 153, 255)}};
  for (const auto& r : rings) {
    SCOPED_TRACE(r.radius);
    // Looks in a 3-pixel-wide column through the centre, at rows 102 - r - 1 to 102 - r + 1 on top
    // (1 to 3 for r = 100) and 102 + r - 2 to 102 + r below (200 to 202).
    EXPECT_GT(c.Count(101, 102 - r.radius - 1, 103, 102 - r.radius + 1, r.color), 0);
    EXPECT_GT(c.Count(101, 102 + r.radius - 2, 103, 102 + r.radius, r.color), 0);
  }
  // Inside the inner ring the ring brush, outside the dial the meter back.
  EXPECT_EQ(c.At(102, 60), RGB(204, 255, 102));
  EXPECT_EQ(c.At(2, 2), RGB(102, 255, 255));
}

TEST_F(GaugeTest, CompassNumbersStandWhereTheirAnglesPoint) {
  CGraphCompass compass;
  Canvas c(205, 205);
  CRect rect(0, 0, 205, 205);
  compass.DrawBackground(&c.dc, rect);
  // Number boxes are centred at radius 88 - 35 = 53.
  EXPECT_GT(CountBlue(c, 140, 85, 172, 119), 0) << "90 right of the centre";
  EXPECT_GT(CountBlue(c, 85, 140, 119, 172), 0) << "180 below the centre";
  EXPECT_EQ(CountBlue(c, 90, 90, 114, 114), 0) << "nothing at the centre";
}

TEST_F(GaugeTest, NeedleCornersAndOutlineColoursFollowTheValue) {
  CGraphCompass compass;
  Canvas c(205, 205);
  CRect rect(0, 0, 205, 205);
  compass.DrawBackground(&c.dc, rect);
  // Corners run P0, P1 (tip), P2, P3 (tail): at 0 the tip is 67 pixels up, the tail 33 down and
  // the sides 7 out; 90 is the same shape turned clockwise.
  const struct {
    double v;
    POINT corners[4];
  } table[] = {
      {0, {{95, 102}, {102, 35}, {109, 102}, {102, 135}}},
      {90, {{102, 95}, {169, 102}, {102, 109}, {69, 102}}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.v);
    POINT got[4];
    compass.GetNeedle(row.v, got);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(got[i].x, row.corners[i].x) << i;
      EXPECT_EQ(got[i].y, row.corners[i].y) << i;
    }
  }
  // Value 0: the side through P2 (right) is shaded, the side through P0 lit;
  // above 90 they change over.
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF edge = RGB(233, 87, 50);
  const struct {
    double v;
    COLORREF p0Side, p2Side;
  } sides[] = {{0, edge, shadow}, {90, edge, shadow}, {180, shadow, edge}, {270, shadow, edge}};
  for (const auto& s : sides) {
    SCOPED_TRACE(s.v);
    // Each value draws on a fresh copy of the plain background, so needles of earlier rows leave
    // no pixels behind.
    Canvas frame(205, 205);
    frame.dc.BitBlt(0, 0, 205, 205, &c.dc, 0, 0, SRCCOPY);
    compass.DrawPointer(&frame.dc, s.v);
    POINT n[4];
    compass.GetNeedle(s.v, n);
    // Counts a colour in the 5x5 box around the midpoint of one edge; for value 0 and edge P0-P1
    // that is (98, 68).
    auto near = [&](POINT a, POINT b, COLORREF col) {
      const int x = (a.x + b.x) / 2, y = (a.y + b.y) / 2;
      return frame.Count(x - 2, y - 2, x + 2, y + 2, col);
    };
    EXPECT_GT(near(n[0], n[1], s.p0Side), 0);
    EXPECT_GT(near(n[2], n[1], s.p2Side), 0);
    EXPECT_EQ(near(n[0], n[1], s.p2Side), 0);
    EXPECT_EQ(frame.At(102, 102), RGB(0, 0, 0)) << "hub";
    // A quarter of the way from tip to tail lies inside the needle: for 0, (102, 35 + 100 / 4) =
    // (102, 60).
    EXPECT_EQ(frame.At(n[1].x + (n[3].x - n[1].x) / 4, n[1].y + (n[3].y - n[1].y) / 4), RGB(255, 0, 0)) << "fill";
  }
}

TEST_F(GaugeTest, BarsPlaceValuesAndFixesInTheInnerFrame) {
  CGraphIncline_Left left;
  CGraphIncline_Right right;
  Canvas cl(80, 220), cr(80, 220);
  CRect rect(0, 20, 80, 200);
  left.DrawBackground(&cl.dc, rect);
  right.DrawBackground(&cr.dc, rect);
  // With rect (0, 20, 80, 200) the inner frame keeps 20 pixels off each side and the middle frame
  // 5.
  EXPECT_EQ(left.GetInnerFrame(), CRect(20, 20, 60, 200));
  EXPECT_EQ(left.GetMiddleFrame(), CRect(5, 20, 75, 200));
  // One pixel per degree: the left bar has 0 at the bottom (200), so 45 is at 155; the right bar
  // has 180 at the top (20) and falls, so 225 is at 65; 90 and 270 both sit at 110.
  EXPECT_EQ(left.ValueY(45), 155);
  EXPECT_EQ(right.ValueY(225), 65);
  EXPECT_EQ(left.FixY(90), 110);
  EXPECT_EQ(right.FixY(270), 110);
  left.DrawPointer(&cl.dc, 45);
  EXPECT_GT(cl.Count(30, 154, 30, 156, RGB(255, 0, 0)), 0);
  right.DrawPointer(&cr.dc, 225);
  EXPECT_GT(cr.Count(30, 64, 30, 66, RGB(255, 0, 0)), 0);
  // Numbers: 30 near the bottom of the left bar, and their texts on the right.
  EXPECT_GT(CountBlue(cl, 20, 160, 60, 200), 0);
  // Marks: 10 pixels at every third step, 5 otherwise, from both edges.
  const int y3 = static_cast<int>(200 - 10.0 * 3 + 0.5);
  EXPECT_GT(cl.Count(27, y3 - 1, 28, y3 + 1, RGB(255, 0, 255)), 0);
  const int y1 = static_cast<int>(200 - 10.0 + 0.5);
  EXPECT_EQ(cl.Count(27, y1 - 1, 28, y1 + 1, RGB(255, 0, 255)), 0);
  EXPECT_GT(cl.Count(21, y1 - 1, 23, y1 + 1, RGB(255, 0, 255)), 0);
  EXPECT_GT(cl.Count(55, y1 - 1, 58, y1 + 1, RGB(255, 0, 255)), 0);
}

// The left bar accepts 0..180 and the right 180..360, ends included; a rejected value keeps the
// previous one (10 or 200, inside each range) and a rejected fix adds nothing, while the compass
// takes -45 unchecked.
TEST_F(GaugeTest, BarsIgnoreValuesAndFixesOutOfTheirRange) {
  const struct {
    bool leftBar;
    double value;
    bool taken;
    int fix;
    bool fixTaken;
  } table[] = {{true, -1, false, -1, false},     {true, 181, false, 181, false}, {true, 0, true, 0, true},
               {true, 180, true, 180, true},     {false, 179.5, false, 179, false},
               {false, 360.5, false, 361, false}, {false, 180, true, 180, true}, {false, 360, true, 360, true}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.value);
    std::unique_ptr<CGraphGauge> g;
    if (row.leftBar)
      g = std::make_unique<CGraphIncline_Left>();
    else
      g = std::make_unique<CGraphIncline_Right>();
    const double before = row.leftBar ? 10 : 200;
    g->SetValue(before);
    g->SetValue(row.value);
    EXPECT_EQ(g->GetValue(), row.taken ? row.value : before);
    g->SetFix(row.fix);
    EXPECT_EQ(g->GetFixes().size(), row.fixTaken ? 1u : 0u);
  }
  CGraphCompass compass;
  compass.SetValue(-45);
  EXPECT_EQ(compass.GetValue(), -45);
}

// A second SetFix(30) adds nothing, 400 is kept although past 360, and after ClearFix the same
// value is accepted again.
TEST_F(GaugeTest, RepeatedFixIsIgnoredUntilCleared) {
  CGraphCompass compass;
  compass.SetFix(30);
  compass.SetFix(30);
  compass.SetFix(400);
  EXPECT_EQ(compass.GetFixes(), (std::vector<int>{30, 400}));
  compass.ClearFix();
  EXPECT_TRUE(compass.GetFixes().empty());
  compass.SetFix(30);
  EXPECT_EQ(compass.GetFixes(), std::vector<int>{30});
}

// A gauge subclassed over a static of a dialog template, as a dialog does it.
class GaugeWindowTest : public GaugeTest {
 protected:
  // The template must be registered before the dialog is created from it, and the static must
  // exist before it is subclassed; the compass is then sized to 205 pixels to match the DC tests.
  void SetUp() override {
    GaugeTest::SetUp();
    gaugetest::RegisterGaugeTemplate();
    ASSERT_TRUE(dialog.Create(gaugetest::kGaugeDialog));
    ASSERT_TRUE(compass.SubclassDlgItem(gaugetest::kCompassId, &dialog));
    compass.MoveWindow(4, 4, 205, 205);
    dialog.MoveWindow(0, 0, 240, 240);
    dialog.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    compass.UnsubclassWindow();
    dialog.DestroyWindow();
  }
  // Waits for the first paint: the ring colour at the top of the dial.
  bool Painted() {
    // (80, 125) is about 32 pixels from the centre, inside the inner ring, so it shows the ring
    // brush only after a full paint.
    bool ok = PumpUntil([&] {
      QImage* s = compass.GetSurface();
      return s && s->width() >= 205 &&
             platform::QRgbToColor(s->pixel(80, 125)) == RGB(204, 255, 102);
    });
    if (!ok) {
      QImage* s = compass.GetSurface();
      ADD_FAILURE() << "surface " << (s ? s->width() : -1) << "x" << (s ? s->height() : -1) << " ring "
                    << compass.GetRing(0) << " pixel " << std::hex << (s ? s->pixel(102, 60) : 0);
    }
    return ok;
  }
  COLORREF Pixel(int x, int y) { return platform::QRgbToColor(compass.GetSurface()->pixel(x, y)); }
  CDialog dialog;
  CGraphCompass compass;
};

TEST_F(GaugeWindowTest, SubclassingAddsTheStyleBitAndPaintBuildsTheScale) {
  EXPECT_TRUE(compass.GetStyle() & 0x4000);
  ASSERT_TRUE(Painted());
  EXPECT_EQ(compass.GetRing(0), 100);
}

TEST_F(GaugeWindowTest, SetValueRedrawsTheWindowWithoutAPaint) {
  ASSERT_TRUE(Painted());
  // The tip for 0 is at (102, 35), for 90 at (169, 102).
  EXPECT_NE(Pixel(160, 102), RGB(255, 0, 0));
  compass.SetValue(90);
  EXPECT_EQ(Pixel(150, 102), RGB(255, 0, 0)) << "drawn at once, no message handled";
  EXPECT_NE(Pixel(102, 45), RGB(255, 0, 0));
  compass.SetFix(45);
  // The fix mark sits midway between rings 1 and 2, at radius (96 + 88) / 2 = 92 and angle 45.
  const CPoint mark = compass.PointAt((compass.GetRing(1) + compass.GetRing(2)) / 2.0, 45);
  EXPECT_EQ(Pixel(mark.x, mark.y), RGB(0, 255, 0));
  compass.ClearFix();
  ASSERT_TRUE(PumpUntil([&] { return Pixel(mark.x, mark.y) != RGB(0, 255, 0); }));
}

TEST_F(GaugeWindowTest, OnlyReconstructControlRebuildsTheScaleAfterAResize) {
  ASSERT_TRUE(Painted());
  compass.MoveWindow(10, 10, 105, 105);
  compass.Invalidate();
  // A predicate that is never true just pumps messages for 100 ms; its false result is ignored.
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(compass.GetRing(0), 100);
  compass.ReconstructControl();
  // Both sizes fit half the side less 2: 205 / 2 = 102 gives 100, 105 / 2 = 52 gives 50.
  ASSERT_TRUE(PumpUntil([&] { return compass.GetRing(0) == 50; }));
}

TEST_F(GaugeWindowTest, MeterBackColourRebuildsTheScale) {
  ASSERT_TRUE(Painted());
  compass.SetMeterBackColor(RGB(255, 255, 255));
  ASSERT_TRUE(PumpUntil([&] { return Pixel(2, 2) == RGB(255, 255, 255); }));
}

}  // namespace

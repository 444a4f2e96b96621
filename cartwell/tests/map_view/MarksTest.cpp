// The view's marks and drawing helpers on a memory surface.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "map_support/MapView.h"

namespace {

struct Surface {
  CDC dc;
  CBitmap bitmap;
  Surface(int w, int h, COLORREF fill = 0xFFFFFF) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    CRect r(0, 0, w, h);
    dc.FillSolidRect(&r, fill);
  }
  QImage Image() const { return bitmap.GetImage()->copy(); }
  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
};

class Marks : public ::testing::Test {
 protected:
  void SetUp() override { maptest::EnsureApp(); }
  CMapManage map;
  void View(int w, int h, double scale) {
    map.m_MapConvert.SetClientRect(CRect(0, 0, w, h));
    map.m_MapConvert.SetScale(scale);
  }
};

TEST_F(Marks, NorthArrowRightHalfBlue) {
  View(240, 320, 1.0);
  Surface s(240, 320);
  map.DrawNorthPointer(&s.dc);
  const int x0 = 240 - 18, y0 = 4;  // U = 2
  EXPECT_EQ(s.At(x0 + 3, y0 + 38), 0xFF0000u);   // inside the right triangle
  EXPECT_EQ(s.At(x0 - 3, y0 + 38), 0xFFFFFFu);   // the left one takes the white brush
  EXPECT_EQ(s.At(x0 - 12, y0 + 50), 0xFF0000u);  // its outline is blue
  EXPECT_EQ(s.At(x0 + 14, y0 + 10), 0xFFFFFFu);  // outside
  map.DrawNorthPointer(nullptr);                 // nothing, no crash
}

// The bar and its label, compared with the same bar drawn with the label
// the scale asks for.
TEST_F(Marks, ScaleBarLabels) {
  struct Case {
    double scale;
    const char16_t* label;
    const char16_t* wrong;
  } cases[] = {{0.005, u"0.50m", u"0.5m"}, {0.02, u"2.0m", u"2.00m"}, {0.4, u"40m", u"40.0m"}};
  for (const Case& c : cases) {
    View(240, 320, c.scale);
    Surface drawn(240, 320);
    map.DrawScale(&drawn.dc);
    auto expected = [&](const char16_t* label) {
      Surface e(240, 320);
      CPen pen(PS_SOLID, 1, 0);
      e.dc.SelectObject(&pen);
      const int left = 4, right = 104, top = 300, bottom = 312;
      e.dc.MoveTo(left, top);
      e.dc.LineTo(left, bottom);
      e.dc.MoveTo(right, top);
      e.dc.LineTo(right, bottom);
      e.dc.MoveTo(left, 306);
      e.dc.LineTo(right, 306);
      e.dc.SetBkMode(TRANSPARENT);
      CFont font;
      font.CreatePointFont(90, u"Arial", &e.dc);
      e.dc.SelectObject(&font);
      CRect box(left, top - 18, right, top);
      e.dc.DrawText(CString(label), &box, DT_CENTER | DT_VCENTER);
      return e.Image();
    };
    EXPECT_TRUE(drawn.Image() == expected(c.label)) << c.scale;
    EXPECT_FALSE(drawn.Image() == expected(c.wrong)) << c.scale;
    // ticks in the inverse of the background: black on white
    EXPECT_EQ(drawn.At(4, 300), 0u);
    EXPECT_EQ(drawn.At(104, 311), 0u);
    EXPECT_EQ(drawn.At(50, 306), 0u);
    EXPECT_EQ(drawn.At(50, 303), 0xFFFFFFu);
  }
}

TEST_F(Marks, CircleIsA62SegmentPolyline) {
  Surface drawn(60, 60), expected(60, 60);
  map.DrawCircle(&drawn.dc, CPoint(30, 30), 10);
  const int n = 62;
  auto point = [&](int i) {
    const double a = 2 * i * M_PI / n;
    return CPoint(30 + static_cast<int>(10 * std::cos(a)), 30 - static_cast<int>(10 * std::sin(a)));
  };
  expected.dc.MoveTo(point(0));
  for (int i = 1; i < n; ++i) expected.dc.LineTo(point(i));
  expected.dc.LineTo(point(0));
  EXPECT_TRUE(drawn.Image() == expected.Image());
  Surface none(60, 60), blank(60, 60);
  map.DrawCircle(&none.dc, CPoint(30, 30), 0);
  EXPECT_TRUE(none.Image() == blank.Image());
}

TEST_F(Marks, MarkerStateMachine) {
  View(200, 200, 0.01);  // 1 cm per pixel, start (0, 0)
  Surface s(200, 200);
  const QImage clean = s.Image();
  map.DrawPointer(&s.dc, xyhCoord{1.0, 1.0, 0}, 0);
  map.DrawPointer(&s.dc, xyhCoord{1.0, 1.0, 0}, 0);
  EXPECT_EQ(map.m_PointerCoordArray.GetSize(), 2);
  EXPECT_TRUE(s.Image() == clean) << "the first two positions are only stored";
  map.DrawPointer(&s.dc, xyhCoord{1.00005, 1.0, 0}, 0);
  EXPECT_TRUE(s.Image() == clean) << "within 1e-4 nothing changes";
  EXPECT_EQ(map.m_PointerCoordArray[1].x, 1.0);

  // 3 cm: the circle pair at the position
  map.DrawPointer(&s.dc, xyhCoord{1.03, 1.0, 0}, 0);
  ASSERT_EQ(map.m_PointerShapeArray.GetSize(), 1);
  const CPoint c = map.m_PointerShapeArray[0];
  EXPECT_EQ(c, CPoint(100, 97));
  EXPECT_FALSE(s.Image() == clean);
  int ring = 0;
  for (int y = c.y - 25; y <= c.y + 25; ++y)
    for (int x = c.x - 25; x <= c.x + 25; ++x) ring += s.At(x, y) == 0x0000FFu;
  EXPECT_GT(ring, 100);  // the two red rings
  EXPECT_EQ(s.At(c.x + 10, c.y), 0xFFFFFFu);  // between the rings

  // 1 m north: the arrow, tip 20U ahead (up the screen)
  map.DrawPointer(&s.dc, xyhCoord{2.03, 1.0, 0}, 0);
  ASSERT_EQ(map.m_PointerShapeArray.GetSize(), 4);
  const CPoint tip = map.m_PointerShapeArray[0];
  const CPoint notch = map.m_PointerShapeArray[2];
  EXPECT_EQ(notch.x, 100);
  EXPECT_EQ(tip.x, 100);
  EXPECT_EQ(notch.y - tip.y, 40);
  EXPECT_LT(map.m_PointerShapeArray[1].y, 200);
  EXPECT_GT(map.m_PointerShapeArray[1].y, notch.y);  // back corners behind the notch

  // A repaint forgets the outline; drawing it again from the stored pair
  // puts the same arrow back without erasing anything first.
  const QImage withArrow = s.Image();
  Surface again(200, 200);
  map.DrawPointer_OnPaint(&again.dc);
  EXPECT_FALSE(again.Image() == Surface(200, 200).Image());
  // Erasing: the same outline drawn again in not-xor restores every pixel.
  map.m_PointerCoordArray[0] = map.m_PointerCoordArray[1];
  map.DrawPointer(&again.dc, xyhCoord{}, 1);
  EXPECT_TRUE(again.Image() == Surface(200, 200).Image());
  EXPECT_EQ(map.m_PointerShapeArray.GetSize(), 0);
  (void)withArrow;

  map.ClearPointer();
  EXPECT_EQ(map.m_PointerShapeArray.GetSize(), 0);
  EXPECT_EQ(map.m_PointerCoordArray.GetSize(), 2);
}

TEST_F(Marks, ClippingTable) {
  map.m_MapConvert.SetClientRect(CRect(0, 0, 100, 100));
  struct Case {
    CPoint a, b;
    int result;
    CPoint outA, outB;
  } cases[] = {
      {{-50, 10}, {-10, 90}, 0, {-1000, -1000}, {-1000, -1000}},  // entirely left
      {{10, 10}, {90, 90}, 1, {10, 10}, {90, 90}},                // inside
      {{-10, 50}, {110, 50}, 1, {0, 50}, {100, 50}},              // across, edges included
      {{-10, 0}, {110, 30}, 1, {0, 2}, {100, 27}},                // truncated crossings
      {{50, -20}, {50, 120}, 1, {50, 0}, {50, 100}},              // vertical
      {{120, 130}, {150, 150}, 0, {-1000, -1000}, {-1000, -1000}},
  };
  for (const Case& c : cases) {
    CPoint a(7, 7), b(7, 7);
    EXPECT_EQ(map.JudgeLineInRect(c.a, c.b, a, b), c.result) << c.a.x << "," << c.a.y;
    EXPECT_EQ(a, c.outA) << c.a.x << "," << c.a.y;
    EXPECT_EQ(b, c.outB) << c.a.x << "," << c.a.y;
  }
  int code = -1;
  map.EnCode(-1, 101, &code, 0, 100, 0, 100);
  EXPECT_EQ(code, 9);
  EXPECT_EQ(map.GetDistance(CPoint(0, 0), CPoint(3, 4)), 5);
  EXPECT_EQ(map.GetDistance(CPoint(0, 0), CPoint(1, 1)), 1);
}

}  // namespace

// The view's marks and drawing helpers on a memory surface.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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

// The ring's points as the map draws them: 2πr chords from the east point.
std::vector<POINT> RingPoints(CPoint c, int r) {
  const int n = static_cast<int>(2 * r * M_PI);
  std::vector<POINT> ring;
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * (i % n) * M_PI / n;
    ring.push_back(POINT{c.x + static_cast<int>(r * std::cos(a)), c.y - static_cast<int>(r * std::sin(a))});
  }
  return ring;
}

// A background where every bit of every channel varies, so that a pixel
// changed by a wrong constant, or one left out or added, shows.
void Scramble(Surface& s) {
  QImage* image = s.bitmap.GetImage();
  for (int y = 0; y < image->height(); ++y)
    for (int x = 0; x < image->width(); ++x)
      image->setPixel(x, y, 0xFF000000u | ((static_cast<unsigned>(x) * 2654435761u ^ y * 40503u) & 0xFFFFFFu));
}

// Rings in an exclusive-or mode with a wide pen (the position pointer's) are
// laid on from a kept picture; every pixel must come out as stroking the
// same polyline there does: modes, pens, radii, centres inside, on and past
// the edges, a clip rectangle and a moved origin, at both screen sizes. Each
// ring drawn again takes itself away exactly.
TEST_F(Marks, WideExclusiveOrRingsMatchTheStrokedPolyline) {
  struct Pen {
    int width;
    COLORREF colour;
  };
  const int modes[] = {R2_NOTXORPEN, R2_XORPEN, R2_NOT};
  const Pen pens[] = {{2, 0x0000FF}, {3, 0x12AB34}};
  const int radii[] = {1, 2, 4, 7, 20, 33};
  enum Variant { Plain, Clipped, Shifted };
  for (const CSize screen : {CSize(480, 640), CSize(240, 320)}) {
    const int w = screen.cx, h = screen.cy;
    const CRect clip(w / 4, h / 4, w * 3 / 4, h * 3 / 4);
    const CPoint centres[] = {{w / 2, h / 2}, {0, 0},         {-5, h / 2},         {w - 1, h - 1},
                              {w + 3, 10},    {w / 2, -60},   {w / 2, h + 21},     {clip.left, clip.top},
                              {clip.right, h / 2}, {w / 3, clip.bottom - 1}};
    for (int mode : modes)
      for (const Pen& pen : pens)
        for (Variant variant : {Plain, Clipped, Shifted}) {
          SCOPED_TRACE(testing::Message() << w << "x" << h << " mode " << mode << " width " << pen.width
                                          << " variant " << variant);
          Surface stamped(w, h), stroked(w, h);
          Scramble(stamped);
          Scramble(stroked);
          const QImage background = stamped.Image();
          CPen a(PS_SOLID, pen.width, pen.colour), b(PS_SOLID, pen.width, pen.colour);
          stamped.dc.SelectObject(&a);
          stroked.dc.SelectObject(&b);
          for (Surface* s : {&stamped, &stroked}) {
            s->dc.SetROP2(mode);
            if (variant == Clipped) s->dc.IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
            if (variant == Shifted) s->dc.SetViewportOrg(-7, 5);
          }
          for (int pass = 0; pass < 2; ++pass) {
            for (const CPoint& c : centres)
              for (int r : radii) {
                map.DrawCircle(&stamped.dc, c, r);
                const std::vector<POINT> ring = RingPoints(c, r);
                stroked.dc.Polyline(ring.data(), static_cast<int>(ring.size()));
                EXPECT_EQ(stamped.dc.GetCurrentPosition(), CPoint(c.x + r, c.y));
              }
            const QImage got = stamped.Image();
            ASSERT_TRUE(got == stroked.Image()) << "pass " << pass;
            if (pass == 0) {
              ASSERT_FALSE(got == background);
            }
          }
          EXPECT_TRUE(stamped.Image() == background) << "drawn twice, every ring is gone";
        }
  }
}

// The pointer's two rings through a walk: shown at the position, taken away
// and shown at the next one, pixel for pixel as strokes would leave them,
// out to the top-left corner and past it.
TEST_F(Marks, PointerRingsFollowTheFixExactly) {
  for (const CSize screen : {CSize(480, 560), CSize(240, 280)}) {
    SCOPED_TRACE(screen.cx);
    const double scale = 0.001;  // x north, y east; start (0, 0) at the bottom left
    View(screen.cx, screen.cy, scale);
    map.m_PointerCoordArray.RemoveAll();
    map.m_PointerShapeArray.RemoveAll();
    auto scrambled = [&] {
      auto s = std::make_unique<Surface>(screen.cx, screen.cy);
      Scramble(*s);
      return s;
    };
    auto expected = [&](CPoint c) {
      auto e = scrambled();
      CPen pen(PS_SOLID, 2, 0x0000FF);
      e->dc.SelectObject(&pen);
      e->dc.SetROP2(R2_NOTXORPEN);
      for (int r : {10 * g_nDisplayUnit, 2 * g_nDisplayUnit}) {
        const std::vector<POINT> ring = RingPoints(c, r);
        e->dc.Polyline(ring.data(), static_cast<int>(ring.size()));
      }
      return e->Image();
    };
    auto s = scrambled();
    const QImage background = s->Image();
    xyhCoord p{0.05, screen.cx * scale / 2, 0};
    map.DrawPointer(&s->dc, p, 0);
    map.DrawPointer(&s->dc, p, 0);
    // Steps under 5 cm keep the rings.
    const double top = screen.cy * scale;
    int shown = 0;
    while (p.x < top + 0.02) {
      p.x += 0.03;
      p.y = std::max(p.y - 0.03, -0.015);
      map.DrawPointer(&s->dc, p, 0);
      ASSERT_EQ(map.m_PointerShapeArray.GetSize(), 1);
      CPoint c;
      map.m_MapConvert.WorldToClient(p, c);
      ASSERT_EQ(map.m_PointerShapeArray[0], c);
      ASSERT_TRUE(s->Image() == expected(c)) << c.x << "," << c.y;
      ++shown;
    }
    EXPECT_GT(shown, 5);
    EXPECT_LT(map.m_PointerShapeArray[0].y, 0);
    EXPECT_LT(map.m_PointerShapeArray[0].x, 0);
    const CPoint last = map.m_PointerShapeArray[0];

    // A repaint brings the rings back from the stored pair, with nothing
    // taken away first.
    auto repainted = scrambled();
    map.DrawPointer_OnPaint(&repainted->dc);
    ASSERT_EQ(map.m_PointerShapeArray.GetSize(), 1);
    EXPECT_EQ(map.m_PointerShapeArray[0], last);
    EXPECT_TRUE(repainted->Image() == expected(last));

    // Standing still: the outline drawn once more is gone, nothing new.
    map.m_PointerCoordArray[0] = map.m_PointerCoordArray[1];
    map.DrawPointer(&s->dc, xyhCoord{}, 1);
    EXPECT_TRUE(s->Image() == background) << "erased in place";
  }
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

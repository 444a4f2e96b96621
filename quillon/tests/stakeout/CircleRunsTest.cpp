// The stakeout circles drawn in runs of segments near the clip box: the
// pixels are those of the whole polygon of one vertex per pixel of
// circumference, and a prompt circle a hundred thousand pixels round draws
// only the segments that can reach the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Point.h"
#include "support/UiHarness.h"
#include "tests/stakeout/StakeoutTestSupport.h"

namespace {

constexpr double kCirclePi = 3.141592653589793;

struct Round {
  int cx, cy, r;
};

// The whole closed polygon: n = (int)(2 pi r) vertices at the truncated
// pixels of the circle, one line to each in turn (or one polyline).
void WholePolygon(CDC& dc, const Round& c, bool polyline) {
  const int n = static_cast<int>(2.0 * c.r * kCirclePi);
  if (n < 1) return;
  std::vector<POINT> v(static_cast<size_t>(n) + 1);
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * i * kCirclePi / n;
    v[i] = POINT{static_cast<int>(c.r * std::cos(a) + c.cx + 0.5), static_cast<int>(c.cy - c.r * std::sin(a) + 0.5)};
  }
  v[n] = v[0];
  dc.MoveTo(v[0].x, v[0].y);
  if (polyline) {
    dc.Polyline(v.data(), n + 1);
  } else {
    for (int i = 1; i <= n; ++i) dc.LineTo(v[i].x, v[i].y);
  }
}

// Ordinary circles, circles through the edges and round the whole screen,
// and larger ones crossing it.
const Round kDrawn[] = {{200, 300, 50},    {240, 320, 380},  {240, 320, 401},   {5, 630, 40},
                        {100, 2500, 2000}, {-500, 320, 700}, {240, -3000, 3500}};

TEST(StakeoutCircle, SamePixelsAsTheWholePolygon) {
  uitest::EnsureApp();
  CMapConvert view = View(0.01);
  CStakeoutTask_Point point;
  point.SetMapConvert(&view);
  CStakeoutTask_Curve curve;
  curve.SetMapConvert(&view);
  for (const int rop : {R2_COPYPEN, R2_NOTXORPEN}) {
    for (const Round& c : kDrawn) {
      for (const bool isCurve : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " r " << c.r << " rop " << rop << " curve "
                                        << isCurve);
        Canvas drawn, whole;
        CPen pen(PS_SOLID, 1, RGB(255, 0, 255));
        for (Canvas* k : {&drawn, &whole}) {
          k->dc.SelectObject(&pen);
          k->dc.SetROP2(rop);
        }
        if (isCurve)
          curve.DrawCircle(&drawn.dc, c.cx, c.cy, c.r);
        else
          point.DrawCircle(&drawn.dc, c.cx, c.cy, c.r);
        // The base leaves out a circle round the whole client area.
        if (isCurve || c.r != 401) WholePolygon(whole.dc, c, isCurve);
        EXPECT_TRUE(drawn.image == whole.image);
        // Drawn twice under exclusive-or, the circle is gone again.
        if (rop == R2_NOTXORPEN) {
          if (isCurve)
            curve.DrawCircle(&drawn.dc, c.cx, c.cy, c.r);
          else
            point.DrawCircle(&drawn.dc, c.cx, c.cy, c.r);
          Canvas blank;
          EXPECT_TRUE(drawn.image == blank.image);
        }
      }
    }
  }
}

// Every segment of the polygon with a pixel in the box lies in a run, and a
// circle far larger than the box draws about as many segments as the box
// is round.
TEST(StakeoutCircle, RunsHoldTheSegmentsInTheBoxAndLittleElse) {
  const RECT box{0, 0, 480, 640};
  // The prompt circles of 104 m at 0.01 m per pixel about a target near the
  // top edge: 10,400, 20,800 and 31,200 pixels; and one of a million.
  const Round rounds[] = {{200, 300, 50},       {240, 320, 380},     {100, 2500, 2000},      {240, 10500, 10400},
                          {240, -20700, 20800}, {31300, 320, 31200}, {-999800, 320, 1000000}};
  for (const Round& c : rounds) {
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy << " r " << c.r);
    const CStakeoutCircle circle(c.cx, c.cy, c.r);
    const int n = circle.Count();
    ASSERT_EQ(n, static_cast<int>(2.0 * c.r * kCirclePi));
    const auto runs = circle.RunsIn(box);
    std::vector<char> covered(static_cast<size_t>(n), 0);
    long long segments = 0;
    int previousEnd = -1;
    for (const auto& [first, last] : runs) {
      ASSERT_LT(first, last);
      ASSERT_LE(last, first + n);
      ASSERT_GE(first, 0);
      ASSERT_LT(first, n);
      EXPECT_GT(first, previousEnd);  // in order round the circle, apart
      previousEnd = last;
      segments += last - first;
      for (int i = first; i < last; ++i) covered[static_cast<size_t>(i % n)] = 1;
    }
    int reaching = 0;
    for (int i = 0; i < n; ++i) {
      const POINT a = circle.Vertex(i), b = circle.Vertex(i + 1);
      const bool reaches = std::max(a.x, b.x) >= box.left - 1 && std::min(a.x, b.x) <= box.right &&
                           std::max(a.y, b.y) >= box.top - 1 && std::min(a.y, b.y) <= box.bottom;
      if (reaches) {
        ++reaching;
        EXPECT_TRUE(covered[static_cast<size_t>(i)]) << "segment " << i;
      }
    }
    EXPECT_GT(reaching, 0);
    if (c.r > 2000) {
      EXPECT_LT(segments, 2 * (box.right + box.bottom));
    }
  }
  // Small circles are drawn whole, and nothing is drawn below one vertex.
  EXPECT_EQ(CStakeoutCircle(-400, -400, 10).RunsIn(box).size(), 1u);
  EXPECT_TRUE(CStakeoutCircle(100, 100, 0).RunsIn(box).empty());
}

}  // namespace

// GDI on QPainter: pixel checks of the rules the drawing code relies on.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "support/UiTest.h"

namespace {

// Every test image starts filled with this grey, so any pixel still equal to it was never drawn;
// it differs from the black, white and pen colours the tests draw with.
constexpr QRgb kGrey = 0xff808080u;

// Each test gets a new 120 by 120 RGB32 image attached to a new CDC, so pen, brush, modes, clip
// and origin start at their defaults and nothing carries over between tests.
class GdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uitest::EnsureApp();
    image = QImage(120, 120, QImage::Format_RGB32);
    image.fill(kGrey);
    ASSERT_TRUE(dc.AttachImage(&image));
  }
  // Converts the pixel to a COLORREF so checks can compare against RGB(); the byte order of that
  // conversion is itself checked in ColorrefIsBlueGreenRed.
  COLORREF At(int x, int y) const { return platform::QRgbToColor(image.pixel(x, y)); }
  bool Untouched(int x, int y) const { return image.pixel(x, y) == kGrey; }
  // QRect's right() and bottom() are inclusive, so the loops visit exactly width times height
  // pixels; QRect(10, 10, 5, 3) counts 15.
  int CountColour(QRect r, COLORREF c) const {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (At(x, y) == c) ++n;
    return n;
  }
  QImage image;
  CDC dc;
};

TEST_F(GdiTest, FreshDcHasBlackPenWhiteBrushOpaqueWhiteTextBackground) {
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
  EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  // GDI leaves the right and bottom edges of the rectangle out: Rectangle(10, 10, 20, 20) frames x
  // and y from 10 to 19 and fills the inside with the white stock brush.
  dc.Rectangle(10, 10, 20, 20);
  // Frame in black on the left and top edges and one pixel inside the right and bottom.
  EXPECT_EQ(At(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(At(19, 10), RGB(0, 0, 0));
  EXPECT_EQ(At(10, 19), RGB(0, 0, 0));
  EXPECT_EQ(At(19, 19), RGB(0, 0, 0));
  EXPECT_EQ(At(15, 15), RGB(255, 255, 255));
  // Right and bottom edges are outside.
  EXPECT_TRUE(Untouched(20, 15));
  EXPECT_TRUE(Untouched(15, 20));
  EXPECT_TRUE(Untouched(20, 20));
}

TEST_F(GdiTest, ColorrefIsBlueGreenRed) {
  dc.SetPixel(1, 1, RGB(1, 2, 3));
  EXPECT_EQ(image.pixel(1, 1), qRgb(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(1, 1), RGB(1, 2, 3));
  // The low byte of a COLORREF is red and the high byte blue, and alpha is forced opaque:
  // 0x00332211 becomes 0xff112233.
  EXPECT_EQ(platform::ColorToQRgb(0x00332211u), 0xff112233u);
}

TEST_F(GdiTest, LineToLeavesOutItsLastPixel) {
  dc.MoveTo(5, 5);
  // From 5 to 15 the pixels 5 to 14 are inked and 15 is not; the current position still moves to
  // the end point, as the check at (40, 40) shows.
  dc.LineTo(15, 5);
  for (int x = 5; x < 15; ++x) EXPECT_EQ(At(x, 5), RGB(0, 0, 0)) << x;
  EXPECT_TRUE(Untouched(15, 5));
  EXPECT_TRUE(Untouched(4, 5));
  dc.MoveTo(30, 30);
  dc.LineTo(40, 40);
  EXPECT_EQ(At(30, 30), RGB(0, 0, 0));
  EXPECT_EQ(At(39, 39), RGB(0, 0, 0));
  EXPECT_TRUE(Untouched(40, 40));
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(40, 40));
  // A polyline draws every joint once and leaves out only its end.
  POINT pts[] = {{50, 60}, {60, 60}, {60, 70}};
  // The joint (60, 60) is inked once, as the start of the second segment; only the final point
  // (60, 70) is left out.
  dc.Polyline(pts, 3);
  EXPECT_EQ(At(60, 60), RGB(0, 0, 0));
  EXPECT_EQ(At(60, 69), RGB(0, 0, 0));
  EXPECT_TRUE(Untouched(60, 70));
}

// The map saturates far-off coordinates at about +-2^30: such lines are
// drawn where they cross the surface, exactly, without walking every pixel
// of their length, and a styled pen continues its pattern as if they had.
TEST_F(GdiTest, LinesFromFarOffTheSurfaceKeepTheirPixelsAndPattern) {
  // These lines span 2^31 pixels. In the loop, (x, x + 1) lies below the diagonal and must stay
  // grey, except at x = 6, where (6, 7) is on the line y = 7, and at x = 99, where (99, 100) is on
  // y = 100; x < 119 keeps x + 1 inside the image.
  constexpr int kFar = 1 << 30;
  dc.MoveTo(-kFar, 7);
  dc.LineTo(kFar, 7);
  dc.MoveTo(-kFar, -kFar);
  dc.LineTo(kFar, kFar);
  dc.MoveTo(kFar, 100);
  dc.LineTo(-kFar, 100);
  for (int x = 0; x < 120; ++x) {
    EXPECT_EQ(At(x, 7), RGB(0, 0, 0)) << x;
    EXPECT_EQ(At(x, 100), RGB(0, 0, 0)) << x;
    EXPECT_EQ(At(x, x), RGB(0, 0, 0)) << x;
    if (x != 6 && x != 99 && x < 119) {
      EXPECT_TRUE(Untouched(x, x + 1)) << x;
    }
  }
  EXPECT_TRUE(Untouched(50, 6));
  EXPECT_TRUE(Untouched(50, 8));

  // The dash phase is counted from x = -1000: at x = 0 the offset is 1000 % 24 = 16, so pixels 0
  // and 1 are red, 2 to 7 fall in the gap, and red starts again at 8. TRANSPARENT leaves the gaps
  // as they were.
  CPen dash(PS_DASH, 1, RGB(255, 0, 0));
  dc.SelectObject(&dash);
  dc.SetBkMode(TRANSPARENT);
  dc.MoveTo(-1000, 20);
  dc.LineTo(119, 20);
  // 18 pixels on, 6 off, counted from the line's start far to the left.
  for (int x = 0; x < 119; ++x)
    EXPECT_EQ(At(x, 20) == RGB(255, 0, 0), (x + 1000) % 24 < 18) << x;
}

TEST_F(GdiTest, PolygonFillsOddEvenUnlessWinding) {
  CBrush red(RGB(255, 0, 0));
  dc.SelectObject(&red);
  dc.SelectStockObject(NULL_PEN);
  // A pentagram: its centre is covered twice.
  const double pi = 3.14159265358979323846;
  POINT star[5];
  // Each step adds 144 degrees, so joining the five points in order crosses itself and winds the
  // centre pentagon twice; the first point is the top, at (60, 10).
  for (int i = 0; i < 5; ++i) {
    double a = -pi / 2 + i * 4 * pi / 5;
    star[i] = POINT{60 + static_cast<int>(std::lround(50 * std::cos(a))),
                    60 + static_cast<int>(std::lround(50 * std::sin(a)))};
  }
  // A fresh DC fills ALTERNATE, so the doubly covered centre stays grey here; WINDING below fills
  // it.
  dc.Polygon(star, 5);
  EXPECT_TRUE(Untouched(60, 62)) << "the doubly covered centre stays empty with ALTERNATE";
  EXPECT_EQ(At(60, 20), RGB(255, 0, 0)) << "the top point is filled";
  dc.SetPolyFillMode(WINDING);
  dc.Polygon(star, 5);
  EXPECT_EQ(At(60, 62), RGB(255, 0, 0));
}

TEST_F(GdiTest, PolyPolygonAndEllipseStayInsideTheirBox) {
  CBrush blue(RGB(0, 0, 255));
  dc.SelectObject(&blue);
  dc.SelectStockObject(NULL_PEN);
  // The bounding box excludes its right and bottom edges, and its corner (10, 10) lies outside the
  // curve.
  dc.Ellipse(10, 10, 31, 31);
  EXPECT_EQ(At(20, 20), RGB(0, 0, 255));
  EXPECT_TRUE(Untouched(10, 10));
  EXPECT_TRUE(Untouched(31, 20));
  EXPECT_TRUE(Untouched(20, 31));
  // Two squares, the second inside the first: a frame (odd-even).
  POINT pts[] = {{50, 50}, {90, 50}, {90, 90}, {50, 90}, {60, 60}, {80, 60}, {80, 80}, {60, 80}};
  int counts[] = {4, 4};
  // With odd-even filling, the inner square 60 to 80 inside the outer square 50 to 90 leaves a
  // hole, so (55, 55) is filled and (70, 70) is not.
  dc.PolyPolygon(pts, counts, 2);
  EXPECT_EQ(At(55, 55), RGB(0, 0, 255));
  EXPECT_TRUE(Untouched(70, 70));
}

TEST_F(GdiTest, DashedPenFillsItsGapsWithTheBackgroundWhenOpaque) {
  CPen dash(PS_DASH, 1, RGB(255, 0, 0));
  dc.SelectObject(&dash);
  // In OPAQUE mode, the default, the dash gaps are painted in the background colour, green here.
  dc.SetBkColor(RGB(0, 255, 0));
  dc.MoveTo(0, 50);
  dc.LineTo(100, 50);
  // 18 on, 6 off.
  EXPECT_EQ(At(0, 50), RGB(255, 0, 0));
  EXPECT_EQ(At(17, 50), RGB(255, 0, 0));
  EXPECT_EQ(At(18, 50), RGB(0, 255, 0));
  EXPECT_EQ(At(23, 50), RGB(0, 255, 0));
  EXPECT_EQ(At(24, 50), RGB(255, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  dc.MoveTo(0, 60);
  dc.LineTo(100, 60);
  EXPECT_EQ(At(10, 60), RGB(255, 0, 0));
  EXPECT_TRUE(Untouched(20, 60));
  // The mode is still TRANSPARENT from above, so the dot gaps stay grey: ink at 2, a gap at 3, ink
  // again at 6.
  CPen dot(PS_DOT, 1, RGB(0, 0, 0));
  dc.SelectObject(&dot);
  dc.MoveTo(0, 70);
  dc.LineTo(12, 70);
  EXPECT_EQ(At(2, 70), RGB(0, 0, 0));
  EXPECT_TRUE(Untouched(3, 70));
  EXPECT_EQ(At(6, 70), RGB(0, 0, 0));
}

TEST_F(GdiTest, TextHasAnOpaqueWhiteBackgroundByDefault) {
  CSize ext = dc.GetTextExtent(CString(u"W测"));
  ASSERT_GT(ext.cx, 0);
  ASSERT_GT(ext.cy, 0);
  dc.TextOut(10, 10, CString(u"W测"));
  QRect box(10, 10, ext.cx, ext.cy);
  EXPECT_GT(CountColour(box, RGB(255, 255, 255)), 0) << "background painted white";
  EXPECT_GT(CountColour(box, RGB(0, 0, 0)), 0) << "ink in black";
  // No grey left inside the extent means the opaque background covers the whole text cell, while
  // the pixels just right of and below it stay untouched.
  EXPECT_EQ(CountColour(box, platform::QRgbToColor(kGrey)), 0) << "the whole cell is painted";
  EXPECT_TRUE(Untouched(10 + ext.cx, 10));
  EXPECT_TRUE(Untouched(10, 10 + ext.cy));
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(10, 60, CString(u"W测"));
  QRect box2(10, 60, ext.cx, ext.cy);
  EXPECT_EQ(CountColour(box2, RGB(255, 255, 255)), 0);
  EXPECT_GT(CountColour(box2, RGB(0, 0, 0)), 0);
}

TEST_F(GdiTest, ChineseTextRendersWithTheCjkFont) {
  CFont f;
  // The size is in tenths of a point, so 100 asks for a 10-point font.
  f.CreatePointFont(100, u"System");
  dc.SelectObject(&f);
  CSize ext = dc.GetTextExtent(CString(u"提示"));
  CSize latin = dc.GetTextExtent(CString(u"ii"));
  // Ideographs are full width: wider than two narrow Latin letters.
  EXPECT_GT(ext.cx, latin.cx);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(5, 5, CString(u"提示"));
  EXPECT_GT(CountColour(QRect(5, 5, ext.cx, ext.cy), RGB(0, 0, 0)), 10);
}

TEST_F(GdiTest, VerticalCentringNeedsSingleLine) {
  image.fill(0xffffffffu);
  CRect r(0, 0, 100, 100);
  dc.SetBkMode(TRANSPARENT);
  // Without DT_SINGLELINE, DT_VCENTER has no effect: the text starts at the top, its first ink
  // lies above ext.cy, and DrawText returns one line's height.
  int h1 = dc.DrawText(CString(u"Ab"), &r, DT_VCENTER | DT_CENTER);
  int firstInk = -1;
  for (int y = 0; y < 100 && firstInk < 0; ++y)
    for (int x = 0; x < 100; ++x)
      if (At(x, y) == RGB(0, 0, 0)) {
        firstInk = y;
        break;
      }
  CSize ext = dc.GetTextExtent(CString(u"Ab"));
  ASSERT_GE(firstInk, 0);
  EXPECT_LT(firstInk, ext.cy) << "without DT_SINGLELINE the text stays at the top";
  EXPECT_EQ(h1, ext.cy);
  image.fill(0xffffffffu);
  dc.DrawText(CString(u"Ab"), &r, DT_VCENTER | DT_CENTER | DT_SINGLELINE);
  int centred = -1;
  for (int y = 0; y < 100 && centred < 0; ++y)
    for (int x = 0; x < 100; ++x)
      if (At(x, y) == RGB(0, 0, 0)) {
        centred = y;
        break;
      }
  // With DT_SINGLELINE the text is centred vertically: for a text height of 16, the first ink is
  // at y 42 or lower.
  EXPECT_GE(centred, (100 - ext.cy) / 2);
}

TEST_F(GdiTest, CalcRectMeasuresWrappedLines) {
  CRect one(0, 0, 1000, 0);
  // DT_CALCRECT sets the rectangle to the text's size and draws nothing, which the check on (1, 1)
  // at the end confirms.
  int h = dc.DrawText(CString(u"alpha beta"), &one, DT_CALCRECT | DT_SINGLELINE);
  CSize ext = dc.GetTextExtent(CString(u"alpha beta"));
  EXPECT_EQ(h, ext.cy);
  EXPECT_EQ(one.Width(), ext.cx);
  EXPECT_EQ(one.Height(), ext.cy);
  CSize word = dc.GetTextExtent(CString(u"alpha"));
  // Two pixels wider than "alpha" leaves no room for " beta", so DT_WORDBREAK moves that word to a
  // second line and the height doubles.
  CRect narrow(0, 0, word.cx + 2, 0);
  int h2 = dc.DrawText(CString(u"alpha beta"), &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(h2, 2 * ext.cy);
  EXPECT_TRUE(Untouched(1, 1)) << "measuring draws nothing";
}

TEST_F(GdiTest, ExclusiveOrDrawnTwiceRestoresEveryPixel) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 2, y * 2, (x ^ y) & 0xff));
  const QImage before = image.copy();
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen wide(PS_SOLID, 3, RGB(0, 128, 255));
  CBrush brush(RGB(0, 200, 50));
  auto draw = [&] {
    dc.SetROP2(R2_XORPEN);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Rectangle(10, 10, 60, 50);
    dc.Ellipse(30, 30, 90, 80);
    POINT tri[] = {{5, 100}, {60, 70}, {110, 115}};
    dc.Polygon(tri, 3);
    dc.SelectObject(&wide);
    dc.MoveTo(0, 0);
    dc.LineTo(119, 60);
  };
  // Since a ^ p ^ p == a, a second identical pass restores every pixel, even where shapes overlap,
  // because XOR is associative; the frame corner (10, 10) is the old value XOR red.
  draw();
  EXPECT_NE(image, before);
  EXPECT_EQ(At(10, 10), platform::QRgbToColor(before.pixel(10, 10)) ^ RGB(255, 0, 0));
  draw();
  EXPECT_EQ(image, before);
  // With a moved origin and a clip, twice still restores.
  dc.SetViewportOrg(7, 9);
  dc.IntersectClipRect(0, 0, 70, 60);
  draw();
  EXPECT_NE(image, before);
  draw();
  EXPECT_EQ(image, before);
  // Clip and origin are reset so that the inverting R2_NOT line lands on the same pixels twice and
  // undoes itself.
  dc.SelectClipRgn(nullptr);
  dc.SetViewportOrg(0, 0);
  dc.SetROP2(R2_NOT);
  dc.SelectObject(&pen);
  dc.MoveTo(0, 5);
  dc.LineTo(50, 5);
  dc.MoveTo(0, 5);
  dc.LineTo(50, 5);
  EXPECT_EQ(image, before);
}

TEST_F(GdiTest, BitBltFromAMemoryDc) {
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 50, 50));
  CBitmap* old = mem.SelectObject(&bmp);
  ASSERT_NE(old, nullptr);
  CRect all(0, 0, 50, 50);
  mem.FillSolidRect(&all, RGB(0, 0, 255));
  mem.SetPixel(5, 5, RGB(255, 0, 0));
  BITMAP info{};
  bmp.GetBitmap(&info);
  EXPECT_EQ(info.bmWidth, 50);
  EXPECT_EQ(info.bmHeight, 50);
  // Blue at 20 to 69 with the red source pixel (5, 5) landing at (25, 25); (19, 19) and (70, 70)
  // stay grey.
  ASSERT_TRUE(dc.BitBlt(20, 20, 50, 50, &mem, 0, 0, SRCCOPY));
  EXPECT_EQ(At(20, 20), RGB(0, 0, 255));
  EXPECT_EQ(At(25, 25), RGB(255, 0, 0));
  EXPECT_EQ(At(69, 69), RGB(0, 0, 255));
  EXPECT_TRUE(Untouched(70, 70));
  EXPECT_TRUE(Untouched(19, 19));
  // Stretched to twice the size: the red pixel covers two by two.
  dc.StretchBlt(0, 0, 100, 100, &mem, 0, 0, 50, 50, SRCCOPY);
  EXPECT_EQ(At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(At(11, 11), RGB(255, 0, 0));
  EXPECT_EQ(At(12, 12), RGB(0, 0, 255));
  // Transparent copy leaves the key colour out.
  image.fill(kGrey);
  // Only the red pixel differs from the blue key, so it alone lands and the rest of the 50 by 50
  // area stays grey.
  dc.TransparentBlt(0, 0, 50, 50, &mem, 0, 0, 50, 50, RGB(0, 0, 255));
  EXPECT_EQ(At(5, 5), RGB(255, 0, 0));
  EXPECT_TRUE(Untouched(6, 6));
  // Puts the DC's previous bitmap back before bmp goes out of scope.
  mem.SelectObject(old);
}

// A copy at the same size lands exactly where the origin, the clip and both
// images' edges allow, whichever way the copy is made.
TEST(GdiBlit, SameSizeCopyKeepsOriginClipAndEdges) {
  uitest::EnsureApp();
  QImage source(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < source.height(); ++y)
    for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, qRgb(x * 5, y * 7, (x * y) & 255));
  const struct {
    const char* name;
    QPoint origin, sourceOrigin;
    // The destination is in logical units, so the viewport origin shifts it; the clip rectangles
    // are in device pixels and are checked against the image directly.
    QRect destination;  // logical
    QPoint from;
    std::vector<QRect> clip;  // device; none: no clip
  } table[] = {
      {"inside", {}, {}, QRect(3, 4, 30, 20), QPoint(5, 6), {}},
      {"whole source", {}, {}, QRect(10, 10, 40, 30), QPoint(0, 0), {}},
      {"viewport origin", QPoint(7, 5), {}, QRect(2, 3, 20, 15), QPoint(1, 2), {}},
      {"source viewport origin", {}, QPoint(4, 3), QRect(0, 0, 20, 15), QPoint(1, 2), {}},
      {"rectangular clip inside", {}, {}, QRect(3, 4, 30, 20), QPoint(0, 0), {QRect(0, 0, 60, 50)}},
      {"rectangular clip across", {}, {}, QRect(3, 4, 30, 20), QPoint(0, 0), {QRect(10, 10, 8, 40)}},
      {"two clip rectangles", {}, {}, QRect(3, 4, 30, 20), QPoint(0, 0), {QRect(0, 0, 12, 12), QRect(20, 15, 30, 5)}},
      {"past the target's edge", {}, {}, QRect(45, 40, 30, 20), QPoint(0, 0), {}},
      {"before the target's edge", {}, {}, QRect(-5, -3, 30, 20), QPoint(0, 0), {}},
      {"past the source's edge", {}, {}, QRect(3, 4, 30, 20), QPoint(25, 20), {}},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.name);
    QImage image(60, 50, QImage::Format_RGB32);
    image.fill(kGrey);
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&image));
    dc.SetViewportOrg(row.origin.x(), row.origin.y());
    QRegion region;
    for (const QRect& r : row.clip) region += r;
    CRgn rgn;
    if (!row.clip.empty()) {
      // CreateRectRgn excludes its right and bottom edges while QRect's right() and bottom() are
      // inclusive, hence the +1: QRect(10, 10, 8, 40) becomes CreateRectRgn(10, 10, 18, 50).
      rgn.CreateRectRgn(row.clip[0].left(), row.clip[0].top(), row.clip[0].right() + 1, row.clip[0].bottom() + 1);
      dc.SelectClipRgn(&rgn);
      for (size_t i = 1; i < row.clip.size(); ++i) {
        CRgn more;
        more.CreateRectRgn(row.clip[i].left(), row.clip[i].top(), row.clip[i].right() + 1, row.clip[i].bottom() + 1);
        dc.SelectClipRgn(&more, RGN_OR);
      }
    }
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&dc));
    CBitmap bmp;
    bmp.SetImage(source);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.SetViewportOrg(row.sourceOrigin.x(), row.sourceOrigin.y());
    const QRect& d = row.destination;
    dc.StretchBlt(d.left(), d.top(), d.width(), d.height(), &mem, row.from.x(), row.from.y(), d.width(), d.height(),
                  SRCCOPY);
    mem.SelectObject(old);
    for (int ty = 0; ty < image.height(); ++ty)
      for (int tx = 0; tx < image.width(); ++tx) {
        // Maps each device pixel back into the source. In the "viewport origin" row, device (10,
        // 9) is logical (3, 4), which lies in the destination, and the source pixel is (3, 4) -
        // (2, 3) + (1, 2) = (2, 3).
        const QPoint logical(tx - row.origin.x(), ty - row.origin.y());
        const QPoint at = logical - d.topLeft() + row.from + row.sourceOrigin;
        // A pixel is copied only where all three hold: it lies in the destination, its source
        // pixel lies inside the source image, and it is inside the clip, if there is one. In "past
        // the source's edge", a 30 by 20 copy from (25, 20) yields only 15 by 10 pixels.
        const bool drawn = d.contains(logical) && source.rect().contains(at) &&
                           (row.clip.empty() || region.contains(QPoint(tx, ty)));
        ASSERT_EQ(image.pixel(tx, ty), drawn ? source.pixel(at) : kGrey) << tx << "," << ty;
      }
  }
}

TEST_F(GdiTest, ClippingAndViewportOrigin) {
  // The clip right edge is exclusive: the 50 by 50 fill inks pixels 0 to 9 only.
  dc.IntersectClipRect(0, 0, 10, 10);
  CBrush black(RGB(0, 0, 0));
  CRect big(0, 0, 50, 50);
  dc.FillRect(&big, &black);
  EXPECT_EQ(At(9, 9), RGB(0, 0, 0));
  EXPECT_TRUE(Untouched(10, 10));
  dc.SelectClipRgn(nullptr);
  dc.SetViewportOrg(30, 30);
  dc.SetPixel(0, 0, RGB(1, 1, 1));
  EXPECT_EQ(At(30, 30), RGB(1, 1, 1));
  CRgn rgn;
  // This region lies outside the 120 by 120 image, so the following fill draws nothing anywhere on
  // it.
  rgn.CreateRectRgn(100, 100, 110, 110);
  dc.SetViewportOrg(0, 0);
  dc.SelectClipRgn(&rgn);
  dc.FillRect(&big, &black);
  EXPECT_TRUE(Untouched(40, 40));
}

TEST_F(GdiTest, ClippedTextWithoutRectangleClipsNothing) {
  dc.SetBkMode(TRANSPARENT);
  // ETO_CLIPPED with no rectangle draws the text in full; with a rectangle ending at x = 15 below,
  // no ink appears from x = 15 on.
  dc.ExtTextOut(10, 10, ETO_CLIPPED, nullptr, CString(u"WWW"), nullptr);
  CSize ext = dc.GetTextExtent(CString(u"WWW"));
  EXPECT_GT(CountColour(QRect(10, 10, ext.cx, ext.cy), RGB(0, 0, 0)), 0);
  CRect clip(0, 40, 15, 80);
  dc.ExtTextOut(10, 50, ETO_CLIPPED, &clip, CString(u"WWW"), nullptr);
  EXPECT_EQ(CountColour(QRect(15, 50, ext.cx, ext.cy), RGB(0, 0, 0)), 0);
}

TEST_F(GdiTest, EscapementTurnsTextCounterClockwise) {
  CFont f;
  LOGFONT lf{};
  // A negative height asks for a character height of 16, and an escapement of 900 tenths of a
  // degree turns the text 90 degrees.
  lf.lfHeight = -16;
  lf.lfEscapement = 900;
  f.CreateFontIndirect(&lf);
  dc.SelectObject(&f);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(40, 110, CString(u"WWWW"));
  // Turned a quarter left about its top-left corner, the text runs upward
  // from (40, 110); the tops of the letters face left, their cell lies to
  // the right of x = 40.
  EXPECT_GT(CountColour(QRect(40, 40, 20, 70), RGB(0, 0, 0)), 10);
  EXPECT_EQ(CountColour(QRect(0, 0, 39, 120), RGB(0, 0, 0)), 0);
  EXPECT_EQ(CountColour(QRect(0, 112, 120, 8), RGB(0, 0, 0)), 0);
}

TEST_F(GdiTest, SaveAndRestoreState) {
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  int saved = dc.SaveDC();
  dc.SelectObject(&red);
  dc.SetTextColor(RGB(1, 2, 3));
  // RestoreDC brings back the text colour and the pen selected when SaveDC took its level.
  dc.RestoreDC(saved);
  EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
  EXPECT_NE(dc.GetCurrentPen(), &red);
}

// The sky plot's figures: circles filled white with black outlines, spokes,
// labels centred in their boxes, a legend; drawn in a memory DC and copied.
TEST_F(GdiTest, SkyPlotDrawingThroughAMemoryBitmap) {
  QImage screen(240, 240, QImage::Format_RGB32);
  screen.fill(0xff000000u);
  CDC target;
  target.AttachImage(&screen);
  CDC mem;
  mem.CreateCompatibleDC(&target);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&target, 240, 240);
  CBitmap* oldBmp = mem.SelectObject(&bmp);
  CRect client(0, 0, 240, 240);
  mem.FillSolidRect(&client, RGB(255, 255, 255));
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = mem.SelectObject(&black);
  CFont font;
  font.CreateFont(13, 0, 0, 0, 500, 0, 0, 0, 0, 0, 0, 0, 0, u"system");
  CFont* oldFont = mem.SelectObject(&font);
  const int cx = 120, cy = 120, R = 100, J = 33;
  // Filled with the default white brush, the largest circle first, so each smaller circle keeps
  // its outline on top of the larger one.
  for (int r : {R, 2 * J, J}) mem.Ellipse(cx - r, cy - r, cx + r, cy + r);
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < 12; ++i) {
    double a = i * 30 * pi / 180;
    mem.MoveTo(cx, cy);
    // Twelve spokes 30 degrees apart; at a = 0 the end is (cx, cy - R), so the first spoke points
    // straight up, which the check at (cx, cy - R / 2) relies on.
    mem.LineTo(cx + static_cast<int>(R * std::sin(a) + 0.5), cy - static_cast<int>(R * std::cos(a) + 0.5));
  }
  // The box sits just above the middle circle, y from 40 to 54 and x from the centre rightwards;
  // the background is still OPAQUE here.
  CRect label(cx, cy - 2 * J - 14, cx + 20, cy - 2 * J);
  mem.DrawText(CString(u"30"), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  mem.SetBkMode(TRANSPARENT);
  CBrush gps(RGB(0, 0, 255));
  CBrush* oldBrush = mem.SelectObject(&gps);
  CRect legend(240 - 33, 3, 240 - 3, 16);
  mem.Rectangle(&legend);
  mem.DrawText(CString(u"GPS"), &legend, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  target.BitBlt(0, 0, 240, 240, &mem, 0, 0, SRCCOPY);
  // The objects are put back only after the copy, so the copy sees the finished drawing.
  mem.SelectObject(oldBrush);
  mem.SelectObject(oldFont);
  mem.SelectObject(oldPen);
  mem.SelectObject(oldBmp);
  // Horizon outline at the top of the circle, white inside the inner circle,
  // the north spoke black, the legend box blue with its black frame.
  EXPECT_EQ(platform::QRgbToColor(screen.pixel(cx, cy - R)), RGB(0, 0, 0));
  EXPECT_EQ(platform::QRgbToColor(screen.pixel(cx, cy - R / 2)), RGB(0, 0, 0)) << "north spoke";
  // (125, 137) lies within the inner circle and away from the spokes, so it is still white.
  EXPECT_EQ(platform::QRgbToColor(screen.pixel(cx + 5, cy + 17)), RGB(255, 255, 255));
  EXPECT_EQ(platform::QRgbToColor(screen.pixel(240 - 33, 3)), RGB(0, 0, 0));
  // The legend's frame corner (207, 3) is the black pen; two pixels in, the blue brush fills it.
  EXPECT_EQ(platform::QRgbToColor(screen.pixel(240 - 31, 5)), RGB(0, 0, 255));
  EXPECT_EQ(platform::QRgbToColor(screen.pixel(2, 2)), RGB(255, 255, 255));
  QDir().mkpath(QStringLiteral("screenshots"));
  screen.save(QStringLiteral("screenshots/gdi_skyplot.png"));
}

}  // namespace

namespace {

// The map engine draws on its own threads into images; DCs there share the
// stock objects with the user-interface thread.
TEST(GdiThreads, DrawingThreadsRenderTheSameAsTheUiThread) {
  uitest::EnsureApp();
  // All objects are made inside the lambda, so the threads share only the stock objects a fresh DC
  // starts with.
  auto render = [] {
    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(0xffffffffu);
    CDC dc;
    dc.AttachImage(&img);
    dc.TextOut(2, 2, CString(u"北京 Beijing 123"));
    dc.MoveTo(0, 40);
    dc.LineTo(199, 55);
    CBrush b(RGB(0, 0, 255));
    dc.SelectObject(&b);
    dc.Ellipse(150, 5, 190, 35);
    return img;
  };
  const QImage reference = render();
  std::vector<QImage> results(4);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&, i] {
      // Each thread writes only its own slot and keeps its last of 20 renderings; join() below
      // makes every slot ready before the comparison.
      for (int k = 0; k < 20; ++k) results[i] = render();
    });
  for (auto& t : threads) t.join();
  for (const QImage& r : results) EXPECT_EQ(r, reference);
}

}  // namespace

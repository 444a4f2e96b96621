// The drawing objects of stored features: extents, the hit tests through
// OGR and their drawing, probed pixel by pixel.
#include <gtest/gtest.h>

#include <ogr_geometry.h>

#include <QApplication>
#include <QImage>

#include "gis/MapPointSymbol.h"
#include "gis/MapPolygon.h"
#include "gis/MapPolyline.h"

namespace {

// QApplication keeps argc and argv for its whole life, so they are static. It is created only on
// first use.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "quillon_gislayers";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// closeRings repeats the first point to close the ring. addRing copies the ring into the polygon.
OGRPolygon Box(double minX, double maxX, double minY, double maxY) {
  OGRLinearRing ring;
  ring.addPoint(minX, minY);
  ring.addPoint(maxX, minY);
  ring.addPoint(maxX, maxY);
  ring.addPoint(minX, maxY);
  ring.closeRings();
  OGRPolygon box;
  box.addRing(&ring);
  return box;
}

// World (0,0) at the bottom-left of a 200 x 200 picture, one metre a pixel:
// client x = east, client y = 200 - north.
struct DrawingObjectsCanvas {
  // This fills the picture, attaches the device context to it and sets a one-to-one scale with the
  // origin at world (0,0).
  explicit DrawingObjectsCanvas(QRgb background = qRgb(255, 255, 255)) : image(200, 200, QImage::Format_RGB32) {
    EnsureApp();
    image.fill(background);
    dc.AttachImage(&image);
    convert.SetClientRect(CRect(0, 0, 200, 200));
    convert.SetScale(1.0);
    convert.SetStartCor(xyhCoord{0.0, 0.0, 0.0});
  }
  // At takes north, then east. For example, At(100, 20) reads pixel (20, 100).
  QRgb At(double north, double east) const {
    return image.pixel(static_cast<int>(east), static_cast<int>(200 - north));
  }
  QImage image;
  CDC dc;
  CMapConvert convert;
};

}  // namespace

TEST(MapPolyline, ExtentFollowsAddPointAndTheTwoWaysOfClearing) {
  CMapPolyline line;
  double a = 9, b = 9, c = 9, d = 9;
  // An empty line has no extent.
  EXPECT_FALSE(line.GetRange(a, b, c, d, FALSE));
  // A first vertex sets both ends of each range. AddPoint's first coordinate feeds a and b, and
  // its second feeds c and d.
  line.AddPoint(5, 7, 1);
  ASSERT_TRUE(line.GetRange(a, b, c, d, FALSE));
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(d, 7);
  line.AddPoint(-2, 10, 0);
  line.AddPoint(3, -4, 0);
  ASSERT_TRUE(line.GetRange(a, b, c, d, FALSE));
  EXPECT_EQ(a, -2);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, -4);
  EXPECT_EQ(d, 10);
  // Merging widens only.
  a = -10, b = 0, c = 0, d = 20;
  ASSERT_TRUE(line.GetRange(a, b, c, d, TRUE));
  EXPECT_EQ(a, -10);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, -4);
  EXPECT_EQ(d, 20);

  // ClearPoints empties the vertices but leaves the extent fields. RemoveAll zeroes them and
  // resets EntityID to -1.
  line.ClearPoints();
  EXPECT_FALSE(line.GetRange(a, b, c, d, FALSE));
  EXPECT_EQ(line.m_MinX, -2);  // kept until the next vertex
  EXPECT_EQ(line.m_MaxY, 10);
  line.AddPoint(100, 200, 0);
  EXPECT_EQ(line.m_MinX, 100);
  EXPECT_EQ(line.m_MaxY, 200);

  EXPECT_TRUE(line.RemoveAll());
  EXPECT_EQ(line.m_arPoint.GetSize(), 0);
  EXPECT_EQ(line.m_MinX, 0);
  EXPECT_EQ(line.m_MaxX, 0);
  EXPECT_EQ(line.m_MinY, 0);
  EXPECT_EQ(line.m_MaxY, 0);
  EXPECT_EQ(line.EntityID, -1);
}

// Boxes that touch the line's extent at an edge or corner count as in range. Any gap, even 0.001,
// does not.
TEST(MapPolyline, IsInRangeCountsTouching) {
  CMapPolyline line;
  line.AddPoint(0, 0, 0);
  line.AddPoint(10, 20, 0);
  struct Case {
    double minX, maxX, minY, maxY;
    BOOL in;
  } cases[] = {
      {1, 2, 1, 2, TRUE},       {10, 30, 20, 30, TRUE},  // corner touch
      {10.001, 30, 0, 30, FALSE}, {-5, -0.001, 0, 5, FALSE}, {0, 5, 20.5, 30, FALSE},
      {0, 5, -9, -0.5, FALSE},  {-100, 100, -100, 100, TRUE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(line.IsInRange(c.minX, c.maxX, c.minY, c.maxY), c.in) << c.minX << " " << c.maxX << " " << c.minY;
}

// A box hits only when the line crosses it along a length, including running along its edge.
// Touching at a single point does not count, and a null geometry gives FALSE.
TEST(MapPolyline, IntersectsOnlyAlongALength) {
  CMapPolyline line;  // an L: (0,0) to (10,0) to (10,10)
  line.AddPoint(0, 0, 0);
  line.AddPoint(10, 0, 0);
  line.AddPoint(10, 10, 0);
  struct Case {
    const char* what;
    double minX, maxX, minY, maxY;
    BOOL hit;
  } cases[] = {
      {"crossing the first leg", 4, 6, -1, 1, TRUE},
      {"crossing both legs", 8, 12, -2, 2, TRUE},
      {"touching the start at a corner", -3, 0, -3, 0, FALSE},
      {"touching the bend at a corner", 10, 12, -3, 0, FALSE},
      {"the second leg along its edge", 10, 12, -3, 5, TRUE},
      {"touching only the end point", 10, 13, 10, 13, FALSE},
      {"beside the line", 2, 4, 1, 3, FALSE},
      {"within the bend", 1, 9, 1, 9, FALSE},
  };
  for (const Case& c : cases) {
    OGRPolygon box = Box(c.minX, c.maxX, c.minY, c.maxY);
    EXPECT_EQ(line.IntersectsGeometry(&box), c.hit) << c.what;
  }
  EXPECT_FALSE(line.IntersectsGeometry(nullptr));
}

// The triangle hits when its outline crosses or lies in the box, or the box's centre lies inside
// it. A shared corner alone does not count.
TEST(MapPolygon, OutlineCrossingOrCentreInside) {
  CMapPolygon area;  // a triangle (0,0) (100,0) (0,100)
  area.AddPoint(0, 0, 0);
  area.AddPoint(100, 0, 0);
  area.AddPoint(0, 100, 0);
  struct Case {
    const char* what;
    double minX, maxX, minY, maxY;
    BOOL hit;
  } cases[] = {
      {"a tap well inside", 20, 21, 20, 21, TRUE},
      {"a box over the hypotenuse", 45, 55, 45, 55, TRUE},
      {"outside beyond the hypotenuse", 60, 70, 60, 70, FALSE},
      {"touching the corner only", -5, 0, -5, 0, FALSE},
      {"a box around everything, centre inside", -10, 110, -10, 110, TRUE},
      {"a box around everything, centre outside", -10, 300, -10, 300, TRUE},  // the outline lies in it
      {"a box in the corner outside the hypotenuse", 90, 95, 90, 95, FALSE},
  };
  for (const Case& c : cases) {
    OGRPolygon box = Box(c.minX, c.maxX, c.minY, c.maxY);
    EXPECT_EQ(area.IntersectsGeometry(&box), c.hit) << c.what;
  }
  // A two-vertex polygon never hits, even with a box lying over its segment.
  CMapPolygon two;
  two.AddPoint(0, 0, 0);
  two.AddPoint(100, 0, 0);
  OGRPolygon box = Box(-1, 101, -1, 1);
  EXPECT_FALSE(two.IntersectsGeometry(&box));
}

// Before SetPoint, the symbol has no extent, is in no range and reports (0,0,0).
TEST(MapPointSymbol, OnePointOrNone) {
  CMapPointSymbol symbol;
  double a = 1, b = 2, c = 3, d = 4;
  EXPECT_FALSE(symbol.GetRange(a, b, c, d, FALSE));
  EXPECT_FALSE(symbol.IsInRange(-1e9, 1e9, -1e9, 1e9));
  xyhCoord none = symbol.GetPoint();
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
  EXPECT_EQ(none.h, 0);
  // A second SetPoint replaces the first point rather than adding one.
  symbol.SetPoint(1, 2, 3);
  symbol.SetPoint(4, 5, 6);
  EXPECT_EQ(symbol.m_arPoint.GetSize(), 1);
  EXPECT_EQ(symbol.GetPoint().x, 4);
  EXPECT_TRUE(symbol.IsInRange(4, 4, 5, 5));
  EXPECT_FALSE(symbol.IsInRange(4.1, 9, 0, 9));
  a = 0, b = 1, c = 10, d = 11;
  // Merging widens only: b grows from 1 to 4 and c shrinks from 10 to 5, while a and d stay.
  ASSERT_TRUE(symbol.GetRange(a, b, c, d, TRUE));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(c, 5);
  EXPECT_EQ(d, 11);
}

TEST(DrawingObjects, LineDrawsThroughItsVerticesAndNeedsTwo) {
  DrawingObjectsCanvas canvas;
  CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
  canvas.dc.SelectObject(&pen);
  // A single vertex draws nothing.
  CMapPolyline single;
  single.AddPoint(100, 100, 0);
  single.Draw(&canvas.dc, &canvas.convert, FALSE);
  EXPECT_EQ(canvas.At(100, 100), qRgb(255, 255, 255));
  CMapPolyline line;
  // Here the first coordinate is north and the second east. The line runs along north 100 from
  // east 20 to east 180.
  line.AddPoint(100, 20, 0);
  line.AddPoint(100, 180, 0);
  line.Draw(&canvas.dc, &canvas.convert, FALSE);
  EXPECT_EQ(canvas.At(100, 60), qRgb(0, 0, 255));
  EXPECT_EQ(canvas.At(100, 150), qRgb(0, 0, 255));
  EXPECT_EQ(canvas.At(110, 60), qRgb(255, 255, 255));
}

TEST(DrawingObjects, MaskFillAndsTheTintAndOutlinesOnTop) {
  const QRgb background = qRgb(0x9c, 0x5a, 0xf0);
  DrawingObjectsCanvas canvas(background);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush brush(RGB(0x3f, 0xcc, 0x96));
  canvas.dc.SelectObject(&pen);
  canvas.dc.SelectObject(&brush);
  CMapPolygon area;
  area.AddPoint(20, 20, 0);
  area.AddPoint(20, 180, 0);
  area.AddPoint(180, 180, 0);
  area.AddPoint(180, 20, 0);
  // Filling ANDs the brush with the background. For example, 0x9c & 0x3f gives 0x1c, 0x5a & 0xcc
  // gives 0x48 and 0xf0 & 0x96 gives 0x90. The black outline is then drawn on top.
  area.Draw(&canvas.dc, &canvas.convert, TRUE, FALSE);
  EXPECT_EQ(canvas.At(100, 100), qRgb(0x9c & 0x3f, 0x5a & 0xcc, 0xf0 & 0x96));
  EXPECT_EQ(canvas.At(100, 20), qRgb(0, 0, 0));  // outline on the left edge
  EXPECT_EQ(canvas.At(100, 10), background);
  // The drawing mode is restored: a later copy-pen polygon is not ANDed.
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  canvas.dc.SelectObject(&white);
  canvas.dc.MoveTo(5, 5);
  canvas.dc.LineTo(5, 50);
  EXPECT_EQ(canvas.image.pixel(5, 20), qRgb(255, 255, 255));

  DrawingObjectsCanvas plain;
  plain.dc.SelectObject(&pen);
  plain.dc.SelectObject(&brush);
  CMapPolygon two;
  two.AddPoint(20, 20, 0);
  two.AddPoint(180, 180, 0);
  // A two-vertex polygon draws neither fill nor outline.
  two.Draw(&plain.dc, &plain.convert, FALSE, FALSE);
  two.DrawOutline(&plain.dc, &plain.convert, FALSE);
  EXPECT_EQ(plain.At(100, 100), qRgb(255, 255, 255));
  // DrawOutline leaves the inside untouched.
  area.DrawOutline(&plain.dc, &plain.convert, FALSE);
  EXPECT_EQ(plain.At(100, 100), qRgb(255, 255, 255));  // outline only
  EXPECT_EQ(plain.At(100, 180), qRgb(0, 0, 0));
}

TEST(DrawingObjects, LabelsStandAtTheTopOfTheirBoxAndOnlyForZeroOrOne) {
  CFont font;
  auto paint = [&](DrawingObjectsCanvas& canvas) {
    canvas.dc.SelectObject(&font);
    canvas.dc.SetTextColor(RGB(255, 0, 0));
    canvas.dc.SetBkMode(TRANSPARENT);
  };
  // The first row holding red pixels, -1 for none.
  auto firstRed = [](const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qRed(image.pixel(x, y)) > 200 && qGreen(image.pixel(x, y)) < 80) return y;
    return -1;
  };
  DrawingObjectsCanvas canvas;
  font.CreatePointFont(90, u"Sans");
  paint(canvas);
  CMapPointSymbol symbol;
  symbol.SetPoint(100, 50, 0);  // client (50, 100): box 55..455 x 92..112
  symbol.m_strLabel1 = u"AB";
  // Index 2 draws nothing, and index 1 draws nothing because the second label is empty.
  symbol.DrawLabel(&canvas.dc, &canvas.convert, 2);
  symbol.DrawLabel(&canvas.dc, &canvas.convert, 1);  // empty
  EXPECT_EQ(firstRed(canvas.image), -1);
  symbol.DrawLabel(&canvas.dc, &canvas.convert, 0);

  // The same text is drawn top-aligned and centred in the symbol's box. The two must differ so
  // that the comparison below can tell the two alignments apart.
  DrawingObjectsCanvas top, centred;
  paint(top);
  paint(centred);
  CRect box(55, 92, 455, 112);
  top.dc.DrawText(CString(u"AB"), &box, DT_TOP | DT_SINGLELINE);
  centred.dc.DrawText(CString(u"AB"), &box, DT_VCENTER | DT_SINGLELINE);
  ASSERT_NE(firstRed(top.image), firstRed(centred.image));
  EXPECT_EQ(firstRed(canvas.image), firstRed(top.image));
  EXPECT_EQ(canvas.image, top.image);

  // The line's label is centred on its first segment's middle, top-aligned.
  DrawingObjectsCanvas lineCanvas, lineTop;
  paint(lineCanvas);
  paint(lineTop);
  CMapPolyline line;
  line.AddPoint(100, 20, 0);
  line.AddPoint(100, 80, 0);
  line.AddPoint(0, 80, 0);
  line.m_strLabel2 = u"AB";
  line.DrawLabel(&lineCanvas.dc, &lineCanvas.convert, 1);
  // The first segment runs from client (20,100) to (80,100), so its middle is (50,100). The box is
  // ±200 around it and spans 90 to 110.
  CRect lineBox(50 - 200, 90, 50 + 200, 110);
  lineTop.dc.DrawText(CString(u"AB"), &lineBox, DT_TOP | DT_CENTER | DT_SINGLELINE);
  EXPECT_NE(firstRed(lineCanvas.image), -1);
  EXPECT_EQ(lineCanvas.image, lineTop.image);
}

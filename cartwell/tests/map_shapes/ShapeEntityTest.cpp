// The drawable parts of shapefile features: ring thinning, see-through
// fills, point symbols at the screen's edges, label offset, label placement
// inside a window and the point-in-ring test against GEOS (shapely).
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <random>
#include <sstream>

#include "cartwell/Map_ShapeEntity.h"
#include "map_support/MapTestSupport.h"
#include "map_support/MapView.h"
#include "platform/Gdi.h"

namespace {

// A 200 x 200 view at 1 m a pixel whose lower-left corner is (3000000,
// 500000): screen (px, py) is file north 3000200 - py, east 500000 + px.
class ShapeEntities : public ::testing::Test {
 protected:
  void SetUp() override {
    maptest::EnsureApp();
    view.SetClientRect(CRect(0, 0, 200, 200));
    view.SetStartCor(xyhCoord{3000000, 500000, 0});
    view.SetScale(1.0);
    convert.SetShapeRange(RangeData{3000000, 3001000, 500000, 501000});  // grid, not degrees
    convert.SetConvert(&view);
    ASSERT_EQ(convert.ResetConvert(), 1);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 200, 200);
    dc.SelectObject(&bitmap);
    Fill(0xFFFFFF);
  }
  void Fill(COLORREF c) {
    CRect all(0, 0, 200, 200);
    dc.FillSolidRect(&all, c);
  }
  static float North(int py) { return static_cast<float>(3000200 - py); }
  static float East(int px) { return static_cast<float>(500000 + px); }
  // Screenshots beside the map view's, in the build folder.
  void Save(const char* name) {
    QDir().mkpath(QStringLiteral("screenshots"));
    if (QImage* image = dc.GetImage()) image->save(QStringLiteral("screenshots/shape_%1.png").arg(name));
  }
  CMapConvert view;
  CMap_ShapeConvert convert;
  CDC dc;
  CBitmap bitmap;
};

// A ring from far off to the left (screen x -5000) to the edge x = 100,
// padded with vertices along that edge to the given count.
std::unique_ptr<CMap_ShapePlane> FarLeftWedge(int count) {
  auto plane = std::make_unique<CMap_ShapePlane>(count, 1);
  plane->SetPoint(0, 3000100, 495000);  // screen (-5000, 100)
  const int edge = count - 2;           // vertices from (100, 0) to (100, 200)
  for (int i = 0; i < edge; ++i) plane->SetPoint(1 + i, static_cast<float>(3000200 - 200.0 * i / (edge - 1)), 500100);
  plane->SetPoint(count - 1, 3000100, 495000);
  return plane;
}

TEST_F(ShapeEntities, ThinningFromAThousandVertices) {
  CPen none(PS_NULL, 0, 0);
  CBrush black(RGB(0, 0, 0));
  dc.SelectObject(&none);
  dc.SelectObject(&black);
  // Unthinned, the far vertex keeps the edges nearly level: (2, 20) is
  // inside. Thinned, it is clamped to x = -100 and (2, 20) falls outside.
  FarLeftWedge(999)->Draw(&dc, &convert, 0);
  EXPECT_EQ(dc.GetPixel(2, 20), RGB(0, 0, 0));
  Save("999");
  Fill(0xFFFFFF);
  FarLeftWedge(1000)->Draw(&dc, &convert, 0);
  Save("1000");
  EXPECT_EQ(dc.GetPixel(2, 20), RGB(255, 255, 255));
  EXPECT_EQ(dc.GetPixel(2, 100), RGB(0, 0, 0));
  // wholly far to the left: clamped onto one line outside the view
  Fill(0xFFFFFF);
  CMap_ShapePlane far(1000, 2);
  for (int i = 0; i < 1000; ++i) far.SetPoint(i, static_cast<float>(3000000 + (i * 37) % 200), 490000.0f + i % 7);
  far.Draw(&dc, &convert, 1);
  for (int x = 0; x < 200; x += 7)
    for (int y = 0; y < 200; y += 7) ASSERT_EQ(dc.GetPixel(x, y), RGB(255, 255, 255)) << x << "," << y;
}

TEST_F(ShapeEntities, SeeThroughFills) {
  CPen outline(PS_SOLID, 1, RGB(0, 0, 255));
  CBrush callers(RGB(0, 255, 0));
  dc.SelectObject(&outline);
  CBrush* previous = dc.SelectObject(&callers);
  auto square = [](long fid) {
    auto p = std::make_unique<CMap_ShapePlane>(5, fid);
    const float pts[5][2] = {{150, 50}, {150, 150}, {50, 150}, {50, 50}, {150, 50}};  // screen x, y
    for (int i = 0; i < 5; ++i) p->SetPoint(i, North(static_cast<int>(pts[i][1])), East(static_cast<int>(pts[i][0])));
    return p;
  };
  struct Case {
    COLORREF fill;
    COLORREF expected;  // over the background RGB(10, 200, 30)
  } cases[] = {{RGB(0, 0, 0), RGB(0, 0, 0)}, {RGB(255, 255, 255), RGB(10, 200, 30)}, {0xFFFFFFFFu, RGB(0, 200, 0)}};
  for (const Case& c : cases) {
    Fill(RGB(10, 200, 30));
    auto plane = square(1);
    plane->SetFillColor(c.fill);
    plane->Draw(&dc, &convert, 1);
    EXPECT_EQ(dc.GetPixel(100, 100), c.expected) << std::hex << c.fill;
    EXPECT_EQ(dc.GetPixel(50, 100), RGB(0, 0, 255)) << "outline drawn plainly";
  }
  Save("see_through");
  // an own colour leaves the caller's brush selected afterwards
  EXPECT_EQ(dc.SelectObject(previous), &callers);
}

TEST_F(ShapeEntities, PointSymbolsAndLabels) {
  CPen none(PS_NULL, 0, 0);
  CBrush red(RGB(255, 0, 0));
  dc.SelectObject(&none);
  dc.SelectObject(&red);
  struct Case {
    int px, py;
    bool drawn;
  } cases[] = {{0, 50, true}, {50, 0, true}, {200, 50, false}, {50, 200, false}, {199, 199, true}};
  for (const Case& c : cases) {
    Fill(0xFFFFFF);
    CMap_ShapePoint p(3);
    p.SetPoint(North(c.py), East(c.px));
    p.Draw(&dc, &convert, 3);
    const int x = std::min(c.px, 199), y = std::min(c.py, 199);
    EXPECT_EQ(dc.GetPixel(x, y) == RGB(255, 0, 0), c.drawn) << c.px << "," << c.py;
  }
  Fill(0xFFFFFF);
  CMap_ShapeText label;
  label.SetPos(North(100), East(100));
  label.SetFieldText(u"WWW");
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_CENTER);
  label.Draw(&dc, &convert);
  Save("label");
  int top = 200, left = 200, right = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if (dc.GetPixel(x, y) != RGB(255, 255, 255)) {
        top = std::min(top, y);
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GE(top, 95) << "text hangs from 5 pixels above the point";
  EXPECT_LT(top, 105);
  EXPECT_NEAR((left + right) / 2.0, 100, 2) << "centred on the point";
  EXPECT_TRUE(label.IsPosInRect(RangeData{North(100), North(0), East(0), East(100)})) << "bounds count";
}

// A 10 x 10 square with a vertex every unit: the label moves halfway
// towards the side or corner of the window that the polygon covers.
TEST_F(ShapeEntities, LabelPlacementCodes) {
  CMap_ShapePlane plane(41, 1);
  int k = 0;
  for (int i = 0; i < 10; ++i) plane.SetPoint(k++, static_cast<float>(i), 0);
  for (int i = 0; i < 10; ++i) plane.SetPoint(k++, 10, static_cast<float>(i));
  for (int i = 10; i > 0; --i) plane.SetPoint(k++, static_cast<float>(i), 10);
  for (int i = 10; i > 0; --i) plane.SetPoint(k++, 0, static_cast<float>(i));
  plane.SetPoint(k, 0, 0);
  struct Case {
    RangeData window;
    int refine, result;
    float x, y;
  } cases[] = {
      {{8, 12, 8, 12}, 1, 1, 8.5f, 8.5f},   // code 1
      {{8, 12, 2, 6}, 1, 1, 9, 4},          // code 3
      {{-2, 2, 2, 6}, 1, 1, 1, 4},          // code 12
      {{2, 6, -2, 2}, 1, 1, 4, 1},          // code 6
      {{2, 6, 8, 12}, 1, 1, 4, 9},          // code 9
      {{-1, 11, -1, 11}, 1, 1, 5, 5},       // code 0
      {{8, 12, 8, 12}, 0, 1, 9, 9},         // no refinement
      {{3, 7, 3, 7}, 1, 0, -1, -1},         // inside, no vertex
      {{20, 30, 20, 30}, 1, 0, -1, -1},     // far away
  };
  for (const Case& c : cases) {
    float x = 0, y = 0;
    EXPECT_EQ(plane.GetTextPos(x, y, c.window, c.refine), c.result) << c.window.MinX << "," << c.window.MinY;
    EXPECT_FLOAT_EQ(x, c.x) << c.window.MinX << "," << c.window.MinY;
    EXPECT_FLOAT_EQ(y, c.y) << c.window.MinX << "," << c.window.MinY;
  }
  CMap_ShapePlane two(2, 1);
  two.SetPoint(0, 1, 1);
  two.SetPoint(1, 2, 2);
  float x = 0, y = 0;
  EXPECT_EQ(two.GetTextPos(x, y, RangeData{0, 5, 0, 5}, 1), 0);
  EXPECT_EQ(x, -1);
  CMap_ShapeLine line(1, 1);
  line.SetPoint(0, 4, 5);
  line.GetTextPos(x, y);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
}

TEST_F(ShapeEntities, PointInPlaneAgainstGeos) {
  // a concave ring (a "C") and random points, judged by shapely's contains
  const float ring[][2] = {{0, 0}, {0, 10}, {3, 10}, {3, 3}, {7, 3}, {7, 10}, {10, 10}, {10, 0}, {0, 0}};
  CMap_ShapePlane plane(9, 1);
  std::string wkt = "POLYGON ((";
  for (int i = 0; i < 9; ++i) {
    plane.SetPoint(i, ring[i][0], ring[i][1]);
    wkt += (i ? "," : "") + std::to_string(ring[i][0]) + " " + std::to_string(ring[i][1]);
  }
  wkt += "))";
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-1, 11);
  std::string points, ours;
  for (int i = 0; i < 400; ++i) {
    const double x = u(rng), y = u(rng);
    char text[64];
    std::snprintf(text, sizeof text, "%.6f %.6f\n", x, y);
    points += text;
    std::snprintf(text, sizeof text, "%.6f %.6f", x, y);
    double px, py;
    std::sscanf(text, "%lf %lf", &px, &py);
    ours += std::to_string(plane.PointInPlane(px, py));
  }
  platform::testing::TempDir dir;
  maptest::WriteFile(dir / "p.txt", points);
  int status = -1;
  const std::string geos = platform::testing::RunCommand(
      "/usr/bin/python3 -c \"import sys; from shapely import wkt; from shapely.geometry import Point; "
      "g = wkt.loads('" + wkt + "'); "
      "print(''.join(str(int(g.contains(Point(*map(float, l.split()))))) for l in open(sys.argv[1])))\" '" +
          (dir / "p.txt").string() + "'",
      &status);
  ASSERT_EQ(status, 0) << "shapely (python3-shapely) is needed";
  EXPECT_EQ(ours + "\n", geos);
}

}  // namespace

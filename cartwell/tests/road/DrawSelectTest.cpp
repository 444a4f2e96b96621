// Hit test and drawing of an alignment on a map view.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>

#include "RoadTestUtil.h"
#include "cartwell/MapConvert.h"
#include "cartwell/RoadDesign.h"
#include "platform/Gdi.h"

namespace {
using platform::testing::TempDir;

struct Road {
  TempDir dir;
  CRoadDesign road;
  explicit Road(const std::string& body) {
    const std::string path = (dir / "R.TDFE").string();
    roadtest::WriteBytes(path, "CURVE FILE(RP) Ver1.0\r\nMETRES\r\nDEGREES\r\nSTART CHAINAGE,1000\r\n" + body);
    EXPECT_EQ(road.LoadTDFEFile(CString::FromUtf8(path)), 1);
  }
};

CMapConvert View(double startX, double startY, double scale, int width, int height) {
  CMapConvert c;
  xyhCoord start;
  start.x = startX;
  start.y = startY;
  c.SetStartCor(start);
  c.SetScale(scale);
  c.SetClientRect(CRect(0, 0, width, height));
  return c;
}

TEST(MapConvert, RoundTripAndGuards) {
  CMapConvert c = View(1000, 2000, 0.5, 200, 100);
  long px, py;
  c.WorldToClient(1010.0, 2020.0, px, py);
  EXPECT_EQ(px, 40);
  EXPECT_EQ(py, 80);
  double x, y;
  c.ClientToWorld(px, py, x, y);
  EXPECT_DOUBLE_EQ(x, 1010.0);
  EXPECT_DOUBLE_EQ(y, 2020.0);
  EXPECT_EQ(c.PtInClientRect(CPoint(199, 99)), 1);
  EXPECT_EQ(c.PtInClientRect(CPoint(200, 0)), 0);
  c.SetScale(1e-9);  // out of range: ignored
  EXPECT_EQ(c.GetScale(), 0.5);
}

// An east-running tangent through y = 2000..2100 at x = 1000, seen at one
// metre per pixel with the tangent on row 50.
TEST(Select, RectangleCases) {
  Road r("PT,2000,1000,\r\nR.,100,90,\r\n");
  CMapConvert view = View(950, 1950, 1.0, 200, 100);
  EXPECT_EQ(r.road.Select(&view, CPoint(60, 40), CPoint(80, 60)), 1);  // across the line
  EXPECT_EQ(r.road.Select(&view, CPoint(60, 10), CPoint(80, 30)), 0);  // beside it
  EXPECT_EQ(r.road.Select(&view, CPoint(70, 50), CPoint(70, 50)), 1);  // a tap: a 4 x 4 square
  EXPECT_EQ(r.road.Select(&view, CPoint(70, 53), CPoint(70, 53)), 0);  // a tap 3 px away
  EXPECT_EQ(r.road.Select(nullptr, CPoint(70, 50), CPoint(70, 50)), 0);
  // A diagonal tangent that only touches the rectangle's corner is no hit.
  Road d("PT,2000,1020,\r\nR.,100,135,\r\n");
  CMapConvert dv = View(1000, 2000, 1.0, 200, 200);
  // The line runs south-east through the world point (1010, 2010), screen
  // (10, 190), the lower-left corner of the first rectangle.
  EXPECT_EQ(d.road.Select(&dv, CPoint(10, 170), CPoint(30, 190)), 0);  // touches its lower-left corner
  EXPECT_EQ(d.road.Select(&dv, CPoint(5, 180), CPoint(15, 200)), 1);
}

// At high zoom a curve passes through the view between two samples that
// both lie outside it; it is still drawn and can still be selected.
TEST(DrawSelect, CurveThroughTheViewAtHighZoom) {
  Road r("PT,0,0,\r\nR.,50,0,\r\nCC,200,500,\r\nR.,50,0,\r\n");
  double x, y, a;
  ASSERT_EQ(r.road.GetAngleAndXY(1135.0, x, y, a, 0.0), 1);  // between the samples at 1130 and 1140
  const int w = 200, h = 200;
  CMapConvert view = View(x - 1.0, y - 1.0, 0.01, w, h);  // 2 m x 2 m around the point
  EXPECT_EQ(r.road.Select(&view, CPoint(95, 95), CPoint(105, 105)), 1);

  int argc = 1;
  char arg0[] = "test";
  char* argv[] = {arg0, nullptr};
  QGuiApplication app(argc, argv);
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&image));
    r.road.SetRoadColor(RGB(255, 0, 0));
    r.road.Draw(&dc, &view, 1);
  }
  int red = 0;
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) red += image.pixel(col, row) == qRgb(255, 0, 0);
  EXPECT_GT(red, 150);  // a line across the whole view
  // Through the centre, where the curve is, within the 10 m chord's 2.5 cm sagitta.
  int near = 0;
  for (int row = 95; row <= 105; ++row)
    for (int col = 95; col <= 105; ++col) near += image.pixel(col, row) == qRgb(255, 0, 0);
  EXPECT_GT(near, 5);
}

// A converter zoomed far beyond its own limits still samples a curve with a
// bounded number of points.
TEST(Select, ExtremeZoomStaysBounded) {
  Road r("PT,0,0,\r\nR.,10,0,\r\nCC,100000,-1000000,\r\nR.,10,0,\r\n");
  CMapConvert view = View(0, 0, 1.0, 100, 100);
  view.m_GraphPar.Scale = 1e-7;
  EXPECT_EQ(r.road.Select(&view, CPoint(0, 0), CPoint(100, 100)), 1);  // the first tangent passes the corner region
}

TEST(Draw, KeyPointsWithLabels) {
  Road r("PT,0,0,\r\nR.,100,90,\r\n");
  int argc = 1;
  char arg0[] = "test";
  char* argv[] = {arg0, nullptr};
  QGuiApplication app(argc, argv);
  CMapConvert view = View(-50, -20, 1.0, 200, 100);
  for (int mode : {0, 2}) {
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      CDC dc;
      ASSERT_TRUE(dc.AttachImage(&image));
      r.road.Draw(&dc, &view, mode);
    }
    // The start key point at (20, 50): a small circle; its label starts 16 px right.
    EXPECT_NE(image.pixel(20, 48), qRgb(255, 255, 255));
    int ink = 0;
    for (int row = 34; row < 50; ++row)
      for (int col = 36; col < 100; ++col) ink += image.pixel(col, row) != qRgb(255, 255, 255);
    if (mode == 0) {
      EXPECT_EQ(ink, 0);
    } else {
      EXPECT_GT(ink, 10) << "the station text 1000.0000";
    }
  }
  CDC* none = nullptr;
  r.road.Draw(none, &view, 1);  // nothing to draw on: nothing happens
}
}  // namespace

// Colour groups drawn on a test view: colours, the point pixel, the text
// dash, clipped anchors and ellipse boxes; screenshots at both screen sizes.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <vector>

#include "DxfFixtures.h"
#include "cartwell/MapConvert.h"
#include "cartwell/Map_DXF.h"
#include "platform/Gdi.h"
#include "platform/testing/Paths.h"

namespace {

using namespace dxftest;

// Creates the one QGuiApplication that the image and painting code need, on the first call only.
// Every View constructor calls it, so tests can build views in any order.
void EnsureApp() {
  if (!QCoreApplication::instance()) {
    // The offscreen platform is set only when the variable is unset, so a platform chosen by the
    // environment is kept. This has to happen before the application object is built.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // These are static because the application object keeps using argc and argv for as long as it
    // lives, which here is to the end of the process.
    static int argc = 1;
    static char name[] = "cartwell_dxf";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
  }
}

// A view of w x h pixels, 1 metre per pixel, world (0, 0) at the bottom left.
struct View {
  CMapConvert convert;
  QImage image;
  CDC dc;
  // The converter and the image get the same size, so client pixel (x, y) of the converter is
  // pixel (x, y) of the image. For example, View(200, 200) maps the world square 0..200 by 0..200
  // onto it at scale 1.
  View(int w, int h, COLORREF background = RGB(255, 255, 255)) : image(w, h, QImage::Format_RGB32) {
    EnsureApp();
    convert.SetScale(1.0);
    convert.SetClientRect(CRect(0, 0, w, h));
    // The background goes to the converter and is painted into the image alike, so pixels that no
    // entity touches read back as this colour in At.
    convert.m_GraphPar.BackGroundColor = background;
    image.fill(platform::ColorToQRgb(background));
    // dc is declared after image, so it is destroyed before the image it paints into.
    dc.AttachImage(&image);
  }
  COLORREF At(int x, int y) const { return platform::QRgbToColor(image.pixel(x, y)); }
  // Uses the view's own converter, the same one the layers are given, so an expected pixel sits
  // where Draw put it. The long results are narrowed to int for CPoint.
  CPoint Screen(CVector p) {
    long x = 0, y = 0;
    convert.WorldToClient(p.x, p.y, x, y);
    return CPoint(static_cast<int>(x), static_cast<int>(y));
  }
};

// ACI 1, 8, 21 and 250 map to their own colours, and 7 and 256 both give white here. The negative
// index -3 and index 300 report not drawn.
TEST(DxfDrawTest, ColourIndicesAsScreenColours) {
  const struct {
    int index;
    bool drawn;
    COLORREF color;
  } table[] = {{1, true, RGB(255, 0, 0)},     {8, true, RGB(127, 127, 127)}, {21, true, RGB(255, 159, 127)},
               {250, true, RGB(84, 84, 84)},  {7, true, RGB(255, 255, 255)}, {256, true, RGB(255, 255, 255)},
               {-3, false, 0},                {300, false, 0}};
  for (const auto& row : table) {
    // The colour is compared only for rows that are drawn; for the others only the return value
    // counts.
    COLORREF c = 1;
    EXPECT_EQ(CMap_DXFLayer::ColorOf(row.index, &c), row.drawn) << row.index;
    if (row.drawn) {
      EXPECT_EQ(c, row.color) << row.index;
    }
  }
}

// Lines and planes are left out only when no pixel of them can reach the
// view: with all corners far outside, one that crosses or covers the view
// still shows.
TEST(DxfDrawTest, OutlinesFarOffTheViewShowOnlyWhereTheyCrossIt) {
  // minRed and maxRed bound the count of pure red pixels (layer 1 is red). The diagonal line
  // across the 100 x 100 view touches about 100 pixels, and 90..300 leaves room for how the device
  // rasterises it. The plane around the view covers every one of its 10000 pixels, and the other
  // rows must leave none.
  const struct {
    const char* name;
    bool plane;
    std::vector<CVector> points;  // north, east
    int minRed, maxRed;
  } rows[] = {
      {"line across", false, {CVector(-1000, -1000), CVector(1100, 1100)}, 90, 300},
      {"plane around", true, {CVector(-1000, -1000), CVector(-1000, 1100), CVector(1100, 1100), CVector(1100, -1000)},
       100 * 100, 100 * 100},
      {"line far east", false, {CVector(0, 500), CVector(100, 600)}, 0, 0},
      {"plane far south", true, {CVector(-500, 0), CVector(-500, 100), CVector(-400, 50)}, 0, 0},
      {"line along the edge outside", false, {CVector(0, -2), CVector(100, -2)}, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    View v(100, 100);
    CMap_DXFLayer group(1);
    group.SetConvert(&v.convert);
    // A plane is made as its own type but held through a line pointer, so one loop sets the points
    // of both kinds.
    CMap_DXFLineData* data =
        row.plane ? new CMap_DXFPlaneData(static_cast<int>(row.points.size())) : new CMap_DXFLineData(static_cast<int>(row.points.size()));
    for (size_t i = 0; i < row.points.size(); ++i) data->SetPoint(static_cast<int>(i), row.points[i]);
    // The cast picks the plane overload of AddData, so the polygon is stored as a plane rather
    // than as an outline.
    if (row.plane)
      group.AddData(static_cast<CMap_DXFPlaneData*>(data));
    else
      group.AddData(data);
    group.Draw(&v.dc, RGB(255, 255, 255));
    // Only exact RGB(255, 0, 0) counts; pixels of any other shade are not counted.
    int red = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) red += v.At(x, y) == RGB(255, 0, 0);
    EXPECT_GE(red, row.minRed);
    EXPECT_LE(red, row.maxRed);
  }
}

// Seven layers share one view. Each draws one point, and the pixel left of its screen position
// must hold the colour while the position itself stays white.
TEST(DxfDrawTest, PointsAreOnePixelLeftAndWhiteTurnsBlackOnWhite) {
  View v(100, 100);
  int east = 0;
  for (int index : {1, 8, 21, 250, 7, 256, -3}) {
    CMap_DXFLayer group(index);
    group.SetConvert(&v.convert);
    auto* p = new CMap_DXFPointData;
    // Each point sits 10 metres further east (10, 20, ... 70), so at 1 metre per pixel no two
    // points share a pixel.
    east += 10;
    p->SetPoint(CVector(50, east));
    const CPoint s = v.Screen(p->GetPoint());
    group.AddData(p);
    group.Draw(&v.dc, RGB(255, 255, 255));
    COLORREF expected = 0;
    if (!CMap_DXFLayer::ColorOf(index, &expected)) {
      EXPECT_EQ(v.At(s.x - 1, s.y), RGB(255, 255, 255)) << "switched-off layer not drawn";
      continue;
    }
    // Layers 7 and 256 come out white, which would vanish on the white background, so the drawn
    // point is expected black (0).
    if (expected == RGB(255, 255, 255)) expected = 0;
    EXPECT_EQ(v.At(s.x - 1, s.y), expected) << index;
    EXPECT_EQ(v.At(s.x, s.y), RGB(255, 255, 255)) << index;
  }
}

// Layer 1 draws red. Text 3 metres high shows as a two-pixel dash: at the anchor and at the pixel
// left of it.
TEST(DxfDrawTest, SmallTextIsADashAndAnAnchorOutsideDrawsNothing) {
  View v(100, 100);
  CMap_DXFLayer group(1);
  group.SetConvert(&v.convert);
  auto* small = new CMap_DXFTextData(3.0, 0, 0, 0);
  small->SetPos(CVector(50, 20));
  small->SetText(u"Hidden");
  group.AddData(small);
  // Text 20 metres high would reach into the view from an anchor just outside it. The count over
  // columns 0..14 below shows that none of it was drawn.
  auto* outside = new CMap_DXFTextData(20.0, 0, 0, 0);
  outside->SetPos(CVector(50, -2));  // one pixel left of the view
  outside->SetText(u"WWWW");
  group.AddData(outside);
  group.Draw(&v.dc, RGB(255, 255, 255));
  const CPoint s = v.Screen(CVector(50, 20));
  EXPECT_EQ(v.At(s.x - 1, s.y), RGB(255, 0, 0));
  EXPECT_EQ(v.At(s.x, s.y), RGB(255, 0, 0));
  // The dash is exactly two pixels wide, so the pixel right of the anchor stays white.
  EXPECT_EQ(v.At(s.x + 1, s.y), RGB(255, 255, 255));
  int red = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 15; ++x) red += v.At(x, y) == RGB(255, 0, 0);
  EXPECT_EQ(red, 0) << "no glyph of the outside text";
}

// Layer 5 is expected to draw in RGB(0, 0, 255); both halves of the test look for that colour.
TEST(DxfDrawTest, TurnedTextAndEllipseBoxes) {
  View v(200, 200);
  CMap_DXFLayer group(5);
  group.SetConvert(&v.convert);
  // Height 16, turned 90 degrees. The anchor sits at north 100, east 100, the middle of the 200 x
  // 200 view.
  auto* text = new CMap_DXFTextData(16.0, 90, 0, 0);
  text->SetPos(CVector(100, 100));
  text->SetText(u"WWWWWW");
  group.AddData(text);
  auto* ellipse = new CMap_DXFEllipseData;
  ellipse->SetCenter(CVector(30, 40));
  ellipse->SetRadius(10, 5);
  group.AddData(ellipse);
  // The null brush is selected before Draw, and the same on the expected view, so both ellipses
  // come out as outlines.
  v.dc.SelectStockObject(NULL_BRUSH);
  group.Draw(&v.dc, RGB(255, 255, 255));
  // The text turned by 90 degrees runs up from its anchor.
  int minX = 999, maxX = -1, minY = 999, maxY = -1;
  // The search window (x 80..139, y 0..129) holds the text and leaves out the ellipse, whose box
  // lies around x 40.
  for (int y = 0; y < 130; ++y)
    for (int x = 80; x < 140; ++x)
      if (v.At(x, y) == RGB(0, 0, 255)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // Stops here if no blue pixel was found, before the extents below would be read as -1 and 999.
  ASSERT_GE(maxX, 0);
  // Glyphs turned by 90 degrees stack along the screen's y axis, so six Ws give a run more than
  // twice as tall as it is wide.
  EXPECT_GT(maxY - minY, 2 * (maxX - minX));
  // Screen y grows downward, so a maxY of at most 101 puts every glyph on or above the anchor row,
  // with one pixel of slack.
  EXPECT_LE(maxY, 101);
  // The ellipse in its box (centre +- 10 east-west, +- 5 north-south),
  // exactly as the device draws that box.
  const CPoint c = v.Screen(CVector(30, 40));
  // A second, untouched view with a 0-width blue pen gives the reference pixels, so the comparison
  // does not depend on how an ellipse is rasterised.
  View expected(200, 200);
  CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
  expected.dc.SelectObject(&pen);
  expected.dc.SelectStockObject(NULL_BRUSH);
  expected.dc.Ellipse(c.x - 10, c.y - 5, c.x + 10, c.y + 5);
  // Every pixel of the 40 x 40 square around the centre must match. ASSERT stops at the first
  // difference instead of reporting up to 1600.
  for (int y = c.y - 20; y < c.y + 20; ++y)
    for (int x = c.x - 20; x < c.x + 20; ++x) ASSERT_EQ(v.At(x, y), expected.At(x, y)) << x << "," << y;
  EXPECT_EQ(v.At(c.x, c.y), RGB(255, 255, 255)) << "hollow";
}

// Both sizes show the same 240 x 320 drawing extents. The scale 240 / w gives 0.5 metre per pixel
// at 480 x 640 and 1 at 240 x 320, so each view is filled exactly.
TEST(DxfDrawTest, DrawingOnTheTestViewAtBothScreenSizes) {
  platform::testing::TempDir dir;
  const std::string entities =
      Groups({{"0", "SOLID"}, {"8", "0"}, {"62", "3"}, {"10", "10"}, {"20", "10"}, {"11", "60"}, {"21", "10"},
              {"12", "10"}, {"22", "40"}, {"13", "60"}, {"23", "40"}, {"0", "CIRCLE"}, {"8", "0"}, {"62", "1"},
              {"10", "120"}, {"20", "120"}, {"40", "40"}, {"0", "ARC"}, {"8", "0"}, {"62", "5"}, {"10", "120"},
              {"20", "120"}, {"40", "60"}, {"50", "0"}, {"51", "200"}, {"0", "LWPOLYLINE"}, {"8", "0"}, {"62", "7"},
              {"90", "3"}, {"70", "1"}, {"10", "150"}, {"20", "10"}, {"10", "230"}, {"20", "10"}, {"10", "190"},
              {"20", "80"}, {"0", "TEXT"}, {"8", "0"}, {"62", "21"}, {"10", "20"}, {"20", "200"}, {"40", "20"},
              {"50", "12.34"}, {"1", "DXF 12.34"}, {"0", "TEXT"}, {"8", "0"}, {"62", "250"}, {"10", "220"},
              {"20", "150"}, {"40", "18"}, {"50", "90"}, {"1", "North"}, {"0", "POINT"}, {"8", "0"}, {"62", "1"},
              {"10", "100"}, {"20", "250"}, {"0", "ELLIPSE"}, {"8", "0"}, {"62", "8"}, {"10", "60"}, {"20", "260"},
              {"11", "40"}, {"21", "20"}, {"40", "0.4"}, {"41", "0"}, {"42", "6.283185307179586"}});
  // The file is written once and imported anew for each screen size.
  const auto p = Write(dir / "view.dxf", Header(0, 0, 240, 320) + Entities(entities));
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    View v(w, h);
    v.convert.SetScale(240.0 / w);
    CMap_DXF dxf;
    MapConfigItem item;
    item.FullPathName = PathText(p);
    dxf.SetMapItem(item);
    dxf.SetConvert(&v.convert);
    ASSERT_TRUE(dxf.Open());
    ASSERT_TRUE(dxf.Import());
    dxf.Draw(&v.dc);
    // Colour 7 on white draws black; the solid is filled green.
    const CPoint solid = v.Screen(CVector(25, 35));
    EXPECT_EQ(v.At(solid.x, solid.y), RGB(0, 255, 0));
    // mkpath creates the screenshots folder under the working directory and succeeds if it already
    // exists. The images are saved for inspection; nothing compares them.
    QDir().mkpath(QStringLiteral("screenshots"));
    v.image.save(QStringLiteral("screenshots/dxf_view_%1x%2.png").arg(w).arg(h));
  }
}

// One block, ARROW, holds a line, a filled triangle and a circle, all in colour 0. It is inserted
// four times at 0, 45, 90 and 135 degrees, each insert with its own colour, stretching x by 2
// (group 41) and y by 1 (group 42).
TEST(DxfDrawTest, InsertsHatchAndAngularDimensionAtBothScreenSizes) {
  platform::testing::TempDir dir;
  auto blockGroups = Groups({{"0", "BLOCK"}, {"8", "0"}, {"2", "ARROW"}, {"70", "0"}, {"10", "0"}, {"20", "0"},
                             {"0", "LINE"}, {"8", "0"}, {"62", "0"}, {"10", "0"}, {"20", "0"}, {"11", "30"}, {"21", "0"},
                             {"0", "SOLID"}, {"8", "0"}, {"62", "0"}, {"10", "30"}, {"20", "-5"}, {"11", "30"},
                             {"21", "5"}, {"12", "40"}, {"22", "0"}, {"13", "40"}, {"23", "0"}, {"0", "CIRCLE"},
                             {"8", "0"}, {"62", "0"}, {"10", "0"}, {"20", "0"}, {"40", "6"}, {"0", "ENDBLK"},
                             {"8", "0"}});
  const std::string blocks = Groups({{"0", "SECTION"}, {"2", "BLOCKS"}}) + blockGroups + Groups({{"0", "ENDSEC"}});
  std::string entities;
  const struct {
    int x, y, angle, color;
  } inserts[] = {{40, 250, 0, 1}, {40, 250, 45, 3}, {40, 250, 90, 5}, {40, 250, 135, 6}};
  for (const auto& i : inserts)
    entities += Groups({{"0", "INSERT"}, {"8", "0"}, {"62", std::to_string(i.color)}, {"2", "ARROW"},
                        {"10", std::to_string(i.x)}, {"20", std::to_string(i.y)}, {"41", "2"}, {"42", "1"},
                        {"50", std::to_string(i.angle)}});
  // A SOLID hatch with one boundary path of two edges: a line from (140, 200) to (220, 200) and an
  // arc of radius 40 about (180, 200) from 0 to 180 degrees. Together they close the upper half
  // disc.
  entities += Groups({{"0", "HATCH"}, {"8", "0"}, {"62", "30"}, {"2", "SOLID"}, {"70", "1"}, {"71", "0"}, {"91", "1"},
                      {"92", "1"}, {"93", "2"}, {"72", "1"}, {"10", "140"}, {"20", "200"}, {"11", "220"}, {"21", "200"},
                      {"72", "2"}, {"10", "180"}, {"20", "200"}, {"40", "40"}, {"50", "0"}, {"51", "180"}, {"73", "1"},
                      {"97", "0"}, {"75", "0"}, {"76", "1"}, {"98", "0"}});
  // Group 70 value 2 is DXF's angular dimension type; $DIMTXT 12 is set in the header below.
  entities += Groups({{"0", "DIMENSION"}, {"8", "0"}, {"62", "1"}, {"2", "*DNONE"}, {"10", "60"}, {"20", "40"},
                      {"11", "90"}, {"21", "90"}, {"70", "2"}, {"1", ""}, {"13", "70"}, {"23", "30"}, {"14", "120"},
                      {"24", "30"}, {"15", "60"}, {"25", "90"}, {"16", "100"}, {"26", "70"}});
  // The extra header groups land between $EXTMAX and $LIMMIN, and the BLOCKS section goes between
  // the header and the entities.
  const auto p = Write(dir / "blocks.dxf",
                       Header(0, 0, 240, 320, Groups({{"9", "$DIMTXT"}, {"40", "12"}})) + blocks + Entities(entities));
  for (auto [w, h] : {std::pair{480, 640}, std::pair{240, 320}}) {
    View v(w, h);
    v.convert.SetScale(240.0 / w);
    CMap_DXF dxf;
    MapConfigItem item;
    item.FullPathName = PathText(p);
    dxf.SetMapItem(item);
    dxf.SetConvert(&v.convert);
    ASSERT_TRUE(dxf.Open());
    ASSERT_TRUE(dxf.Import());
    dxf.Draw(&v.dc);
    // Inside the half disc of the hatch: its colour (ACI 30).
    COLORREF hatch = 0;
    // ColorOf gives the expected colour. World point north 215, east 180 is drawing (180, 215), 15
    // above the arc's centre and inside the half disc.
    ASSERT_TRUE(CMap_DXFLayer::ColorOf(30, &hatch));
    const CPoint inside = v.Screen(CVector(215, 180));
    EXPECT_EQ(v.At(inside.x, inside.y), hatch);
    QDir().mkpath(QStringLiteral("screenshots"));
    v.image.save(QStringLiteral("screenshots/dxf_blocks_%1x%2.png").arg(w).arg(h));
  }
}

}  // namespace

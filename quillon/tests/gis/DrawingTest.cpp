// Vertex drawing into an offscreen image at both screen scales.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "cartwell/MapConvert.h"
#include "gis/Entity.h"
#include "platform/Gdi.h"
#include "shell/FrameServices.h"

namespace {

// Creates the QApplication only if none exists yet, so every parameterised test can call it. argc
// and argv are static because QApplication keeps references to them for as long as it lives.
void EnsureApp() {
  static int argc = 1;
  static char name[] = "quillon_gis";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

// The vertex is allocated on the heap and handed to m_Vertices; nothing here frees it.
void AddVertex(CEntity& e, double north, double east) {
  auto* v = new PointGPSData;
  v->North = north;
  v->East = east;
  e.m_Vertices.Add(v);
}

// Only a strong red with little green or blue passes, so the blue text colour set by the test and
// pale edge pixels do not count.
bool IsRed(const QImage& img, int x, int y) {
  QRgb c = img.pixel(x, y);
  return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Rows below the point, within the column band, that hold red text pixels.
int TextRows(const QImage& img, CPoint p, int halfWidth, int depth) {
  int rows = 0;
  // Scans from the row just under p down to depth-1 rows, clipped to the image. A row counts once
  // however many red pixels it holds, so the result is roughly the text's height in pixels. For
  // example, depth 40 from y 201 checks rows 201 to 239.
  for (int y = p.y + 1; y < p.y + depth && y < img.height(); ++y) {
    bool any = false;
    for (int x = p.x - halfWidth; x <= p.x + halfWidth; ++x)
      if (x >= 0 && x < img.width() && IsRed(img, x, y)) any = true;
    if (any) ++rows;
  }
  return rows;
}

// A 400 by 400 white image bound to a DC, plus a converter at scale 1.0 anchored on the corner
// north 3999800, east 499900. The test's points are placed relative to that corner.
struct Canvas {
  Canvas() : image(400, 400, QImage::Format_RGB32) {
    image.fill(Qt::white);
    dc.AttachImage(&image);
    convert.SetClientRect(CRect(0, 0, 400, 400));
    convert.SetScale(1.0);
    convert.SetStartCor(xyhCoord{3999800.0, 499900.0, 0.0});
  }
  // Runs a world point through the same converter the drawing uses, so the checks look where the
  // entity actually drew.
  CPoint At(double north, double east) {
    long x = 0, y = 0;
    convert.WorldToClient(north, east, x, y);
    return CPoint(static_cast<int>(x), static_cast<int>(y));
  }
  QImage image;
  CDC dc;
  CMapConvert convert;
};

}  // namespace

// GetParam is the screen factor: 1 fills the metrics for 240 by 320 and 2 for 480 by 640. TearDown
// restores 480 by 640 so later tests start from the larger screen.
class EntityDrawing : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    EnsureApp();
    FillScreenMetrics(GetParam() == 1 ? 240 : 480, GetParam() == 1 ? 320 : 640);
  }
  void TearDown() override { FillScreenMetrics(480, 640); }
};

TEST_P(EntityDrawing, VerticesAndTheLastSegment) {
  const int f = GetParam();
  // The text row height follows the metrics set in SetUp: 40 at factor 1 and 80 at factor 2.
  EXPECT_EQ(CEntityAttribute_Text().m_nRowHeight, 40 * f);
  CEntity e;
  e.m_Head.Type = 1;
  AddVertex(e, 4000000.0, 499950.0);
  // A null entry between the first and second vertex. The red-line checks below expect the segment
  // to bridge it.
  e.m_Vertices.Add(nullptr);
  AddVertex(e, 4000000.0, 500150.0);
  AddVertex(e, 3999900.0, 500150.0);

  Canvas c;
  // Pen and font are captured, and colour, background mode and alignment are set to non-default
  // values. This shows which state DrawVertices gives back unchanged and which it resets.
  CPen* pen = c.dc.GetCurrentPen();
  CFont* font = c.dc.GetCurrentFont();
  c.dc.SetTextColor(RGB(0, 0, 255));
  c.dc.SetBkMode(OPAQUE);
  c.dc.SetTextAlign(TA_BOTTOM | TA_RIGHT);
  e.DrawVertices(&c.dc, &c.convert);
  // The state comes back, the alignment as left-top.
  EXPECT_EQ(c.dc.GetCurrentPen(), pen);
  EXPECT_EQ(c.dc.GetCurrentFont(), font);
  EXPECT_EQ(c.dc.GetTextColor(), RGB(0, 0, 255));
  EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(c.dc.GetTextAlign(), TA_LEFT | TA_TOP);

  CPoint a = c.At(4000000.0, 499950.0), b = c.At(4000000.0, 500150.0), d = c.At(3999900.0, 500150.0);
  // Both vertices share a northing, so the segment between them must be horizontal; the pixel
  // probes below rely on that.
  ASSERT_EQ(a.y, b.y);
  // Red segments, two pixels wide, across the null entry.
  EXPECT_TRUE(IsRed(c.image, (a.x + b.x) / 2, a.y));
  EXPECT_TRUE(IsRed(c.image, b.x, (b.y + d.y) / 2));
  // Four pixels above the line lies outside a stroke two pixels wide.
  EXPECT_FALSE(IsRed(c.image, (a.x + b.x) / 2, a.y - 4));
  // Numbers hang below each vertex, centred on it, taller at f = 2.
  const int rows = TextRows(c.image, CPoint((a.x + b.x) / 2 - 40, a.y + 2), 6, 30);
  // This band sits 40 pixels left of the segment's midpoint, between the vertices, where no number
  // belongs.
  EXPECT_EQ(rows, 0);
  int first = TextRows(c.image, CPoint(a.x, a.y + 1), 6, 40);
  // The glyph height scales with the factor: between 5 and 14 rows at f 1, and between 10 and 28
  // at f 2.
  EXPECT_GE(first, 5 * f);
  EXPECT_LE(first, 14 * f);
  EXPECT_GE(TextRows(c.image, CPoint(d.x, d.y + 1), 6, 40), 5 * f);

  // The last segment alone: no other line appears.
  Canvas last;
  e.DrawLastSegment(&last.dc, &last.convert);
  EXPECT_TRUE(IsRed(last.image, b.x, (b.y + d.y) / 2));
  EXPECT_FALSE(IsRed(last.image, (a.x + b.x) / 2, a.y));
  EXPECT_GE(TextRows(last.image, CPoint(d.x, d.y + 1), 6, 40), 5 * f);
  EXPECT_EQ(last.dc.GetTextAlign(), TA_LEFT | TA_TOP);
}

TEST_P(EntityDrawing, OneVertexGetsItsNumberOnly) {
  CEntity e;
  AddVertex(e, 4000000.0, 500000.0);
  Canvas c;
  e.DrawLastSegment(&c.dc, &c.convert);
  CPoint p = c.At(4000000.0, 500000.0);
  // Even with a single vertex and no segment, the vertex number is drawn.
  EXPECT_GE(TextRows(c.image, CPoint(p.x, p.y + 1), 6, 40), 5 * GetParam());
  // Nothing drawn without vertices, a DC or a converter.
  Canvas blank;
  CEntity none;
  none.DrawVertices(&blank.dc, &blank.convert);
  none.DrawLastSegment(&blank.dc, &blank.convert);
  e.DrawVertices(nullptr, &blank.convert);
  e.DrawVertices(&blank.dc, nullptr);
  // A freshly filled white image, so any changed pixel on the blank canvas fails the comparison.
  QImage white(400, 400, QImage::Format_RGB32);
  white.fill(Qt::white);
  EXPECT_EQ(blank.image, white);
}

INSTANTIATE_TEST_SUITE_P(Scales, EntityDrawing, ::testing::Values(1, 2));

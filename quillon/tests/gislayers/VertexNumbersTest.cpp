// The vertex numbers of the feature layer's lines and areas: where vertices
// stand apart, and where they leave the view, the layer draws the same
// picture as writing every number of every object; where numbers crowd into
// one 4 x 4 pixel cell only the first of the pass is written.
#include <gtest/gtest.h>

#include <vector>

#include "LayerSupport.h"
#include "gis/EntityMapGroup.h"
#include "gis/EntityMapLayer.h"
#include "gis/VertexNumberCells.h"
#include "shell/FrameServices.h"

using gislayers::Canvas;

namespace {

struct Vertex {
  double north, east;
};

template <class T>
T* Shape(long id, const std::vector<Vertex>& vertices) {
  auto* shape = new T;
  shape->EntityID = id;
  for (const Vertex& v : vertices) shape->AddPoint(v.north, v.east, 0.0);
  return shape;
}

// Selects what the group's drawing selects for its lines or areas, for
// the whole scope.
class GroupSetUp {
 public:
  GroupSetUp(CDC& dc, const CEntityMapGroup& group) : dc_(dc) {
    const bool area = group.m_nGeometryType == 2;
    pen_.CreatePen(area ? group.m_nOutlineStyle : group.m_nLineStyle, area ? group.m_nOutlineWidth : group.m_nLineWidth,
                   area ? group.m_clrOutline : group.m_clrLine);
    brush_.CreateSolidBrush(group.m_clrFill);
    font_.CreateFont(13 * g_ScreenMetrics[2], 0, 0, 0, 300, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"");
    oldPen_ = dc.SelectObject(&pen_);
    oldBrush_ = dc.SelectObject(&brush_);
    oldFont_ = dc.SelectObject(&font_);
    oldMode_ = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(area ? group.m_clrOutline : group.m_clrLine);
    dc.SetTextAlign(TA_CENTER);
  }
  ~GroupSetUp() {
    dc_.SelectObject(oldPen_);
    dc_.SelectObject(oldBrush_);
    dc_.SelectObject(oldFont_);
    dc_.SetTextAlign(TA_LEFT | TA_TOP);
    dc_.SetBkMode(oldMode_);
  }

 private:
  CDC& dc_;
  CPen pen_;
  CBrush brush_;
  CFont font_;
  CPen* oldPen_ = nullptr;
  CBrush* oldBrush_ = nullptr;
  CFont* oldFont_ = nullptr;
  int oldMode_ = 0;
};

// The groups' drawing with every vertex numbered, object by object, as the
// objects' own Draw writes them: the picture without any thinning.
void DrawEveryNumber(CDC& dc, CMapConvert& convert, const CEntityMapLayer& layer) {
  for (INT_PTR g = 0; g < layer.m_arGroup.GetSize(); ++g) {
    CEntityMapGroup& group = *layer.m_arGroup[g];
    GroupSetUp setUp(dc, group);
    if (group.m_nGeometryType == 2) {
      for (INT_PTR i = 0; i < group.m_arPolygon.GetSize(); ++i) {
        if (group.m_nFillStyle == 0)
          group.m_arPolygon[i]->Draw(&dc, &convert, TRUE, TRUE);
        else
          group.m_arPolygon[i]->DrawOutline(&dc, &convert, TRUE);
      }
    } else {
      for (INT_PTR i = 0; i < group.m_arPolyline.GetSize(); ++i) group.m_arPolyline[i]->Draw(&dc, &convert, TRUE);
    }
  }
}

class VertexNumbers : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    gislayers::EnsureApp();
    f_ = GetParam();
    FillScreenMetrics(240 * f_, 320 * f_);
  }
  void TearDown() override { FillScreenMetrics(480, 640); }
  CEntityMapGroup* AddGroup(int kind) {
    auto* g = new CEntityMapGroup(kind);
    g->m_strEntityName = kind == 2 ? u"A" : u"L";
    g->m_clrLine = RGB(0, 120, 0);
    g->m_clrOutline = RGB(160, 0, 0);
    g->m_clrFill = RGB(0xf0, 0xf0, 0x80);
    if (kind == 2)
      layer_.m_arGroup.InsertAt(0, g);
    else
      layer_.m_arGroup.Add(g);
    return g;
  }
  // The layer's picture beside the one with every number written.
  void Draw(QImage& ours, QImage& every) {
    Canvas a(240 * f_, 320 * f_);
    layer_.SetConvert(&a.convert);
    layer_.DrawAll(&a.dc, 1);
    Canvas b(240 * f_, 320 * f_);
    DrawEveryNumber(b.dc, b.convert, layer_);
    ours = a.image.copy();
    every = b.image.copy();
  }
  int f_ = 1;
  CEntityMapLayer layer_;
};

INSTANTIATE_TEST_SUITE_P(Factors, VertexNumbers, ::testing::Values(1, 2));

TEST_P(VertexNumbers, VerticesApartAndBeyondTheViewGiveTheSamePicture) {
  const int w = 240 * f_, h = 320 * f_;
  CEntityMapGroup* lines = AddGroup(1);
  CEntityMapGroup* areas = AddGroup(2);
  // Vertices 4 pixels apart and more; one line runs off the right edge
  // with a vertex 2 pixels beyond it (half its number shows) and one far away.
  lines->AddPolyline(Shape<CMapPolyline>(1, {{100, 20}, {100, 24}, {104, 24}, {130, 60}}));
  lines->AddPolyline(Shape<CMapPolyline>(2, {{200, w - 30.0}, {205, w + 2.0}, {210, w + 500.0}}));
  lines->AddPolyline(Shape<CMapPolyline>(3, {{h + 3.0, 80}, {h - 40.0, 90}}));
  areas->AddPolygon(Shape<CMapPolygon>(4, {{50, 50}, {50, 90}, {90, 90}, {90, 50}}));
  areas->AddPolygon(Shape<CMapPolygon>(5, {{-3, 150}, {-400, 200}, {40, 220}}));
  QImage ours, every;
  Draw(ours, every);
  EXPECT_EQ(ours, every);
  // Numbers were written at all: "2" of line 2 below its vertex at the edge.
  const CPoint edge = Canvas(w, h).At(205, w - 1.0);
  EXPECT_GT(gislayers::CountColour(ours, CRect(edge.x - 8 * f_, edge.y + 1, w, edge.y + 14 * f_), qRgb(0, 120, 0)), 0);
  areas->m_nFillStyle = 1;
  Draw(ours, every);
  EXPECT_EQ(ours, every);
}

TEST_P(VertexNumbers, CrowdedNumbersAreWrittenOncePerCell) {
  CEntityMapGroup* lines = AddGroup(1);
  // The vertices of lines 1 and 2 share their 4 x 4 cells (east 40 and 41
  // are pixels 40 and 41, on the same rows); line 3 lies cells further east.
  lines->AddPolyline(Shape<CMapPolyline>(1, {{100, 40}, {160, 40}, {220, 40}}));
  lines->AddPolyline(Shape<CMapPolyline>(2, {{100, 41}, {160, 41}, {220, 41}}));
  lines->AddPolyline(Shape<CMapPolyline>(3, {{100, 64}, {160, 64}}));
  QImage ours, every;
  Draw(ours, every);
  EXPECT_NE(ours, every);
  // Line 2 is drawn in its place, over line 1's numbers and under line 3,
  // only without numbers of its own.
  Canvas expected(240 * f_, 320 * f_);
  {
    GroupSetUp setUp(expected.dc, *lines);
    lines->m_arPolyline[0]->Draw(&expected.dc, &expected.convert, TRUE);
    lines->m_arPolyline[1]->Draw(&expected.dc, &expected.convert, FALSE);
    lines->m_arPolyline[2]->Draw(&expected.dc, &expected.convert, TRUE);
  }
  EXPECT_EQ(ours, expected.image);
}

TEST(VertexNumberCells, TakesTheFirstNumberOfACellAndNoneOutsideTheClip) {
  gislayers::EnsureApp();
  Canvas canvas(100, 100);
  CVertexNumberCells cells(&canvas.dc, 13);
  struct Case {
    POINT at;
    int number;
    BOOL taken;
  };
  const Case cases[] = {
      {{10, 10}, 1, TRUE},     {{11, 9}, 2, FALSE},   // pixels 8..11 are one cell
      {{11, 11}, 3, FALSE},    {{12, 11}, 4, TRUE},   // the next cell east
      {{-1, 50}, 5, TRUE},     {{-4, 50}, 6, FALSE},  // left of the origin the cells are as wide
      {{-5, 50}, 7, TRUE},                            //
      {{-30, 50}, 8, FALSE},   {{-30, 50}, 100, TRUE},  // "100" is wide enough to reach the clip, "8" not
      {{-20, 60}, 8, TRUE},                           //
      {{50, 120}, 10, TRUE},   {{50, 130}, 11, FALSE},  // below the clip: within two font heights only
      {{50, -30}, 12, FALSE},  {{50, -20}, 13, TRUE},   // above likewise
  };
  for (const Case& c : cases)
    EXPECT_EQ(cells.Take(c.at, c.number), c.taken) << c.at.x << "," << c.at.y << " #" << c.number;
}

}  // namespace

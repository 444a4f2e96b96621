// The shapefile layer on the map: drawing of the loaded entities, labels and
// selection highlight, selection, snapping, extents and settings.
#include <ogr_geometry.h>

#include <algorithm>

#include "ShapeSupport.h"
#include "cartwell/Map_Shape.h"
#include "platform/Gdi.h"

using namespace cartwell::shape;

namespace {

constexpr int kSelectLimit = 20;   // the selection stops once it holds more
constexpr int kCornerTests = 20;   // pixels above which more corners are tried
constexpr int kExactFrom = 16;     // pixels from which areas are intersected exactly
constexpr int kCatchReach = 5;     // pixels to each side of the pen
constexpr COLORREF kHighlightPen = RGB(255, 0, 0);
constexpr COLORREF kHighlightBrush = RGB(202, 142, 194);

}  // namespace

// The stored extent is returned in north/east order, with 1 returned even when no file is open.
int CMap_Shape::GetRange_Shape(double& minX, double& maxX, double& minY, double& maxY) {
  minX = m_dMinX;
  maxX = m_dMaxX;
  minY = m_dMinY;
  maxY = m_dMaxY;
  return 1;
}

int CMap_Shape::GetRange_Survey(double& minX, double& maxX, double& minY, double& maxY) {
  // Each corner is converted on its own, as a (northing, easting) pair.
  m_ShapeConvert.ShapeToSurvey(m_dMinX, m_dMinY, minX, minY);
  m_ShapeConvert.ShapeToSurvey(m_dMaxX, m_dMaxY, maxX, maxY);
  return 1;
}

int CMap_Shape::GetRangeShapeByID(long fid, double& minX, double& maxX, double& minY, double& maxY) {
  OGRLayer* layer = Layer0(m_pDataSource);
  if (!layer) return 0;
  QuietGdal quiet;
  FeaturePtr f{layer->GetFeature(fid)};
  if (!f || !f->GetGeometryRef()) return 0;
  OGREnvelope e;
  f->GetGeometryRef()->getEnvelope(&e);
  // An all-zero envelope, as an empty geometry gives, counts as having no extent.
  if (e.MinX == 0 && e.MaxX == 0 && e.MinY == 0 && e.MaxY == 0) return 0;
  // GDAL's Y becomes the X range and GDAL's X the Y range, as in Open.
  minX = e.MinY;
  maxX = e.MaxY;
  minY = e.MinX;
  maxY = e.MaxX;
  return 1;
}

int CMap_Shape::GetRangeSurveyByID(long fid, double& minX, double& maxX, double& minY, double& maxY) {
  double a, b, c, d;
  if (!GetRangeShapeByID(fid, a, b, c, d)) return 0;
  m_ShapeConvert.ShapeToSurvey(a, c, minX, minY);
  m_ShapeConvert.ShapeToSurvey(b, d, maxX, maxY);
  return 1;
}

void CMap_Shape::SetMapItem(MapConfigItem item) {
  // The style is kept because Open derives it from the file's geometry; a change to Select empties
  // the selection.
  if (item.Select != m_MapItem.Select) ClearSelectEntity();
  const int style = m_MapItem.Style;
  m_MapItem = item;
  m_MapItem.Style = style;
}

void CMap_Shape::AddSelectFID(long fid) {
  // Negative FIDs and FIDs already in the list are ignored; the duplicate check is linear.
  if (fid < 0 || fid > m_nEntityCount) return;
  for (INT_PTR i = 0; i < m_arSelectFID.GetSize(); ++i)
    if (m_arSelectFID[i] == fid) return;
  m_arSelectFID.Add(fid);
}

namespace {

// The first vertex of g inside the box, with the code naming it.
bool CatchVertex(const OGRGeometry* g, double minN, double maxN, double minE, double maxE, OGRPoint& hit,
                 CString& code) {
  // Geometry X is easting and Y is northing, so the box is tested as (e, n).
  auto inside = [&](double e, double n) { return n >= minN && n <= maxN && e >= minE && e <= maxE; };
  // This returns the index of the first vertex inside the box and copies that vertex with its Z.
  auto curve = [&](const OGRSimpleCurve* c, int& vertex) {
    for (int v = 0; v < c->getNumPoints(); ++v)
      if (inside(c->getX(v), c->getY(v))) {
        vertex = v;
        hit = OGRPoint(c->getX(v), c->getY(v), c->getZ(v));
        return true;
      }
    return false;
  };
  int v = 0;
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPoint: {
      const auto* p = g->toPoint();
      if (!inside(p->getX(), p->getY())) return false;
      hit = OGRPoint(p->getX(), p->getY(), p->getZ());
      code = u"Point";
      return true;
    }
    case wkbLineString:
      if (!curve(g->toLineString(), v)) return false;
      code.Format(u"Line_%d", v);
      return true;
    case wkbPolygon: {
      const OGRLinearRing* ring = g->toPolygon()->getExteriorRing();
      // Only the exterior ring is searched, so vertices of holes are never caught.
      if (!ring || !curve(ring, v)) return false;
      code.Format(u"Polygon_%d", v);
      return true;
    }
    case wkbMultiPoint: {
      const auto* m = g->toMultiPoint();
      for (int i = 0; i < m->getNumGeometries(); ++i) {
        const OGRPoint* p = m->getGeometryRef(i);
        if (!inside(p->getX(), p->getY())) continue;
        hit = OGRPoint(p->getX(), p->getY(), p->getZ());
        code.Format(u"MultiPoint_%d", i);
        return true;
      }
      return false;
    }
    case wkbMultiLineString: {
      const auto* m = g->toMultiLineString();
      for (int l = 0; l < m->getNumGeometries(); ++l)
        if (curve(m->getGeometryRef(l), v)) {
          code.Format(u"MultiLine_%d_%d", l, v);
          return true;
        }
      return false;
    }
    case wkbMultiPolygon: {
      const auto* m = g->toMultiPolygon();
      for (int p = 0; p < m->getNumGeometries(); ++p) {
        const OGRLinearRing* ring = m->getGeometryRef(p)->getExteriorRing();
        if (ring && curve(ring, v)) {
          // The code names only the polygon index, not the vertex.
          code.Format(u"MultiPolygon_%d", p);
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- drawing

void CMap_Shape::Draw(CDC* dc) {
  // ResetConvert has to succeed first, because it gives the shape range of the view from which
  // only visible entities are loaded.
  if (!dc || !m_MapItem.Visible || !m_ShapeConvert.ResetConvert()) return;
  LoadDataOfRect(m_ShapeConvert.GetShapeRangeofClientRect());
  const int style = m_MapItem.Style;
  if (style < 1 || style > 3) return;
  const COLORREF outline = static_cast<COLORREF>(m_MapItem.clrOutLine);
  CPen pen;
  CBrush brush;
  // Points use no outline and are filled in the outline colour, and an area with Size 0 has no
  // outline.
  if (style == 1)
    pen.CreatePen(PS_NULL, 0, 0);
  else
    pen.CreatePen(style == 3 && m_MapItem.Size == 0 ? PS_NULL : PS_SOLID, m_MapItem.Size, outline);
  if (style == 1) brush.CreateSolidBrush(outline);
  if (style == 3) brush.CreateSolidBrush(static_cast<COLORREF>(m_MapItem.clrFill));
  CPen* oldPen = dc->SelectObject(&pen);
  // Lines select no brush, so there is no brush to restore for them.
  CBrush* oldBrush = style == 2 ? nullptr : dc->SelectObject(&brush);
  if (style == 1)
    for (INT_PTR i = 0; i < m_arPoint.GetSize(); ++i) m_arPoint[i]->Draw(dc, &m_ShapeConvert, m_MapItem.Size);
  else if (style == 2)
    for (INT_PTR i = 0; i < m_arLine.GetSize(); ++i) m_arLine[i]->Draw(dc, &m_ShapeConvert);
  else
    for (INT_PTR i = 0; i < m_arPlane.GetSize(); ++i)
      m_arPlane[i]->Draw(dc, &m_ShapeConvert, m_MapItem.SemiTransparence);
  dc->SelectObject(oldPen);
  if (oldBrush) dc->SelectObject(oldBrush);
}

void CMap_Shape::DrawTextW(CDC* dc) {
  if (!dc || !m_MapItem.Visible || m_MapItem.DisplayField < 0 || !m_ShapeConvert.ResetConvert()) return;
  LoadFieldData(m_ShapeConvert.GetShapeRangeofClientRect());
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(static_cast<COLORREF>(m_MapItem.clrText));
  CFont font;
  font.CreateFont(13, 0, 0, 0, 300, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FF_SWISS, u"");
  CFont* oldFont = dc->SelectObject(&font);
  dc->SetTextAlign(TA_CENTER);
  // Labels are drawn from last to first, so earlier ones end on top where they overlap.
  for (INT_PTR i = m_arText.GetSize() - 1; i >= 0; --i) m_arText[i]->Draw(dc, &m_ShapeConvert);
  dc->SetTextAlign(0);
  dc->SelectObject(oldFont);
  dc->SetBkMode(oldMode);
}

void CMap_Shape::DrawSelectEntity(CDC* dc) {
  if (!dc || m_arSelectFID.IsEmpty() || !m_MapItem.Visible) return;
  CPen pen(PS_SOLID, 2, kHighlightPen);
  CBrush brush(kHighlightBrush);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  // The parts of one feature lie together in the arrays.
  auto eachPart = [](auto& array, long fid, auto draw) {
    // The loop skips to the first part with this FID, then draws the run of parts that follows it.
    INT_PTR k = 0;
    while (k < array.GetSize() && array[k]->GetFID() != fid) ++k;
    for (; k < array.GetSize() && array[k]->GetFID() == fid; ++k) draw(array[k]);
  };
  for (INT_PTR i = 0; i < m_arSelectFID.GetSize(); ++i) {
    const long fid = m_arSelectFID[i];
    if (m_MapItem.Style == 1)
      eachPart(m_arPoint, fid, [&](CMap_ShapePoint* p) { p->Draw(dc, &m_ShapeConvert, m_MapItem.Size + 1); });
    else if (m_MapItem.Style == 2)
      eachPart(m_arLine, fid, [&](CMap_ShapeLine* l) { l->Draw(dc, &m_ShapeConvert); });
    else if (m_MapItem.Style == 3)
      eachPart(m_arPlane, fid, [&](CMap_ShapePlane* p) {
        const COLORREF own = p->GetFillColor();
        // The part's own fill colour is put back after drawing, so the highlight leaves the stored
        // colour unchanged.
        p->SetFillColor(0xFFFFFFFFu);
        p->Draw(dc, &m_ShapeConvert, 1);
        p->SetFillColor(own);
      });
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// ---------------------------------------------------------------- selection

int CMap_Shape::SelectEntity(CPoint p1, CPoint p2) {
  ReportMemoryFailure();
  if (!m_ShapeConvert.ResetConvert() || !m_MapItem.Visible || !m_MapItem.Select) return 0;
  ClearSelectEntity();
  OGRLayer* layer = Layer0(m_pDataSource);
  if (!layer || !m_pEntityInfo) return 0;
  // A click with no drag is widened to one pixel; (10,10) to (10,10) becomes the box (10,10) to
  // (11,11).
  if (p1.x == p2.x) p2.x = p1.x + 1;
  if (p1.y == p2.y) p2.y = p1.y + 1;
  double topN = 0, leftE = 0, bottomN = 0, rightE = 0;
  m_ShapeConvert.ClientToShape(std::min(p1.x, p2.x), std::min(p1.y, p2.y), topN, leftE);
  m_ShapeConvert.ClientToShape(std::max(p1.x, p2.x), std::max(p1.y, p2.y), bottomN, rightE);
  OGRLinearRing ring;
  // The ring is built with easting as X and northing as Y, matching GDAL's axis order.
  ring.addPoint(leftE, bottomN);
  ring.addPoint(leftE, topN);
  ring.addPoint(rightE, topN);
  ring.addPoint(rightE, bottomN);
  ring.closeRings();
  OGRPolygon box;
  box.addRing(&ring);
  const RangeData range{bottomN, topN, leftE, rightE};
  // The drag size is the sum of width and height in pixels. A drag from (0,0) to (12,9) gives 21:
  // above kCornerTests, so more corners are tried, and above kExactFrom, so exact intersection is
  // allowed.
  const int pixels = std::abs(p1.x - p2.x) + std::abs(p1.y - p2.y);
  QuietGdal quiet;
  auto intersectionIs = [&](long fid, OGRwkbGeometryType a, OGRwkbGeometryType b) {
    FeaturePtr f{layer->GetFeature(fid)};
    // Geometries without finite vertices are skipped before Intersection is attempted.
    if (!f || !f->GetGeometryRef() || !HasFiniteVertices(f->GetGeometryRef())) return false;
    GeometryPtr cut{box.Intersection(f->GetGeometryRef())};
    if (!cut || cut->IsEmpty()) return false;
    const OGRwkbGeometryType t = wkbFlatten(cut->getGeometryType());
    return t == a || t == b;
  };
  // The limit is checked before each entity, so the list can end with kSelectLimit + 1 FIDs. Only
  // loaded entities inside the box are looked at.
  for (int i = 0; i < m_nEntityCount && m_arSelectFID.GetSize() <= kSelectLimit; ++i) {
    const ShapeEntityInfo& r = m_pEntityInfo[i];
    if (!r.Loaded || !EntityInRect(i, range)) continue;
    bool take = false;
    if (m_MapItem.Style == 3) {
      // Only the first part with the FID is tested for containment.
      INT_PTR k = 0;
      while (k < m_arPlane.GetSize() && m_arPlane[k]->GetFID() != r.FID) ++k;
      if (k < m_arPlane.GetSize()) {
        const CMap_ShapePlane* part = m_arPlane[k];
        take = part->PointInPlane(topN, leftE);
        if (!take && pixels > kCornerTests)
          take = part->PointInPlane(bottomN, rightE) || part->PointInPlane((topN + bottomN) / 2, (leftE + rightE) / 2) ||
                 part->PointInPlane(bottomN, leftE) || part->PointInPlane(topN, rightE);
      }
      // For a file with m_bBigEntityFile set, areas are never intersected exactly.
      if (!take && !m_bBigEntityFile && pixels >= kExactFrom) take = intersectionIs(r.FID, wkbPolygon, wkbMultiPolygon);
    } else if (m_MapItem.Style == 2) {
      // A line is taken only when its cut is itself a line; a touch that gives a point is not
      // taken.
      take = intersectionIs(r.FID, wkbLineString, wkbMultiLineString);
    } else {
      // Any loaded point inside the box is selected.
      take = true;
    }
    if (take) AddSelectFID(r.FID);
  }
  return m_arSelectFID.IsEmpty() ? 0 : 1;
}

int CMap_Shape::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  ReportMemoryFailure();
  if (!m_ShapeConvert.ResetConvert() || !m_MapItem.Visible || !m_MapItem.Select) return 0;
  ClearSelectEntity();
  OGRLayer* layer = Layer0(m_pDataSource);
  if (!layer || !m_pEntityInfo) return 0;
  double topN = 0, leftE = 0, bottomN = 0, rightE = 0;
  // The catch box reaches kCatchReach pixels to each side of the pen, 5 in each direction.
  m_ShapeConvert.ClientToShape(point.x - kCatchReach, point.y - kCatchReach, topN, leftE);
  m_ShapeConvert.ClientToShape(point.x + kCatchReach, point.y + kCatchReach, bottomN, rightE);
  const RangeData range{bottomN, topN, leftE, rightE};
  QuietGdal quiet;
  // Every entity in the range is searched, loaded or not, and the first one in table order with a
  // vertex in the box is the one reported.
  for (int i = 0; i < m_nEntityCount; ++i) {
    if (!EntityInRect(i, range)) continue;
    FeaturePtr f{layer->GetFeature(m_pEntityInfo[i].FID)};
    const OGRGeometry* g = f ? f->GetGeometryRef() : nullptr;
    if (!g) continue;
    OGRPoint hit;
    CString code;
    if (!CatchVertex(g, bottomN, topN, leftE, rightE, hit, code)) continue;
    // The name is the feature's FID written as a decimal number.
    result.Name.Format(u"%ld", static_cast<long>(f->GetFID()));
    result.Code = code;
    // The pen and the main program work in the survey grid.
    double x = 0, y = 0;
    // The vertex is handed over as northing first, then easting.
    m_ShapeConvert.ShapeToSurvey(hit.getY(), hit.getX(), x, y);
    result.Coord = xyhCoord{x, y, hit.getZ()};
    return 1;
  }
  return 0;
}

/*
 * Adds area behaviour to the line: hit tests treat the vertices as a closed ring and also test a
 * geometry lying inside, and drawing closes the ring through ToClient. Draw fills with the DC's
 * pen and brush or masks the fill onto what is below, then may number the vertices through the
 * line's DrawNumbers.
 */
#include "gis/MapPolygon.h"

#include <ogr_geometry.h>

#include <cmath>
#include <memory>

CMapPolygon::CMapPolygon() = default;
CMapPolygon::~CMapPolygon() = default;

BOOL CMapPolygon::IntersectsGeometry(OGRGeometry* geometry) {
  const INT_PTR n = m_arPoint.GetSize();
  if (n <= 2 || geometry == nullptr) return FALSE;
  // GEOS, which computes the intersection, can crash on a vertex that is no number.
  for (INT_PTR i = 0; i < n; ++i)
    if (!std::isfinite(m_arPoint[i].x) || !std::isfinite(m_arPoint[i].y)) return FALSE;
  OGRLineString outline;
  for (INT_PTR i = 0; i < n; ++i) outline.addPoint(m_arPoint[i].x, m_arPoint[i].y);
  // Repeating the first vertex adds the closing edge to the outline test.
  outline.addPoint(m_arPoint[0].x, m_arPoint[0].y);
  std::unique_ptr<OGRGeometry> cut(outline.Intersection(geometry));
  if (IsLinearIntersection(cut.get())) return TRUE;
  // A rectangle wholly inside the area: its centre decides.
  OGRLinearRing ring;
  for (INT_PTR i = 0; i < n; ++i) ring.addPoint(m_arPoint[i].x, m_arPoint[i].y);
  ring.closeRings();
  OGREnvelope envelope;
  geometry->getEnvelope(&envelope);
  OGRPoint centre((envelope.MinX + envelope.MaxX) / 2, (envelope.MinY + envelope.MaxY) / 2);
  return ring.isPointInRing(&centre) ? TRUE : FALSE;
}

void CMapPolygon::Draw(CDC* dc, CMapConvert* convert, BOOL maskFill, BOOL numbered, CVertexNumberCells* cells) {
  const int n = static_cast<int>(m_arPoint.GetSize());
  if (n < 3 || dc == nullptr || convert == nullptr) return;
  // points holds n+1 entries. Polygon uses n and closes the shape itself, while Polyline uses all
  // n+1 to draw the closing edge.
  CArray<POINT, POINT> points = ToClient(convert, TRUE);
  if (maskFill) {
    // The tint is ANDed onto the layers below so they stay visible.
    const int old = dc->SetROP2(R2_MASKPEN);
    dc->Polygon(points.GetData(), n);
    dc->SetROP2(old);
    dc->Polyline(points.GetData(), n + 1);
  } else {
    dc->Polygon(points.GetData(), n);
  }
  if (numbered) DrawNumbers(dc, points, n, cells);
}

void CMapPolygon::DrawOutline(CDC* dc, CMapConvert* convert, BOOL numbered, CVertexNumberCells* cells) {
  const int n = static_cast<int>(m_arPoint.GetSize());
  if (n < 3 || dc == nullptr || convert == nullptr) return;
  CArray<POINT, POINT> points = ToClient(convert, TRUE);
  dc->Polyline(points.GetData(), n + 1);
  if (numbered) DrawNumbers(dc, points, n, cells);
}

void CMapPolygon::DrawLabel(CDC* dc, CMapConvert* convert, int which) {
  if (m_arPoint.GetSize() < 3 || dc == nullptr || convert == nullptr) return;
  // The extent is the one AddPoint kept, not one recomputed from the vertices.
  DrawLabelAt(dc, convert, (m_MinX + m_MaxX) / 2, (m_MinY + m_MaxY) / 2, which);
}

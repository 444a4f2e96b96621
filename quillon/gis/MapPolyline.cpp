/*
 * Holds a line feature's vertices with a running extent, and turns them into GDI drawing and OGR
 * hit tests. AddPoint keeps the extent current for GetRange and IsInRange. ToClient converts the
 * vertices once per draw, and the draw and numbering steps share that array. Hit tests accept only
 * intersections that IsLinearIntersection calls linear. CMapPolygon reuses the protected helpers.
 */
#include "gis/MapPolyline.h"

#include <ogr_geometry.h>

#include <cmath>
#include <memory>

#include "gis/MapRange.h"
#include "gis/VertexNumberCells.h"

CMapPolyline::CMapPolyline() = default;
CMapPolyline::~CMapPolyline() = default;

void CMapPolyline::AddPoint(double x, double y, double h) {
  if (m_arPoint.GetSize() == 0) {
    m_MinX = m_MaxX = x;
    m_MinY = m_MaxY = y;
  } else {
    if (x < m_MinX) m_MinX = x;
    if (x > m_MaxX) m_MaxX = x;
    if (y < m_MinY) m_MinY = y;
    if (y > m_MaxY) m_MaxY = y;
  }
  m_arPoint.Add(xyhCoord{x, y, h});
}

BOOL CMapPolyline::RemoveAll() {
  m_arPoint.RemoveAll();
  m_MinX = m_MaxX = m_MinY = m_MaxY = 0.0;
  return TRUE;
}

void CMapPolyline::ClearPoints() { m_arPoint.RemoveAll(); }

BOOL CMapPolyline::GetRange(double& minX, double& maxX, double& minY, double& maxY, BOOL merge) {
  if (m_arPoint.GetSize() == 0) return FALSE;
  gis::PutRange(m_MinX, m_MaxX, m_MinY, m_MaxY, minX, maxX, minY, maxY, merge);
  return TRUE;
}

BOOL CMapPolyline::IsInRange(double minX, double maxX, double minY, double maxY) {
  // Compares extents only. For example, x extent 0..10 against a query of 10..20 overlaps, but
  // against 10.1..20 it does not. It does not check for vertices, so an empty line answers from
  // its last extent, which is zeros after RemoveAll.
  if (m_MaxX < minX || m_MinX > maxX || m_MaxY < minY || m_MinY > maxY) return FALSE;
  return TRUE;
}

BOOL IsLinearIntersection(const OGRGeometry* intersection) {
  // GEOS answers an empty line string when nothing is shared.
  if (intersection == nullptr || intersection->IsEmpty()) return FALSE;
  // wkbFlatten drops the 2.5D flag, so a line string with heights also counts.
  const OGRwkbGeometryType type = wkbFlatten(intersection->getGeometryType());
  return type == wkbLineString || type == wkbMultiLineString;
}

namespace {
bool FiniteVertices(const CArray<xyhCoord, xyhCoord>& points) {
  for (INT_PTR i = 0; i < points.GetSize(); ++i)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) return false;
  return true;
}
}  // namespace

BOOL CMapPolyline::IntersectsGeometry(OGRGeometry* geometry) {
  // GEOS, which computes the intersection, can crash on a vertex that is no
  // number (a tower's corners of a footing wider than long).
  if (geometry == nullptr || !FiniteVertices(m_arPoint)) return FALSE;
  OGRLineString line;
  for (INT_PTR i = 0; i < m_arPoint.GetSize(); ++i) line.addPoint(m_arPoint[i].x, m_arPoint[i].y);
  // Intersection returns a new geometry, or null on failure; unique_ptr frees it.
  std::unique_ptr<OGRGeometry> cut(line.Intersection(geometry));
  return IsLinearIntersection(cut.get());
}

CArray<POINT, POINT> CMapPolyline::ToClient(CMapConvert* convert, BOOL closed) const {
  CArray<POINT, POINT> points;
  const INT_PTR n = m_arPoint.GetSize();
  // Example: 4 vertices closed give 5 points, the last equal to the first. An empty line gives 0
  // points even when closed.
  points.SetSize(n + (closed && n > 0 ? 1 : 0));
  for (INT_PTR i = 0; i < n; ++i) {
    long px = 0, py = 0;
    convert->WorldToClient(m_arPoint[i].x, m_arPoint[i].y, px, py);
    points[i].x = px;
    points[i].y = py;
  }
  if (closed && n > 0) points[n] = points[0];
  return points;
}

void CMapPolyline::DrawNumbers(CDC* dc, const CArray<POINT, POINT>& points, int n, CVertexNumberCells* cells) {
  for (int i = 0; i < n; ++i) {
    // Numbers are 1-based, so vertex 0 is written as "1" and offered to the cells as 1.
    if (cells && !cells->Take(points[i], i + 1)) continue;
    CString number;
    number.Format(u"%d", i + 1);
    dc->ExtTextOut(points[i].x, points[i].y, ETO_OPAQUE, nullptr, number);
  }
}

void CMapPolyline::Draw(CDC* dc, CMapConvert* convert, BOOL numbered, CVertexNumberCells* cells) {
  const int n = static_cast<int>(m_arPoint.GetSize());
  if (n < 2 || dc == nullptr || convert == nullptr) return;
  CArray<POINT, POINT> points = ToClient(convert, FALSE);
  // The line is left open: the first n points only.
  dc->Polyline(points.GetData(), n);
  if (numbered) DrawNumbers(dc, points, n, cells);
}

CString CMapPolyline::Label(int which) const {
  if (which == 0) return m_strLabel1;
  if (which == 1) return m_strLabel2;
  return CString();
}

void CMapPolyline::DrawLabelAt(CDC* dc, CMapConvert* convert, double x, double y, int which) const {
  CString text = Label(which);
  if (text.IsEmpty()) return;
  long px = 0, py = 0;
  convert->WorldToClient(x, y, px, py);
  // Example: an anchor at client (300, 120) gives the box (100, 110) to (500, 130).
  CRect box(px - 200, py - 10, px + 200, py + 10);
  dc->DrawText(text, &box, DT_CENTER | DT_VCENTER);
}

void CMapPolyline::DrawLabel(CDC* dc, CMapConvert* convert, int which) {
  if (m_arPoint.GetSize() < 2 || dc == nullptr || convert == nullptr) return;
  // Example: vertices (0, 0) and (10, 4) place the label at (5, 2) in world units, before
  // conversion.
  DrawLabelAt(dc, convert, (m_arPoint[0].x + m_arPoint[1].x) / 2, (m_arPoint[0].y + m_arPoint[1].y) / 2,
              which);
}

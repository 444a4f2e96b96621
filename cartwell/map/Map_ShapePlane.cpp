/*
 * Draws a polygon entity's single ring on a device context, either filled (optionally see-through)
 * or as an outline only, and answers point-in-polygon and label-position queries in map
 * coordinates. ScreenRing converts the stored vertices to client pixels. For large rings,
 * ThinScreenRing then clamps those pixels to a band around the view and drops repeated points and
 * axis-parallel runs in place, before Draw or DrawNoFill hands the array to GDI. PointInPlane
 * builds an OGR ring for the hit test, and GetTextPos uses it to move a label towards the window
 * side or corner the polygon covers.
 */
#include <ogr_geometry.h>

#include <algorithm>
#include <new>

#include "cartwell/Map_ShapeEntity.h"
#include "platform/Gdi.h"

namespace {

// Draw and DrawNoFill thin only rings with at least this many stored vertices, the stored closing
// vertex included.
constexpr int kThinFrom = 1000;  // vertices from which a ring is thinned
// Vertices are clamped to the view widened by this many pixels on each side, so far-off parts of
// the ring collapse onto the band's edge.
constexpr int kBand = 100;       // pixels kept around the view
constexpr int kRunFrom = 200;    // points above which axis-parallel runs collapse

// A colour with its top bit set counts as negative, and Draw then fills with whatever brush the DC
// already holds.
bool IsNegative(COLORREF c) { return static_cast<int32_t>(c) < 0; }

}  // namespace

// Returns m_nPointNum POINTs that the caller frees with delete[], or null if allocation fails;
// callers ensure m_nPointNum is at least 1. The last stored vertex is not converted: slot
// m_nPointNum-1 gets a copy of the first screen point instead.
POINT* CMap_ShapePlane::ScreenRing(CMap_ShapeConvert* convert) const {
  POINT* screen = new (std::nothrow) POINT[static_cast<size_t>(m_nPointNum)];
  if (!screen) return nullptr;
  for (int i = 0; i + 1 < m_nPointNum; ++i) {
    long px = 0, py = 0;
    convert->ShapeToClient(m_pPoints[i].x, m_pPoints[i].y, px, py);
    screen[i] = POINT{static_cast<LONG>(px), static_cast<LONG>(py)};
  }
  screen[m_nPointNum - 1] = screen[0];  // the closing vertex is the first one
  return screen;
}

// Rewrites points in place and returns the count n of ring vertices kept, then writes a closing
// copy of points[0] at index n. Because n is at most m_nPointNum-1, that slot is within the array.
int CMap_ShapePlane::ThinScreenRing(CMap_ShapeConvert* convert, POINT* points) const {
  const CRect view = convert->GetClientRect();
  const int count = m_nPointNum - 1;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    POINT p = points[i];
    p.x = std::clamp<LONG>(p.x, view.left - kBand, view.right + kBand);
    p.y = std::clamp<LONG>(p.y, view.top - kBand, view.bottom + kBand);
    // A clamped point is kept only if it differs from the last kept point; for example, vertices
    // at x = -5000 and -6000 with the same y both clamp to view.left-100 and become one.
    if (n == 0 || p.x != points[n - 1].x || p.y != points[n - 1].y) points[n++] = p;
  }
  // Applied only if more than kRunFrom points survive: a middle point sharing x (or y) with both
  // neighbours is overwritten, so (0,5),(0,9),(0,12) becomes (0,5),(0,12).
  if (n > kRunFrom) {
    int kept = std::min(n, 2);
    for (int i = 2; i < n; ++i) {
      const POINT& a = points[kept - 2];
      const POINT& b = points[kept - 1];
      const POINT& c = points[i];
      if ((a.x == b.x && b.x == c.x) || (a.y == b.y && b.y == c.y))
        points[kept - 1] = c;
      else
        points[kept++] = c;
    }
    n = kept;
  }
  points[n] = points[0];
  return n;
}

void CMap_ShapePlane::Draw(CDC* dc, CMap_ShapeConvert* convert, int semiTransparent) {
  if (!dc || !convert || m_nPointNum < 1) return;
  POINT* screen = ScreenRing(convert);
  if (!screen) return;
  CBrush own;
  CBrush* previous = nullptr;
  // The brush is created and selected only for a non-negative colour; otherwise previous stays
  // null and nothing is restored later.
  if (!IsNegative(m_FillColor)) {
    own.CreateSolidBrush(m_FillColor);
    previous = dc->SelectObject(&own);
  }
  // Unthinned, Polygon gets the m_nPointNum-1 distinct vertices, while Polyline also gets the
  // copied first vertex so the closing edge is drawn.
  int fillCount = m_nPointNum - 1, outlineCount = m_nPointNum;
  if (m_nPointNum >= kThinFrom) {
    fillCount = ThinScreenRing(convert, screen);
    // The outline count includes the closing copy that ThinScreenRing wrote at index fillCount.
    outlineCount = fillCount + 1;
  }
  if (semiTransparent) {
    // The fill is ANDed with the picture, so the map under it stays
    // visible; the outline is drawn plainly over it.
    const int oldRop = dc->SetROP2(R2_MASKPEN);
    dc->Polygon(screen, fillCount);
    dc->SetROP2(oldRop);
    dc->Polyline(screen, outlineCount);
  } else {
    dc->Polygon(screen, fillCount);
  }
  // The old brush goes back before own is destroyed at scope exit.
  if (previous) dc->SelectObject(previous);
  delete[] screen;
}

void CMap_ShapePlane::DrawNoFill(CDC* dc, CMap_ShapeConvert* convert) {
  if (!dc || !convert || m_nPointNum < 1) return;
  POINT* screen = ScreenRing(convert);
  if (!screen) return;
  int count = m_nPointNum;
  if (m_nPointNum >= kThinFrom) count = ThinScreenRing(convert, screen) + 1;
  dc->Polyline(screen, count);
  delete[] screen;
}

// The ring is built from all stored vertices but the last, and closeRings adds a copy of the
// first; this returns 1 or 0, and 0 for fewer than 2 stored vertices.
int CMap_ShapePlane::PointInPlane(double x, double y) const {
  if (m_nPointNum < 2) return 0;
  OGRLinearRing ring;
  ring.setNumPoints(m_nPointNum - 1, FALSE);
  for (int i = 0; i + 1 < m_nPointNum; ++i) ring.setPoint(i, m_pPoints[i].x, m_pPoints[i].y);
  ring.closeRings();
  const OGRPoint at(x, y);
  return ring.isPointInRing(&at) ? 1 : 0;
}

// Writes -1,-1 and returns 0 for fewer than 3 vertices or when no vertex lies inside w. Otherwise
// the label goes at the centre of the bounding box of the vertices inside w.
int CMap_ShapePlane::GetTextPos(float& x, float& y, RangeData w, int refine) const {
  x = y = -1;
  if (m_nPointNum < 3) return 0;
  bool any = false;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < m_nPointNum; ++i) {
    const ShapeVertex& v = m_pPoints[i];
    if (v.x < w.MinX || v.x > w.MaxX || v.y < w.MinY || v.y > w.MaxY) continue;
    if (!any) {
      minX = maxX = v.x;
      minY = maxY = v.y;
      any = true;
    } else {
      minX = std::min(minX, v.x);
      maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y);
      maxY = std::max(maxY, v.y);
    }
  }
  if (!any) return 0;
  x = (minX + maxX) / 2;
  y = (minY + maxY) / 2;
  if (!refine) return 1;
  // Move the label halfway towards the side or corner of the window that
  // the polygon covers.
  const int code = (PointInPlane(w.MinX, w.MinY) ? 1 : 0) | (PointInPlane(w.MinX, w.MaxY) ? 2 : 0) |
                   (PointInPlane(w.MaxX, w.MaxY) ? 4 : 0) | (PointInPlane(w.MaxX, w.MinY) ? 8 : 0);
  double nx = x, ny = y;
  // Bits: 1 = (MinX,MinY), 2 = (MinX,MaxY), 4 = (MaxX,MaxY), 8 = (MaxX,MinY). With code 3 (both
  // MinX corners inside), x moves halfway to MinX. With 11 (all but MaxX,MaxY), x and y move
  // towards MinX and MinY. Codes 0, 5, 10 and 15 keep the centre.
  switch (code) {
    case 1:
    case 11:
      nx = (x + w.MinX) / 2, ny = (y + w.MinY) / 2;
      break;
    case 2:
    case 7:
      nx = (x + w.MinX) / 2, ny = (y + w.MaxY) / 2;
      break;
    case 3:
      nx = (x + w.MinX) / 2;
      break;
    case 4:
    case 14:
      nx = (x + w.MaxX) / 2, ny = (y + w.MaxY) / 2;
      break;
    case 6:
      ny = (y + w.MaxY) / 2;
      break;
    case 8:
    case 13:
      nx = (x + w.MaxX) / 2, ny = (y + w.MinY) / 2;
      break;
    case 9:
      ny = (y + w.MinY) / 2;
      break;
    case 12:
      nx = (x + w.MaxX) / 2;
      break;
    default:
      break;
  }
  x = static_cast<float>(nx);
  y = static_cast<float>(ny);
  return 1;
}

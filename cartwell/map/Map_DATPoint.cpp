/*
 * A survey point tests itself against a range in its stored coordinates and draws itself as a
 * filled square around its screen position, with an optional label. When a geodetic converter is
 * passed, the stored values are taken as degrees and projected before the point goes to the
 * screen.
 */
#include "cartwell/Map_DATPoint.h"

#include <cmath>

#include "cartwell/CoordinateConvert.h"
#include "cartwell/MapConvert.h"
#include "platform/Gdi.h"

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

int CMap_DATPoint::IsPointInRange(RangeData range) const {
  // The bounds are inclusive, so a point on the edge of the range counts as inside.
  if (m_Point.x < range.MinX || m_Point.x > range.MaxX || m_Point.y < range.MinY || m_Point.y > range.MaxY) return 0;
  return 1;
}

void CMap_DATPoint::OnDraw(CDC* dc, CMapConvert* convert, CCoordinateConvert* geodetic, int size,
                           int labelMode) const {
  if (!dc || !convert) return;
  double x = m_Point.x, y = m_Point.y;
  if (geodetic) {
    double h = 0.0;
    geodetic->BLHToxyh(m_Point.x * kDegToRad, m_Point.y * kDegToRad, m_Point.h, x, y, h);
  }
  long px = 0, py = 0;
  convert->WorldToClient(x, y, px, py);
  const int cx = static_cast<int>(px), cy = static_cast<int>(py);
  // The half-side is size, so size 2 gives a square from cx-2 to cx+2 that is 4 pixels across.
  const POINT square[4] = {{cx - size, cy - size}, {cx + size, cy - size}, {cx + size, cy + size}, {cx - size, cy + size}};
  dc->Polygon(square, 4);
  // A labelMode of 0 shows the name, 1 shows the mark, and any other value draws no label.
  const CString* label = labelMode == 0 ? &m_Name : labelMode == 1 ? &m_Mark : nullptr;
  if (!label) return;
  // The label box starts 5 pixels right of the point and is 400 pixels wide and 20 tall, centred
  // vertically on the point.
  CRect box(cx + 5, cy - 8, cx + 405, cy + 12);
  dc->DrawText(*label, &box, DT_LEFT | DT_VCENTER);
}

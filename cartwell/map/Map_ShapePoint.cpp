/*
 * Draws a point entity as a square, halfSize pixels from its centre to each side, at its client
 * position, unless that position lies outside the client rectangle.
 */
#include "cartwell/Map_ShapeEntity.h"
#include "platform/Gdi.h"

void CMap_ShapePoint::Draw(CDC* dc, CMap_ShapeConvert* convert, int halfSize) {
  if (!dc || !convert) return;
  long px = 0, py = 0;
  convert->ShapeToClient(m_fX, m_fY, px, py);
  const POINT at{static_cast<LONG>(px), static_cast<LONG>(py)};
  if (!convert->GetClientRect().PtInRect(at)) return;  // symbols only for points on the screen
  const LONG h = halfSize;
  const POINT square[4] = {{at.x - h, at.y - h}, {at.x + h, at.y - h}, {at.x + h, at.y + h}, {at.x - h, at.y + h}};
  dc->Polygon(square, 4);
}

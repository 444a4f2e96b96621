/*
 * Draws a text entity's field string at its client position, raised five pixels.
 */
#include "cartwell/Map_ShapeEntity.h"
#include "platform/Gdi.h"

void CMap_ShapeText::Draw(CDC* dc, CMap_ShapeConvert* convert) {
  if (!dc || !convert) return;
  long px = 0, py = 0;
  convert->ShapeToClient(m_fX, m_fY, px, py);
  dc->ExtTextOut(static_cast<int>(px), static_cast<int>(py) - 5, ETO_CLIPPED, nullptr, m_strFieldText);
}

/*
 * Holds one line feature's vertices in an array sized once at construction and owned by the
 * entity. Draw maps each vertex through the converter to client pixels for a single Polyline call,
 * and GetTextPos gives the label anchor.
 */
#include <new>

#include "cartwell/Map_ShapeEntity.h"
#include "platform/Gdi.h"

CMap_ShapeLine::CMap_ShapeLine(int pointNum, long fid) : m_lFID(fid) {
  if (pointNum < 1) return;
  // Out of memory the entity stays empty; the loader drops it.
  m_pPoints = new (std::nothrow) ShapeVertex[static_cast<size_t>(pointNum)];
  if (m_pPoints) m_nPointNum = pointNum;
}

CMap_ShapeLine::~CMap_ShapeLine() { delete[] m_pPoints; }

void CMap_ShapeLine::Draw(CDC* dc, CMap_ShapeConvert* convert) {
  if (!dc || !convert || m_nPointNum < 1) return;
  POINT* screen = new (std::nothrow) POINT[static_cast<size_t>(m_nPointNum)];
  if (!screen) return;
  for (int i = 0; i < m_nPointNum; ++i) {
    long px = 0, py = 0;
    convert->ShapeToClient(m_pPoints[i].x, m_pPoints[i].y, px, py);
    screen[i] = POINT{static_cast<LONG>(px), static_cast<LONG>(py)};
  }
  dc->Polyline(screen, m_nPointNum);
  delete[] screen;
}

void CMap_ShapeLine::GetTextPos(float& x, float& y) const {
  if (m_nPointNum < 1) return;  // nothing to place a label on
  if (m_nPointNum < 2) {
    x = m_pPoints[0].x;
    y = m_pPoints[0].y;
    return;
  }
  // The anchor is the midpoint of the first segment, whatever the line's length: (0,0)-(4,2) gives
  // (2,1).
  x = (m_pPoints[0].x + m_pPoints[1].x) / 2;
  y = (m_pPoints[0].y + m_pPoints[1].y) / 2;
}

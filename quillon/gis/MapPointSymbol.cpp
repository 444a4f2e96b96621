/*
 * Keeps a point feature's position as the first element of m_arPoint and draws it through
 * CMapConvert's world-to-client conversion. Each query returns FALSE, or zeros, without a
 * position. Each draw method does nothing without a position or with a null dc or convert.
 * SetPoint keeps the array at one element.
 */
#include "gis/MapPointSymbol.h"

#include "gis/MapRange.h"

CMapPointSymbol::CMapPointSymbol() = default;
CMapPointSymbol::~CMapPointSymbol() = default;

void CMapPointSymbol::SetPoint(double x, double y, double h) {
  m_arPoint.RemoveAll();
  m_arPoint.Add(xyhCoord{x, y, h});
}

xyhCoord CMapPointSymbol::GetPoint() const {
  if (m_arPoint.GetSize() == 0) return xyhCoord{};
  return m_arPoint[0];
}

BOOL CMapPointSymbol::GetRange(double& minX, double& maxX, double& minY, double& maxY, BOOL merge) {
  if (m_arPoint.GetSize() == 0) return FALSE;
  const xyhCoord p = m_arPoint[0];
  // The point counts as a range of zero size.
  gis::PutRange(p.x, p.x, p.y, p.y, minX, maxX, minY, maxY, merge);
  return TRUE;
}

BOOL CMapPointSymbol::IsInRange(double minX, double maxX, double minY, double maxY) {
  if (m_arPoint.GetSize() == 0) return FALSE;
  const xyhCoord p = m_arPoint[0];
  return (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY) ? TRUE : FALSE;
}

void CMapPointSymbol::DrawSymbol(CDC* dc, CMapConvert* convert, CString text) {
  if (m_arPoint.GetSize() == 0 || dc == nullptr || convert == nullptr) return;
  long px = 0, py = 0;
  convert->WorldToClient(m_arPoint[0].x, m_arPoint[0].y, px, py);
  dc->ExtTextOut(px - 10, py - 10, ETO_OPAQUE, nullptr, text);
}

void CMapPointSymbol::DrawRect(CDC* dc, int h, CMapConvert* convert) {
  if (m_arPoint.GetSize() == 0 || dc == nullptr || convert == nullptr) return;
  long px = 0, py = 0;
  convert->WorldToClient(m_arPoint[0].x, m_arPoint[0].y, px, py);
  const LONG x = static_cast<LONG>(px), y = static_cast<LONG>(py);
  // Example: h 3 at client (100, 50) gives corners (97, 47) to (103, 53).
  POINT square[4] = {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}};
  dc->Polygon(square, 4);
}

void CMapPointSymbol::DrawLabel(CDC* dc, CMapConvert* convert, int which) {
  if (m_arPoint.GetSize() == 0 || dc == nullptr || convert == nullptr) return;
  // Any which other than 0 or 1 gives empty text, and nothing is drawn.
  CString text = which == 0 ? m_strLabel1 : which == 1 ? m_strLabel2 : CString();
  if (text.IsEmpty()) return;
  long px = 0, py = 0;
  convert->WorldToClient(m_arPoint[0].x, m_arPoint[0].y, px, py);
  // The box starts 5 pixels right of the point and runs from 8 pixels above it to 12 below.
  CRect box(px + 5, py - 8, px + 405, py + 12);
  // Without DT_SINGLELINE the vertical-centre flag is ignored: the label
  // stands at the top of its box.
  dc->DrawText(text, &box, DT_VCENTER);
}

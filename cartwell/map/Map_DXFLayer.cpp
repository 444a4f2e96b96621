/*
 * Holds one colour group's records in five owning lists and draws them onto a device context with
 * one pen and one brush in the group's colour. Records come in through the AddData overloads,
 * which take ownership of each non-null pointer. VertexCount counts points, texts and ellipses as
 * one each and lines and planes by their vertices. Draw fills planes first, then puts lines,
 * ellipses, points and texts over them.
 */
#include "cartwell/Map_DXFLayer.h"

#include <dxflib/dl_codes.h>

#include "cartwell/MapConvert.h"
#include "platform/Gdi.h"

namespace {
template <typename T>
int Append(std::vector<std::unique_ptr<T>>& list, T* p) {
  // A null record adds nothing and returns 0; otherwise the list takes ownership and 1 is
  // returned.
  if (!p) return 0;
  list.emplace_back(p);
  return 1;
}
}  // namespace

int CMap_DXFLayer::AddData(CMap_DXFPointData* p) { return Append(m_Points, p); }
int CMap_DXFLayer::AddData(CMap_DXFLineData* p) { return Append(m_Lines, p); }
int CMap_DXFLayer::AddData(CMap_DXFPlaneData* p) { return Append(m_Planes, p); }
int CMap_DXFLayer::AddData(CMap_DXFTextData* p) { return Append(m_Texts, p); }
int CMap_DXFLayer::AddData(CMap_DXFEllipseData* p) { return Append(m_Ellipses, p); }

size_t CMap_DXFLayer::VertexCount() const {
  size_t n = m_Points.size() + m_Texts.size() + m_Ellipses.size();
  for (const auto& l : m_Lines) n += static_cast<size_t>(l->GetPointNum());
  for (const auto& l : m_Planes) n += static_cast<size_t>(l->GetPointNum());
  return n;
}

bool CMap_DXFLayer::ColorOf(int index, COLORREF* color) {
  // A by-layer colour whose layer is missing stays 256; negative numbers
  // are switched-off layers and are not drawn.
  if (index == 256) index = 7;
  if (index < 0 || index > 255) return false;
  const double* row = dxfColors[index];
  *color = RGB(static_cast<BYTE>(row[0] * 255), static_cast<BYTE>(row[1] * 255), static_cast<BYTE>(row[2] * 255));
  return true;
}

void CMap_DXFLayer::Draw(CDC* dc, unsigned long background) const {
  if (!dc) return;
  COLORREF color = 0;
  if (!ColorOf(m_nColor, &color)) return;
  // A group whose colour equals the background is drawn inverted, so for example white on a white
  // background becomes black.
  if (color == background) color ^= 0xFFFFFF;
  CPen pen(m_nPenStyle, m_nPenWidth, color);
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush brush(color);
  CBrush* oldBrush = dc->SelectObject(&brush);
  // The group's brush is selected only while planes draw; the previous brush is back before lines,
  // ellipses, points and texts.
  for (const auto& e : m_Planes) e->Draw(dc, m_pConvert);
  dc->SelectObject(oldBrush);
  brush.DeleteObject();
  for (const auto& e : m_Lines) e->Draw(dc, m_pConvert);
  for (const auto& e : m_Ellipses) e->Draw(dc, m_pConvert);
  for (const auto& e : m_Points) e->Draw(dc, m_pConvert);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  for (const auto& e : m_Texts) {
    dc->SetTextColor(color);
    e->Draw(dc, m_pConvert);
  }
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
}

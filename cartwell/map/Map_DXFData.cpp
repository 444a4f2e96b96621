#include "cartwell/Map_DXFData.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "cartwell/MapConvert.h"
#include "platform/Gdi.h"

namespace {
CPoint ToScreen(CMapConvert* convert, CVector p) {
  long px = 0, py = 0;
  convert->WorldToClient(p.x, p.y, px, py);
  return CPoint(static_cast<int>(px), static_cast<int>(py));
}

// The screen points of a line or plane, or empty when there is no room.
std::vector<POINT> ToScreen(CMapConvert* convert, const std::vector<CVector>& points) {
  std::vector<POINT> out;
  try {
    out.reserve(points.size());
  } catch (const std::bad_alloc&) {
    return out;
  }
  for (const CVector& p : points) out.push_back(ToScreen(convert, p));
  return out;
}

// True when no pixel of the outline can fall on the device: zoomed in, most
// of a drawing lies far off the screen, and handing such outlines over only
// costs their clipping.
bool OffDevice(const CDC* dc, const std::vector<POINT>& screen) {
  RECT box{};
  if (dc->GetClipBox(&box) == ERROR) return false;
  long left = screen[0].x, right = left, top = screen[0].y, bottom = top;
  for (const POINT& p : screen) {
    left = std::min<long>(left, p.x);
    right = std::max<long>(right, p.x);
    top = std::min<long>(top, p.y);
    bottom = std::max<long>(bottom, p.y);
  }
  // A margin wider than any pen these outlines are drawn with.
  constexpr long kMargin = 8;
  return right < box.left - kMargin || left > box.right + kMargin || bottom < box.top - kMargin ||
         top > box.bottom + kMargin;
}
}  // namespace

void CMap_DXFPointData::Draw(CDC* dc, CMapConvert* convert) const {
  if (!dc || !convert) return;
  const CPoint p = ToScreen(convert, m_Point);
  dc->MoveTo(p.x - 1, p.y);
  dc->LineTo(p.x, p.y);
}

void CMap_DXFLineData::SetPoint(int index, CVector p) {
  if (index < 0 || index >= GetPointNum()) return;
  m_Points[static_cast<size_t>(index)] = p;
}

void CMap_DXFLineData::Draw(CDC* dc, CMapConvert* convert) const {
  if (!dc || !convert || m_Points.empty()) return;
  const std::vector<POINT> screen = ToScreen(convert, m_Points);
  if (screen.size() != m_Points.size() || OffDevice(dc, screen)) return;
  dc->Polyline(screen.data(), static_cast<int>(screen.size()));
}

void CMap_DXFPlaneData::Draw(CDC* dc, CMapConvert* convert) const {
  if (!dc || !convert || m_Points.empty()) return;
  const std::vector<POINT> screen = ToScreen(convert, m_Points);
  if (screen.size() != m_Points.size() || OffDevice(dc, screen)) return;
  dc->Polygon(screen.data(), static_cast<int>(screen.size()));
}

void CMap_DXFTextData::Draw(CDC* dc, CMapConvert* convert) const {
  if (!dc || !convert) return;
  const CPoint p = ToScreen(convert, m_Pos);
  const long height = convert->GetScreenLength(m_dHeight);
  if (height < 4) {
    dc->MoveTo(p.x - 1, p.y);
    dc->LineTo(p.x + 1, p.y);
    return;
  }
  const CRect client = convert->GetClientRect();
  if (p.x < client.left || p.x > client.right || p.y < client.top || p.y > client.bottom) return;
  // The escapement is in tenths of a degree: the angle is taken as the turn
  // it makes, so that any number of whole turns fits; no number draws level.
  const double turn = std::fmod(m_dAngle, 360.0);
  const int escapement = std::isfinite(turn) ? static_cast<int>(turn * 10) : 0;
  CFont font;
  font.CreateFont(static_cast<int>(height), 0, escapement, 0, 400, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0x20, u"");
  CFont* old = dc->SelectObject(&font);
  dc->SetTextAlign(static_cast<UINT>(m_nHorizontal | m_nVertical));
  dc->ExtTextOut(p.x, p.y, ETO_CLIPPED, nullptr, m_strText.GetString(), static_cast<UINT>(m_strText.GetLength()),
                 nullptr);
  dc->SelectObject(old);
}

void CMap_DXFEllipseData::Draw(CDC* dc, CMapConvert* convert) const {
  if (!dc || !convert) return;
  const CPoint p = ToScreen(convert, m_Center);
  const long rx = convert->GetScreenLength(m_dRadius1);
  const long ry = convert->GetScreenLength(m_dRadius2);
  const CRect client = convert->GetClientRect();
  if (p.x - rx > client.right || p.x + rx < client.left || p.y - ry > client.bottom || p.y + ry < client.top) return;
  dc->Ellipse(static_cast<int>(p.x - rx), static_cast<int>(p.y - ry), static_cast<int>(p.x + rx),
              static_cast<int>(p.y + ry));
}

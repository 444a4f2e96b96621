// Navigation, selection and snapping of the map manager.
#include <cmath>
#include <cstdlib>

#include "cartwell/MapManage.h"
#include "platform/Wnd.h"

void CMapManage::SetClientRect(CRect rect) {
  // Rectangles under 5 pixels on either side, and an unchanged rectangle, queue no pass.
  if (rect.Width() < 5 || rect.Height() < 5) return;
  if (rect == m_MapConvert.GetClientRect()) return;
  // The generation is bumped before the guard is taken. A pass holding the guard then finds itself
  // outdated at its next layer check and stops with the old back buffer, so the guard frees
  // quickly.
  AnnounceChange();
  {
    CMapDrawGuard hold;
    m_MapConvert.SetClientRect(rect);
  }
  RequestDraw();
}

void CMapManage::SetStartCorAndScale(xyhCoord start, double scale, int redraw) {
  const xyhCoord s = m_MapConvert.GetStartCor();
  const bool changed = std::fabs(s.x - start.x) >= 1e-7 || std::fabs(s.y - start.y) >= 1e-7 ||
                       std::fabs(m_MapConvert.GetScale() - scale) >= 1e-7;
  // Changes under 1e-7 count as none; redraw still queues a pass for an unchanged view.
  if (!changed && !redraw) return;
  if (changed) {
    // The guard lasts only to the end of this block, so it is released before RequestDraw.
    AnnounceChange();
    CMapDrawGuard hold;
    m_MapConvert.SetStartCor(start);
    m_MapConvert.SetScale(scale);
    m_MapConvert.ConfigSave();
  }
  RequestDraw();
}

// World x runs up the client's height and world y along its width. With scale 2, a 400x300 client
// and centre (1000, 500), the start is (700, 100). The third argument is unused, and a pass is
// always queued.
void CMapManage::SetCenter(double x, double y, int) {
  const double s = m_MapConvert.GetScale();
  const CRect client = m_MapConvert.GetClientRect();
  xyhCoord start{x - s * client.Height() / 2.0, y - s * client.Width() / 2.0, 0.0};
  SetStartCorAndScale(start, s, 1);
}

// The x extent is measured against the client height and the y extent against the width. The
// larger ratio is kept, floored and widened by a tenth. Box x 0..600, y 0..400 on a 400x300 client
// gives ratios 2 and 1, scale 2.2 and start (-30, -240).
int CMapManage::CalScale(double minX, double minY, double maxX, double maxY, xyhCoord& start, double& scale) {
  if (maxX < minX || maxY < minY) return 0;
  const CRect client = m_MapConvert.GetClientRect();
  const double w = client.Width(), h = client.Height();
  const double sx = (maxX - minX) / h;
  const double sy = (maxY - minY) / w;
  double fit = sx > sy ? sx : sy;
  if (!(fit >= 0.01)) fit = 0.01;  // also catches an empty client rectangle
  fit *= 1.1;
  scale = fit;
  start.x = (minX + maxX) / 2 - fit * h / 2;
  start.y = (minY + maxY) / 2 - fit * w / 2;
  start.h = 0.0;
  return 1;
}

void CMapManage::ComputeStartCor(xyhCoord position, int& moved) {
  moved = 0;
  const double s = m_MapConvert.GetScale();
  const CRect client = m_MapConvert.GetClientRect();
  const xyhCoord start = m_MapConvert.GetStartCor();
  const double hx = client.Height() * s / 2;
  const double hy = client.Width() * s / 2;
  // Recentres only when the position lies more than half the visible extent from the view's centre
  // on either axis.
  if (std::fabs(position.x - start.x - hx) > hx || std::fabs(position.y - start.y - hy) > hy) {
    SetStartCorAndScale(xyhCoord{position.x - hx, position.y - hy, 0.0}, s, 1);
    moved = 1;
  }
}

int CMapManage::ZoomIn(CPoint p1, CPoint p2) {
  const double s0 = m_MapConvert.GetScale();
  const CRect client = m_MapConvert.GetClientRect();
  const int w = client.Width(), h = client.Height();
  const CPoint c(static_cast<int>((p1.x + p2.x) / 2 + 0.5), static_cast<int>((p1.y + p2.y) / 2 + 0.5));
  xyhCoord centre;
  m_MapConvert.ClientToWorld(c, centre);
  // A drag 5 pixels or less in either direction counts as a click, which zooms onto 80% of the
  // client. With CalScale's tenth added, the new scale is 0.88 of the old one.
  const bool click = !(std::abs(p1.x - p2.x) > 5 && std::abs(p1.y - p2.y) > 5);
  if (click) {
    p1 = CPoint(static_cast<int>(c.x - 0.8 * w / 2 + 0.5), static_cast<int>(c.y - 0.8 * h / 2 + 0.5));
    p2 = CPoint(static_cast<int>(c.x + 0.8 * w / 2 + 0.5), static_cast<int>(c.y + 0.8 * h / 2 + 0.5));
  }
  xyhCoord a, b;
  m_MapConvert.ClientToWorld(p1, a);
  m_MapConvert.ClientToWorld(p2, b);
  xyhCoord start;
  double ns = 0.0;
  if (!CalScale(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), start, ns)) return 0;
  // Keeps the clicked world point at its own pixel rather than at the client's centre.
  if (click) {
    start.x = centre.x - ns * (h - c.y);
    start.y = centre.y - ns * c.x;
  }
  // The preview stretches a w2 by h2 region centred on the point over the buffer before the real
  // pass. At 0.88 on a 400-pixel width, that region is 352 wide.
  const int w2 = static_cast<int>(w * ns / s0 + 0.5);
  const int h2 = static_cast<int>(h * ns / s0 + 0.5);
  DrawChange(&m_BufferLayer, 0, 0, w, h, c.x - w2 / 2, c.y - h2 / 2, w2, h2);
  SetStartCorAndScale(start, ns, 1);
  return 1;
}

int CMapManage::ZoomOut(CPoint p1, CPoint p2) {
  const double s0 = m_MapConvert.GetScale();
  const CRect client = m_MapConvert.GetClientRect();
  const int w = client.Width(), h = client.Height();
  const CPoint c(static_cast<int>((p1.x + p2.x) / 2 + 0.5), static_cast<int>((p1.y + p2.y) / 2 + 0.5));
  xyhCoord centre;
  m_MapConvert.ClientToWorld(c, centre);
  xyhCoord a, b;
  // A drag makes the whole client fit the dragged box: m0 is the old scale times the larger
  // client-to-box ratio. A click takes 125% of the client instead, giving 1.375 of the old scale.
  if (std::abs(p1.x - p2.x) > 5 && std::abs(p1.y - p2.y) > 5) {
    const double rw = static_cast<double>(w) / std::abs(p1.x - p2.x);
    const double rh = static_cast<double>(h) / std::abs(p1.y - p2.y);
    const double m0 = s0 * (rw > rh ? rw : rh);
    a = xyhCoord{centre.x + m0 * c.y, centre.y - m0 * c.x, 0.0};
    b = xyhCoord{centre.x - m0 * (h - c.y), centre.y + m0 * (w - c.x), 0.0};
  } else {
    const CPoint p(static_cast<int>(c.x - 1.25 * w / 2 + 0.5), static_cast<int>(c.y - 1.25 * h / 2 + 0.5));
    const CPoint q(static_cast<int>(c.x + 1.25 * w / 2 + 0.5), static_cast<int>(c.y + 1.25 * h / 2 + 0.5));
    m_MapConvert.ClientToWorld(p, a);
    m_MapConvert.ClientToWorld(q, b);
  }
  xyhCoord start;
  double ns = 0.0;
  if (!CalScale(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), start, ns)) return 0;
  start.x = centre.x - ns * (h - c.y);
  start.y = centre.y - ns * c.x;
  const int w2 = static_cast<int>(w * ns / s0 + 0.5);
  const int h2 = static_cast<int>(h * ns / s0 + 0.5);
  // Places the source so that pixel c maps onto itself. With w 400, c.x 100 and w2 550, xs is -37.
  const int xs = w > 0 ? static_cast<int>(c.x - static_cast<double>(w2) * c.x / w + 0.5) : 0;
  const int ys = h > 0 ? static_cast<int>(c.y - static_cast<double>(h2) * c.y / h + 0.5) : 0;
  DrawChange(&m_BufferLayer, 0, 0, w, h, xs, ys, w2, h2);
  SetStartCorAndScale(start, ns, 1);
  return 1;
}

int CMapManage::Move(CPoint from, CPoint to) {
  if (from == to) return 0;
  const double s = m_MapConvert.GetScale();
  const CRect client = m_MapConvert.GetClientRect();
  const int dx = to.x - from.x, dy = to.y - from.y;
  DrawChange(&m_BufferLayer, dx, dy, client.Width(), client.Height(), 0, 0, client.Width(), client.Height());
  const xyhCoord start = m_MapConvert.GetStartCor();
  // World x grows upward, so a downward drag raises start.x. Dragging 10 pixels right at scale 2
  // lowers start.y by 20.
  SetStartCorAndScale(xyhCoord{start.x - (from.y - to.y) * s, start.y - (to.x - from.x) * s, 0.0}, s, 1);
  return 1;
}

namespace {
// A layer takes part in selection and snapping only when both its Visible and Select flags are
// set.
bool Selectable(CMapLayer* layer) {
  if (!layer) return false;
  const MapConfigItem item = layer->GetMapItem();
  return item.Visible && item.Select;
}
}  // namespace

int CMapManage::SelectEntity(CPoint p1, CPoint p2) {
  CMapDrawGuard hold;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (Selectable(m_MapLayerArray[i])) m_MapLayerArray[i]->SelectEntity(p1, p2);
  for (INT_PTR i = 0; i < m_OverlayLayerArray.GetSize(); ++i)
    if (Selectable(m_OverlayLayerArray[i])) m_OverlayLayerArray[i]->SelectEntity(p1, p2);
  return 1;
}

// Without a context, the view's own is borrowed and released after the guard ends. Base layers run
// last to first, as in the drawing pass.
void CMapManage::DrawSelectEntity(CDC* dc) {
  CDC* own = nullptr;
  if (!dc) {
    if (!m_pOwnerView || !m_pOwnerView->GetSafeHwnd()) return;
    own = m_pOwnerView->GetDC();
    if (!own) return;
    dc = own;
  }
  {
    CMapDrawGuard hold;
    for (INT_PTR i = m_MapLayerArray.GetSize() - 1; i >= 0; --i)
      if (Selectable(m_MapLayerArray[i])) m_MapLayerArray[i]->DrawSelectEntity(dc);
    for (INT_PTR i = m_OverlayLayerArray.GetSize() - 1; i >= 0; --i)
      if (Selectable(m_OverlayLayerArray[i])) m_OverlayLayerArray[i]->DrawSelectEntity(dc);
  }
  if (own) m_pOwnerView->ReleaseDC(own);
}

void CMapManage::ClearSelectEntity() {
  CMapDrawGuard hold;
  // Every non-null base layer is cleared, whatever its flags.
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (m_MapLayerArray[i]) m_MapLayerArray[i]->ClearSelectEntity();
}

int CMapManage::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  CMapDrawGuard hold;
  // Overlays are tried before base layers, and the first layer reporting a catch wins.
  for (INT_PTR i = 0; i < m_OverlayLayerArray.GetSize(); ++i)
    if (Selectable(m_OverlayLayerArray[i]) && m_OverlayLayerArray[i]->GetCatchCoordinate(point, result)) return 1;
  for (INT_PTR i = 0; i < m_MapLayerArray.GetSize(); ++i)
    if (Selectable(m_MapLayerArray[i]) && m_MapLayerArray[i]->GetCatchCoordinate(point, result)) return 1;
  return 0;
}

/*
 * Handles zoom, pan, select and measure gestures on the CMapManage that each event gives as its
 * source. A left press records m_ptDown, where (-1,-1) means no press. A mouse move then draws a
 * XOR rubber rectangle or a shifted redraw, and the release applies the operation and clears the
 * press. In measure mode, each press adds a snapped or converted world point and redraws the whole
 * path with segment lengths, running totals and, from three points on, the enclosed area.
 */
#include "cartwell/MouseListenerView.h"

#include <cmath>
#include <vector>

#include "cartwell/Geometry_AreaPerimeter.h"
#include "cartwell/MapManage.h"
#include "cartwell/MouseListenerManage.h"
#include "platform/Wnd.h"

namespace {

// A press counts as absent if either coordinate is -1.
bool HasDown(CPoint p) { return p.x != -1 && p.y != -1; }

// The view's DC for drawing outside a paint, released on scope exit.
class ViewDC {
 public:
  // A DC is taken only from a window that has a handle; otherwise get() returns null and callers
  // stop.
  explicit ViewDC(CWnd* view) : view_(view) {
    if (view_ && view_->GetSafeHwnd()) dc_ = view_->GetDC();
  }
  ~ViewDC() {
    if (dc_) view_->ReleaseDC(dc_);
  }
  ViewDC(const ViewDC&) = delete;
  ViewDC& operator=(const ViewDC&) = delete;
  CDC* get() const { return dc_; }

 private:
  CWnd* view_;
  CDC* dc_ = nullptr;
};

}  // namespace

CMouseListenerView::CMouseListenerView() : m_ptDown(-1, -1) {}

void CMouseListenerView::OnCancel() {
  m_arMeasurePoint.RemoveAll();
  m_ptDown = CPoint(-1, -1);
}

// A new press forgets any rubber corner left from an earlier drag.
void CMouseListenerView::OnLButtonDown(CMouseEvent* event) {
  if (!event || !event->GetSource()) return;
  m_ptDown = event->GetPoint();
  m_arRubberPoint.RemoveAll();
  if (event->GetOperate() == MAP_OPERATE_MEASURE) MeasureStep(event->GetSource(), event->GetPoint());
}

// If a catch coordinate is found, the point snaps to it and p moves to that point's client
// position; otherwise p is converted to world coordinates. The first point is only stored, with
// nothing drawn.
void CMouseListenerView::MeasureStep(void* source, CPoint p) {
  auto* map = static_cast<CMapManage*>(source);
  CMapConvert& convert = map->m_MapConvert;
  SurveyCoord caught;
  xyhCoord point;
  if (map->GetCatchCoordinate(p, caught)) {
    point = caught.Coord;
    convert.WorldToClient(point, p);
  } else {
    convert.ClientToWorld(p, point);
  }
  if (m_arMeasurePoint.IsEmpty()) {
    m_arMeasurePoint.Add(point);
    return;
  }
  // The map is redrawn at zero offset, then the whole path is drawn again from the stored points.
  map->Draw_ToView(0, 0);
  ViewDC view(map->GetOwnerView());
  CDC* dc = view.get();
  if (!dc) return;
  std::vector<POINT> screen;
  screen.reserve(static_cast<size_t>(m_arMeasurePoint.GetSize()) + 1);
  CGeometry_AreaPerimeter area;
  for (INT_PTR i = 0; i < m_arMeasurePoint.GetSize(); ++i) {
    area.Add(m_arMeasurePoint[i]);
    CPoint s;
    convert.WorldToClient(m_arMeasurePoint[i], s);
    screen.push_back(s);
  }
  // A press on the same pixel as the last point adds no point, after the map has already been
  // redrawn.
  if (screen.back().x == p.x && screen.back().y == p.y) return;
  area.Add(point);
  screen.push_back(p);
  m_arMeasurePoint.Add(point);
  const int n = static_cast<int>(m_arMeasurePoint.GetSize());

  CPen green(PS_SOLID, 2, RGB(0, 255, 0));
  CPen* oldPen = dc->SelectObject(&green);
  const COLORREF oldText = dc->SetTextColor(RGB(0, 255, 0));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->Polyline(screen.data(), n);
  double total = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const xyhCoord& a = m_arMeasurePoint[i];
    const xyhCoord& b = m_arMeasurePoint[i + 1];
    // Planar distance in world units, labelled with an m suffix; total accumulates it, so each
    // vertex shows the length up to it.
    const double d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    total += d;
    const int mx = static_cast<int>((screen[i].x + screen[i + 1].x) / 2.0 + 0.5);
    const int my = static_cast<int>((screen[i].y + screen[i + 1].y) / 2.0 + 0.5);
    CString text;
    text.Format(u"%.2fm", d);
    // Labels sit in 200 by 20 pixel boxes starting 4 pixels right of the segment's midpoint or end
    // vertex.
    CRect middle(mx + 4, my - 8, mx + 204, my + 12);
    dc->DrawText(text, &middle, DT_VCENTER);
    text.Format(u"%.2fm", total);
    const POINT& e = screen[i + 1];
    CRect end(e.x + 4, e.y - 8, e.x + 204, e.y + 12);
    dc->DrawText(text, &end, DT_VCENTER);
  }
  CPen red(PS_DASH, 1, RGB(255, 0, 0));
  // From three points on, a dashed red edge closes the path back to the first point, and the area
  // is labelled at the centre of the screen bounding box of all points.
  if (n > 2) {
    dc->SelectObject(&red);
    dc->MoveTo(p);
    dc->LineTo(screen[0]);
    dc->SetTextColor(RGB(255, 0, 0));
    CRect box(screen[0].x, screen[0].y, screen[0].x, screen[0].y);
    for (const POINT& s : screen) {
      box.left = std::min<LONG>(box.left, s.x);
      box.right = std::max<LONG>(box.right, s.x);
      box.top = std::min<LONG>(box.top, s.y);
      box.bottom = std::max<LONG>(box.bottom, s.y);
    }
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    CString text;
    text.Format(u"%.2fm^2", area.GetArea());
    CRect label(cx - 150, cy - 10, cx + 150, cy + 10);
    dc->DrawText(text, &label, DT_CENTER | DT_VCENTER);
  }
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
}

void CMouseListenerView::DrawRubberOutline(CDC* dc, CPoint corner) {
  dc->MoveTo(m_ptDown);
  dc->LineTo(m_ptDown.x, corner.y);
  dc->LineTo(corner);
  dc->LineTo(corner.x, m_ptDown.y);
  dc->LineTo(m_ptDown);
}

// Without a dc, drawing goes to the view in XOR: the remembered rectangle is drawn again to erase
// it, then the new one is drawn and its corner stored. With a dc, OnDraw repaints first, so only
// the new rectangle is drawn and nothing is remembered.
void CMouseListenerView::OnMouseMove(CMouseEvent* event, CDC* dc) {
  if (!event || !event->GetSource()) return;
  auto* map = static_cast<CMapManage*>(event->GetSource());
  if (!dc && !map->GetOwnerView()) return;
  const CPoint p = event->GetPoint();
  switch (event->GetOperate()) {
    case MAP_OPERATE_ZOOMIN:
    case MAP_OPERATE_ZOOMOUT:
    case MAP_OPERATE_SELECT: {
      std::unique_ptr<ViewDC> view;
      const bool onView = dc == nullptr;
      if (onView) {
        view = std::make_unique<ViewDC>(map->GetOwnerView());
        dc = view->get();
        if (!dc) return;
      } else {
        map->OnDraw(dc, 0, 0);
      }
      const int oldMode = dc->SetBkMode(TRANSPARENT);
      // Drawing the same outline twice under R2_NOTXORPEN restores the pixels, which is how the
      // previous rectangle is erased.
      const int oldRop = dc->SetROP2(R2_NOTXORPEN);
      CPen pen(PS_DASH, 1, RGB(255, 0, 0));
      CPen* oldPen = dc->SelectObject(&pen);
      CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
      if (HasDown(m_ptDown)) {
        if (!m_arRubberPoint.IsEmpty()) {
          DrawRubberOutline(dc, m_arRubberPoint[0]);
          m_arRubberPoint.RemoveAll();
        }
        DrawRubberOutline(dc, p);
        if (onView) m_arRubberPoint.Add(p);
      }
      dc->SelectObject(oldBrush);
      dc->SelectObject(oldPen);
      dc->SetROP2(oldRop);
      dc->SetBkMode(oldMode);
      break;
    }
    case MAP_OPERATE_MOVE:
      // The map is drawn shifted by the drag distance: a press at (100,100) with the pointer at
      // (130,90) shifts it by (30,-10).
      if (!HasDown(m_ptDown)) break;
      if (!dc)
        map->Draw_ToView(p.x - m_ptDown.x, p.y - m_ptDown.y);
      else
        map->OnDraw(dc, p.x - m_ptDown.x, p.y - m_ptDown.y);
      break;
    default:
      break;
  }
}

// If no press was recorded, m_ptDown is (-1,-1) and is passed on as it stands.
void CMouseListenerView::OnLButtonUp(CMouseEvent* event) {
  if (!event || !event->GetSource()) return;
  auto* map = static_cast<CMapManage*>(event->GetSource());
  if (!map->GetOwnerView()) return;
  const CPoint p = event->GetPoint();
  switch (event->GetOperate()) {
    case MAP_OPERATE_ZOOMIN:
      map->ZoomIn(m_ptDown, p);
      break;
    case MAP_OPERATE_ZOOMOUT:
      map->ZoomOut(m_ptDown, p);
      break;
    case MAP_OPERATE_MOVE:
      map->Move(m_ptDown, p);
      break;
    case MAP_OPERATE_SELECT:
      // The new selection replaces the old one, and the view is repainted without erasing its
      // background.
      map->ClearSelectEntity();
      map->SelectEntity(m_ptDown, p);
      if (map->GetOwnerView()->GetSafeHwnd()) map->GetOwnerView()->InvalidateRect(nullptr, FALSE);
      break;
    default:
      break;
  }
  m_arRubberPoint.RemoveAll();
  m_ptDown = CPoint(-1, -1);
}

/*
 * A child window that owns its own CMapManage and shows the imported points through a
 * CPointMapLayer, kept as the manager's first overlay; OnPaint then draws the polygon on top.
 * m_arrPoint holds every candidate and m_arrPolygon holds the chosen vertices in tap order, both
 * as copies. Each keeps client pixel positions that are recomputed from world coordinates on every
 * paint. Mouse messages go to whatever listener the manager's listener manager holds. On
 * button-up, operation 17 adds or removes the vertex under the pen, depending on m_nSelectMode.
 * Create sets the manager's client rectangle at once, so ZoomToExtent can fit the points before
 * the first paint.
 */
#include "stakeout/tools/AreaMap.h"

#include <cmath>
#include <vector>

#include "cartwell/MouseEvent.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "gis/PointMapLayer.h"
#include "shell/FrameServices.h"
#include "stakeout/tools/ToolGeometry.h"

BEGIN_MESSAGE_MAP(CAreaMap, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

// Multiplies every pixel size below: the hit radius, the vertex squares and the label boxes.
int Factor() { return g_ScreenMetrics[2]; }

CPoint ClientCentre(CWnd* w) {
  CRect r;
  w->GetClientRect(&r);
  // The centre is rounded; a client 240 pixels wide gives (0 + 240 + 1) * 0.5 = 120.5, truncated
  // to 120.
  return CPoint(static_cast<int>((r.left + r.right + 1) * 0.5), static_cast<int>((r.top + r.bottom + 1) * 0.5));
}

}  // namespace

CAreaMap::CAreaMap() {
  m_MapManage.SetOwnerView(this);
  // This window owns the layer: the destructor takes it out of the overlay array and deletes it.
  auto* layer = new CPointMapLayer;
  layer->SetMapItem(layer->GetMapItem());
  layer->SetConvert(&m_MapManage.m_MapConvert);
  // The guard holds the drawing lock until the constructor ends, so the overlay array is changed
  // only under it.
  auto guard = CMapManage::LockDrawing();
  m_MapManage.m_OverlayLayerArray.Add(layer);
}

CAreaMap::~CAreaMap() {
  if (GetSafeHwnd()) DestroyWindow();
  m_arrPolygon.RemoveAll();
  m_arrPoint.RemoveAll();
  // The pointer is read before the array is emptied, because PointLayer can find the layer only
  // through the array.
  CPointMapLayer* layer = PointLayer();
  {
    auto guard = CMapManage::LockDrawing();
    m_MapManage.m_OverlayLayerArray.RemoveAll();
  }
  delete layer;
}

CPointMapLayer* CAreaMap::PointLayer() {
  // Returns null once the overlay array is empty, as it is during destruction.
  if (m_MapManage.m_OverlayLayerArray.GetSize() == 0) return nullptr;
  return static_cast<CPointMapLayer*>(m_MapManage.m_OverlayLayerArray[0]);
}

BOOL CAreaMap::Create(const char16_t*, const char16_t*, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
  // One window class for the run: redrawn on resizing, no cursor, brush or icon.
  static const CString className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
  if (!CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, className, u"", style, rect, parent, id)) return FALSE;
  // Points are fitted before the first paint: the manager needs the size now.
  CRect client;
  GetClientRect(&client);
  m_MapManage.SetClientRect(client);
  return TRUE;
}

void CAreaMap::ZoomIn() {
  m_MapManage.GetMouseListenerManage()->SetMouseListenerKey(10, 11);
  const CPoint c = ClientCentre(this);
  m_MapManage.ZoomIn(c, c);
}

void CAreaMap::ZoomOut() {
  m_MapManage.GetMouseListenerManage()->SetMouseListenerKey(10, 12);
  const CPoint c = ClientCentre(this);
  m_MapManage.ZoomOut(c, c);
}

void CAreaMap::SetDefaultMouseListener() { m_MapManage.GetMouseListenerManage()->SetMouseListenerKey(10, 13); }

void CAreaMap::SetSelectTool() { m_MapManage.GetMouseListenerManage()->SetMouseListenerKey(10, 17); }

// The bounding box is built from the imported points and handed to GetMapRect with a flag of 1
// when there are points; with no points and a zero result there is nothing to fit.
void CAreaMap::ZoomToExtent() {
  const INT_PTR n = m_arrPoint.GetSize();
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  for (INT_PTR i = 0; i < n; ++i) {
    const MapPointItem& p = m_arrPoint[i];
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  const int layers = m_MapManage.GetMapRect(minX, minY, maxX, maxY, n > 0 ? 1 : 0);
  if (n == 0 && !layers) return;
  // A box under 1e-6 in both directions is centred on instead of scaled; a single point at (100,
  // 200) gives minX = maxX = 100 and minY = maxY = 200.
  if (maxX - minX < 1e-6 && maxY - minY < 1e-6) {
    m_MapManage.SetCenter(minX, minY, TRUE);
    return;
  }
  xyhCoord start;
  double scale = 0.0;
  // If CalScale fails, the view is left as it was.
  if (m_MapManage.CalScale(minX, minY, maxX, maxY, start, scale)) m_MapManage.SetStartCorAndScale(start, scale, TRUE);
}

void CAreaMap::SelectAll() {
  m_arrPolygon.RemoveAll();
  // The vertices follow import order, so the all-points polygon joins the points in the order they
  // were added.
  for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) m_arrPolygon.Add(m_arrPoint[i]);
  Invalidate();
}

void CAreaMap::SelectNone() {
  m_arrPolygon.RemoveAll();
  Invalidate();
}

void CAreaMap::UpdateClientPosition(MapPointItem& item) {
  long px = 0, py = 0;
  // WorldToClient writes longs, which are narrowed to int for hit testing and drawing.
  m_MapManage.m_MapConvert.WorldToClient(item.x, item.y, px, py);
  item.ClientX = static_cast<int>(px);
  item.ClientY = static_cast<int>(py);
}

void CAreaMap::AddPoint(MapPointItem item) {
  UpdateClientPosition(item);
  m_arrPoint.Add(item);
  // The survey-point layer draws the candidates with their names.
  if (CPointMapLayer* layer = PointLayer()) layer->AddPoint(item, nullptr);
}

void CAreaMap::ClearAll() {
  m_arrPolygon.RemoveAll();
  m_arrPoint.RemoveAll();
  if (CPointMapLayer* layer = PointLayer()) {
    auto guard = CMapManage::LockDrawing();
    layer->Clear();
  }
  // Re-applies the current start coordinate and scale, so the view stays where it was while the
  // cleared points disappear.
  m_MapManage.SetStartCorAndScale(m_MapManage.m_MapConvert.GetStartCor(), m_MapManage.m_MapConvert.GetScale(), TRUE);
  Invalidate();
}

BOOL CAreaMap::CalcAreaPerimeter(double& area, double& perimeter) {
  std::vector<tools::PlanePoint> v;
  for (INT_PTR i = 0; i < m_arrPolygon.GetSize(); ++i) v.push_back({m_arrPolygon[i].x, m_arrPolygon[i].y});
  // Vertices go in tap order, and that order defines the polygon, so reordering m_arrPolygon
  // changes the area.
  return tools::CalcAreaPerimeter(v, area, perimeter);
}

int CAreaMap::CandidateAt(int px, int py) {
  const CRect client = m_MapManage.m_MapConvert.GetClientRect();
  // With a factor of 2, a tap hits a point up to 16 pixels away; the distance is truncated, so
  // 16.9 still counts.
  const int radius = 8 * Factor();
  for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) {
    const MapPointItem& p = m_arrPoint[i];
    // Points scrolled outside the client area cannot be hit.
    if (!client.PtInRect(CPoint(p.ClientX, p.ClientY))) continue;
    const double dx = p.ClientX - px, dy = p.ClientY - py;
    // When points overlap, the first one in import order wins.
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) <= radius) return static_cast<int>(i);
  }
  return -1;
}

void CAreaMap::SelectAt(int px, int py) {
  const int i = CandidateAt(px, py);
  if (i < 0) return;
  // A point already in the polygon is appended again, as another vertex.
  m_arrPolygon.Add(m_arrPoint[i]);
  Invalidate();
}

void CAreaMap::DeselectAt(int px, int py) {
  const int i = CandidateAt(px, py);
  if (i < 0) return;
  // Matches on ID and removes only the first vertex with that ID.
  for (INT_PTR k = 0; k < m_arrPolygon.GetSize(); ++k) {
    if (m_arrPolygon[k].ID == m_arrPoint[i].ID) {
      m_arrPolygon.RemoveAt(k);
      break;
    }
  }
  Invalidate();
}

void CAreaMap::OnLButtonDown(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_MapManage.GetMouseListenerManage();
  if (CMouseListenerView* l = listeners ? listeners->GetMouseListener() : nullptr) {
    CMouseEvent e(&m_MapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnLButtonDown(&e);
  }
  CWnd::OnLButtonDown(flags, point);
}

void CAreaMap::OnMouseMove(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_MapManage.GetMouseListenerManage();
  if (CMouseListenerView* l = listeners ? listeners->GetMouseListener() : nullptr) {
    CMouseEvent e(&m_MapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnMouseMove(&e, nullptr);
  }
  CWnd::OnMouseMove(flags, point);
}

void CAreaMap::OnLButtonUp(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_MapManage.GetMouseListenerManage();
  CMouseListenerView* l = listeners ? listeners->GetMouseListener() : nullptr;
  // The listener gets the up event only when flags no longer report the left button down.
  if (l && !(flags & MK_LBUTTON)) {
    CMouseEvent e(&m_MapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnLButtonUp(&e);
    // With m_nSelectMode at -1, a select tap changes no vertex.
    if (e.GetOperate() == 17) {
      if (m_nSelectMode == 1)
        SelectAt(point.x, point.y);
      else if (m_nSelectMode == 0)
        DeselectAt(point.x, point.y);
    } else if (e.GetOperate() == 23) {
      listeners->SetMouseListenerKey(10, 0);
    }
  }
  CWnd::OnLButtonUp(flags, point);
}

void CAreaMap::OnPaint() {
  CPaintDC dc(this);
  // Client positions are recomputed after Draw_ToView, under this paint's client rectangle, so the
  // squares and edges follow zoom and pan.
  m_MapManage.ClearPointer();
  CRect r;
  GetClientRect(&r);
  m_MapManage.SetClientRect(r);
  m_MapManage.Draw_ToView(0, 0);
  for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) UpdateClientPosition(m_arrPoint[i]);
  for (INT_PTR i = 0; i < m_arrPolygon.GetSize(); ++i) UpdateClientPosition(m_arrPolygon[i]);
  const int f = Factor();
  CPen red(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* oldPen = dc.SelectObject(&red);
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc.SetTextColor(RGB(255, 0, 0));
  const INT_PTR n = m_arrPolygon.GetSize();
  // The sum of edge lengths so far, written beside each edge's end vertex.
  double running = 0.0;
  CString text;
  for (INT_PTR i = 0; i < n; ++i) {
    const MapPointItem& p = m_arrPolygon[i];
    const POINT square[5] = {{p.ClientX - 3 * f, p.ClientY - 3 * f},
                             {p.ClientX + 3 * f, p.ClientY - 3 * f},
                             {p.ClientX + 3 * f, p.ClientY + 3 * f},
                             {p.ClientX - 3 * f, p.ClientY + 3 * f},
                             {p.ClientX - 3 * f, p.ClientY - 3 * f}};
    dc.Polyline(square, 5);
    // The last vertex gets a square but no outgoing edge or labels.
    if (i + 1 >= n) continue;
    const MapPointItem& q = m_arrPolygon[i + 1];
    dc.MoveTo(p.ClientX, p.ClientY);
    dc.LineTo(q.ClientX, q.ClientY);
    // Lengths use world x and y, so the labels do not change with zoom.
    const double length = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
    running += length;
    dc.SetTextColor(RGB(0, 255, 0));
    const int mx = static_cast<int>((p.ClientX + q.ClientX + 1) * 0.5);
    const int my = static_cast<int>((p.ClientY + q.ClientY + 1) * 0.5);
    // Each edge's length is written 4 x f pixels right of and above its midpoint, and the running
    // total goes beside its end vertex; edges of 3 and 4 show 3.00m and then a total of 7.00m at
    // the third vertex.
    CRect edge(mx + 4 * f, my - 4 * f, mx + 4 * f + 100 * f, my - 4 * f + 16 * f);
    text.Format(u"%.2fm", length);
    dc.DrawText(text, &edge, 4);
    CRect total(q.ClientX + 8 * f, q.ClientY + 4 * f, q.ClientX + 8 * f + 100 * f, q.ClientY + 4 * f + 16 * f);
    text.Format(u"%.2fm", running);
    dc.DrawText(text, &total, 4);
  }
  // With three or more vertices, the closing edge is drawn dashed; it gets no label and is not
  // added to the running total.
  if (n >= 3) {
    CPen dashed(PS_DASH, 1, RGB(255, 0, 0));
    dc.SelectObject(&dashed);
    dc.MoveTo(m_arrPolygon[0].ClientX, m_arrPolygon[0].ClientY);
    dc.LineTo(m_arrPolygon[n - 1].ClientX, m_arrPolygon[n - 1].ClientY);
    dc.SelectObject(&red);
  }
  // The original pen, text colour and background mode are restored before the DC is released.
  dc.SelectObject(oldPen);
  dc.SetTextColor(oldText);
  dc.SetBkMode(oldMode);
}

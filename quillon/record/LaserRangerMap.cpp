/*
 * A child window that draws a map with laser-range shots over it. The constructor gives its map
 * manager one point overlay layer. OnPaint lets the manager draw the map. It then adds the shot
 * chain in red, with shot numbers and segment lengths, and the station in green, with dashed lines
 * to each shot labelled by measured distance. ZoomToMeasurements fits the view to the station and
 * the shots. Mouse presses and moves go to the manager's current mouse listener.
 */
#include "record/LaserRangerMap.h"

#include <cmath>

#include "cartwell/MouseEvent.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "gis/PointMapLayer.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CLaserRangerMap, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kShotColour = RGB(255, 0, 0);
constexpr COLORREF kNumberColour = RGB(0, 0, 255);
constexpr COLORREF kStationColour = RGB(0, 255, 0);
constexpr int kPanListener = 10;
constexpr int kPanSubKey = 13;

// The label box beside a point, scaled by the screen factor.
CRect LabelBox(CPoint p, int f) { return CRect(p.x + 4 * f, p.y - 4 * f, p.x + 104 * f, p.y + 4 * f); }

// Text starts 4 scaled pixels right of the point, in an 8-pixel band centred on it; with f = 2 at
// (50,60) the box is (58,52)-(258,68), and DT_NOCLIP lets longer text run past it.
void Label(CDC& dc, CPoint at, int f, const CString& text) {
  CRect box = LabelBox(at, f);
  dc.DrawText(text, &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
}

// Integer halves, so odd sums lose half a pixel.
CPoint Middle(CPoint a, CPoint b) { return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2); }

}  // namespace

CLaserRangerMap::CLaserRangerMap() {
  m_MapManage.SetOwnerView(this);
  // This object owns the layer: the destructor removes and deletes it.
  auto* layer = new CPointMapLayer;
  layer->SetMapItem(layer->GetMapItem());
  layer->SetConvert(&m_MapManage.m_MapConvert);
  // The overlay array is changed only under the drawing lock, here and in the destructor.
  auto guard = CMapManage::LockDrawing();
  m_MapManage.m_OverlayLayerArray.Add(layer);
}

CLaserRangerMap::~CLaserRangerMap() {
  // The window goes first, so no paint can reach the layer once it is deleted.
  if (GetSafeHwnd()) DestroyWindow();
  CMapLayer* layer = nullptr;
  {
    auto guard = CMapManage::LockDrawing();
    // Index 0 is the layer the constructor added.
    if (m_MapManage.m_OverlayLayerArray.GetSize() > 0) layer = m_MapManage.m_OverlayLayerArray[0];
    m_MapManage.m_OverlayLayerArray.RemoveAll();
  }
  // Deleted after the lock is released, once nothing in the array points to it.
  delete layer;
}

BOOL CLaserRangerMap::Create(const char16_t*, const char16_t*, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                             void*) {
  // One window class for the run, redrawn on resizing.
  static const CString className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
  // WS_CHILD is always added to the caller's style.
  if (!CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, className, u"", style | WS_CHILD, rect, parent, id)) return FALSE;
  CRect client;
  GetClientRect(&client);
  // The manager gets the client size so its conversions match the window.
  m_MapManage.SetClientRect(client);
  return TRUE;
}

void CLaserRangerMap::SetDefaultMouseListener() {
  m_MapManage.GetMouseListenerManage()->SetMouseListenerKey(kPanListener, kPanSubKey);
}

void CLaserRangerMap::ZoomToMeasurements() {
  // Without shots there is nothing to fit, and the view stays as it is.
  if (m_arrShot.GetSize() == 0) return;
  // The station is part of the extent, so it stays in view.
  double minX = m_Station.Coord.x, maxX = minX, minY = m_Station.Coord.y, maxY = minY;
  for (INT_PTR i = 0; i < m_arrShot.GetSize(); ++i) {
    const MultiZenithShot& s = m_arrShot[i];
    minX = std::min(minX, s.x);
    maxX = std::max(maxX, s.x);
    minY = std::min(minY, s.y);
    maxY = std::max(maxY, s.y);
  }
  // When all points coincide within 1e-6 on both axes, no scale can be found, so the view only
  // centres on them.
  if (maxX - minX < 1e-6 && maxY - minY < 1e-6) {
    m_MapManage.SetCenter(minX, minY, TRUE);
    return;
  }
  xyhCoord start;
  double scale = 0.0;
  // If CalScale fails, the view stays unchanged.
  if (m_MapManage.CalScale(minX, minY, maxX, maxY, start, scale)) m_MapManage.SetStartCorAndScale(start, scale, TRUE);
}

CPoint CLaserRangerMap::ToClient(double x, double y) const {
  long px = 0, py = 0;
  m_MapManage.m_MapConvert.WorldToClient(x, y, px, py);
  return CPoint(static_cast<int>(px), static_cast<int>(py));
}

void CLaserRangerMap::OnPaint() {
  CPaintDC dc(this);
  m_MapManage.ClearPointer();
  CRect r;
  GetClientRect(&r);
  // The client size is refreshed on every paint, so a resize is picked up.
  m_MapManage.SetClientRect(r);
  m_MapManage.Draw_ToView(0, 0);
  // With no shots, the station is not drawn either.
  if (m_arrShot.GetSize() == 0) return;
  // The label scale factor comes from the shared screen metrics.
  const int f = g_ScreenMetrics[2];
  // Transparent text keeps labels from blanking the map below them.
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  DrawShots(dc, f);
  DrawStation(dc, f);
  dc.SetBkMode(oldMode);
}

void CLaserRangerMap::DrawShots(CDC& dc, int f) {
  CPen red(PS_SOLID, 2, kShotColour);
  CPen* oldPen = dc.SelectObject(&red);
  const COLORREF oldText = dc.SetTextColor(kNumberColour);
  CString text;
  CPoint last;
  for (INT_PTR i = 0; i < m_arrShot.GetSize(); ++i) {
    const MultiZenithShot& s = m_arrShot[i];
    const CPoint p = ToClient(s.x, s.y);
    // The first shot only starts the pen path; later ones draw the chain.
    if (i == 0) {
      dc.MoveTo(p);
    } else {
      dc.LineTo(p);
      const MultiZenithShot& q = m_arrShot[i - 1];
      // The length comes from the shot coordinates: (0,0) to (3,4) is labelled "5.000m" at the
      // segment's screen middle.
      text.Format(_T("%.3fm"), std::hypot(s.x - q.x, s.y - q.y));
      Label(dc, Middle(last, p), f, text);
    }
    // Shot numbers start at 1.
    text.Format(_T("%d"), static_cast<int>(i + 1));
    Label(dc, p, f, text);
    last = p;
  }
  dc.SetTextColor(oldText);
  dc.SelectObject(oldPen);
}

void CLaserRangerMap::DrawStation(CDC& dc, int f) {
  const CPoint c = ToClient(m_Station.Coord.x, m_Station.Coord.y);
  CPen green(PS_SOLID, 2, kStationColour);
  CPen* oldPen = dc.SelectObject(&green);
  const COLORREF oldText = dc.SetTextColor(kStationColour);
  // LineTo leaves out its end point, so each arm covers -5 to +5, an 11-pixel cross.
  dc.MoveTo(c.x - 5, c.y);
  dc.LineTo(c.x + 6, c.y);
  dc.MoveTo(c.x, c.y - 5);
  dc.LineTo(c.x, c.y + 6);
  if (!m_Station.Name.IsEmpty()) Label(dc, c, f, m_Station.Name);
  CPen dashed(PS_DASH, 1, kStationColour);
  dc.SelectObject(&dashed);
  CString text;
  for (INT_PTR i = 0; i < m_arrShot.GetSize(); ++i) {
    const MultiZenithShot& s = m_arrShot[i];
    const CPoint p = ToClient(s.x, s.y);
    dc.MoveTo(c);
    dc.LineTo(p);
    // These labels show each shot's measured Distance, not a length computed from coordinates.
    text.Format(_T("%.3fm"), s.Distance);
    Label(dc, Middle(c, p), f, text);
  }
  dc.SetTextColor(oldText);
  // The pen in use before green is restored, so the local pens can be destroyed.
  dc.SelectObject(oldPen);
}

CMouseListenerView* CLaserRangerMap::Listener() {
  CMouseListenerManage* listeners = m_MapManage.GetMouseListenerManage();
  // Null when the manager has no listener set, and the mouse handlers then do only the base work.
  return listeners ? listeners->GetMouseListener() : nullptr;
}

void CLaserRangerMap::OnLButtonDown(UINT flags, CPoint point) {
  if (CMouseListenerView* l = Listener()) {
    // The event carries the manager, the point, the flags and the current sub key.
    CMouseEvent e(&m_MapManage, point, static_cast<int>(flags), m_MapManage.GetMouseListenerManage()->GetMouseListenerSubKey());
    l->OnLButtonDown(&e);
  }
  // The base handler still runs after the listener.
  CWnd::OnLButtonDown(flags, point);
}

void CLaserRangerMap::OnMouseMove(UINT flags, CPoint point) {
  if (CMouseListenerView* l = Listener()) {
    CMouseEvent e(&m_MapManage, point, static_cast<int>(flags), m_MapManage.GetMouseListenerManage()->GetMouseListenerSubKey());
    l->OnMouseMove(&e, nullptr);
  }
  CWnd::OnMouseMove(flags, point);
}

void CLaserRangerMap::OnLButtonUp(UINT flags, CPoint point) {
  if (CMouseListenerView* l = Listener()) {
    CMouseEvent e(&m_MapManage, point, static_cast<int>(flags), m_MapManage.GetMouseListenerManage()->GetMouseListenerSubKey());
    l->OnLButtonUp(&e);
  }
  CWnd::OnLButtonUp(flags, point);
}

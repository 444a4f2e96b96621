/*
 * Wraps a map manager in a window: the constructor creates it, optionally with an owned point
 * overlay, Create hands it the first client size, and each paint draws its layers and then the
 * subclass's design. Mouse input is wrapped into events for whichever listener the manager holds,
 * and the zoom and pan setters choose that listener. FitView turns a range into either a centre or
 * a start corner and scale.
 */
#include "design/DesignMapWnd.h"

#include "cartwell/MapManage.h"
#include "cartwell/MouseEvent.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "gis/PointMapLayer.h"

BEGIN_MESSAGE_MAP(CDesignMapWnd, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CDesignMapWnd::CDesignMapWnd(BOOL pointLayer) {
  // Created even without a point layer, since every method here goes through the manager.
  m_pMapManage = new CMapManage;
  m_pMapManage->SetOwnerView(this);
  if (!pointLayer) return;
  m_pPointLayer = new CPointMapLayer;
  m_pPointLayer->SetMapItem(m_pPointLayer->GetMapItem());
  m_pPointLayer->SetConvert(&m_pMapManage->m_MapConvert);
  // The overlay array is changed only under the drawing lock, which is released when the guard
  // leaves the constructor.
  auto guard = CMapManage::LockDrawing();
  m_pMapManage->m_OverlayLayerArray.Add(m_pPointLayer);
}

CDesignMapWnd::~CDesignMapWnd() {
  if (GetSafeHwnd()) DestroyWindow();
  {
    auto guard = CMapManage::LockDrawing();
    // Emptied before both deletes, so the manager no longer lists the layer that this window frees
    // itself.
    m_pMapManage->m_OverlayLayerArray.RemoveAll();
  }
  delete m_pMapManage;
  delete m_pPointLayer;
}

BOOL CDesignMapWnd::Create(const char16_t*, const char16_t*, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                           void*) {
  // One window class for the whole run: redrawn on resizing, without a
  // cursor, background brush or icon of its own.
  static const CString className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
  if (!CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, className, u"", style, rect, parent, id)) return FALSE;
  // The view is fitted before its first paint: the manager needs the size now.
  CRect client;
  GetClientRect(&client);
  m_pMapManage->SetClientRect(client);
  return TRUE;
}

void CDesignMapWnd::SetZoomInTool() { m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 11); }

void CDesignMapWnd::SetZoomOutTool() { m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 12); }

void CDesignMapWnd::SetPanTool() { m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 13); }

namespace {
CPoint ClientCentre(CWnd* w) {
  CRect r;
  w->GetClientRect(&r);
  // Midpoint rounded down: a client rect from 0 to 240 gives 241 * 0.5 = 120.5, so 120.
  return CPoint(static_cast<int>((r.left + r.right + 1) * 0.5), static_cast<int>((r.top + r.bottom + 1) * 0.5));
}
}  // namespace

void CDesignMapWnd::ZoomInAtCentre() {
  SetZoomInTool();
  const CPoint c = ClientCentre(this);
  m_pMapManage->ZoomIn(c, c);
}

void CDesignMapWnd::ZoomOutAtCentre() {
  SetZoomOutTool();
  const CPoint c = ClientCentre(this);
  m_pMapManage->ZoomOut(c, c);
}

void CDesignMapWnd::FitView(BOOL hasRange, double minX, double maxX, double minY, double maxY, BOOL centreFlatX) {
  // Flag 1 widens the given range by the layers' extent, and flag 0 takes the layers' extent
  // alone; with neither a design range nor a layer result there is nothing to fit.
  const int layers = m_pMapManage->GetMapRect(minX, minY, maxX, maxY, hasRange ? 1 : 0);
  if (!hasRange && !layers) return;
  const bool flatX = maxX - minX < 1e-6;
  // With centreFlatX, a range under 1e-6 wide in x is centred; otherwise it must be that flat in y
  // too, as a single point is.
  if (centreFlatX ? flatX : flatX && maxY - minY < 1e-6) {
    m_pMapManage->SetCenter(minX, minY, TRUE);
    return;
  }
  xyhCoord start;
  double scale;
  // When no scale can be computed the view is left as it was.
  if (m_pMapManage->CalScale(minX, minY, maxX, maxY, start, scale))
    m_pMapManage->SetStartCorAndScale(start, scale, TRUE);
}

void CDesignMapWnd::OnPaint() {
  CPaintDC dc(this);
  m_pMapManage->ClearPointer();
  CRect r;
  GetClientRect(&r);
  // Set on each paint so a resized window draws at its new size.
  m_pMapManage->SetClientRect(r);
  m_pMapManage->Draw_ToView(0, 0);
  DrawDesign(&dc);
}

void CDesignMapWnd::OnLButtonDown(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  if (CMouseListenerView* l = listeners->GetMouseListener()) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnLButtonDown(&e);
  }
  CWnd::OnLButtonDown(flags, point);
}

void CDesignMapWnd::OnMouseMove(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  if (CMouseListenerView* l = listeners->GetMouseListener()) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnMouseMove(&e, nullptr);
  }
  CWnd::OnMouseMove(flags, point);
}

void CDesignMapWnd::OnLButtonUp(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  CMouseListenerView* l = listeners->GetMouseListener();
  // A button-up that still holds the left button is not a finished tap.
  if (l && (m_bPassHeldButtonUp || !(flags & MK_LBUTTON))) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnLButtonUp(&e);
    // Operation 23 from the tool sets the listener key back to sub-key 0.
    if (e.GetOperate() == 23) listeners->SetMouseListenerKey(10, 0);
  }
  CWnd::OnLButtonUp(flags, point);
}

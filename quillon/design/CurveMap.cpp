#include "design/CurveMap.h"

#include "cartwell/MapManage.h"
#include "cartwell/MouseEvent.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "gis/PointMapLayer.h"

BEGIN_MESSAGE_MAP(CCurveMap, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CCurveMap::CCurveMap() {
  m_pMapManage = new CMapManage;
  m_pMapManage->SetOwnerView(this);
  m_pPointLayer = new CPointMapLayer;
  m_pPointLayer->SetMapItem(m_pPointLayer->GetMapItem());
  m_pPointLayer->SetConvert(&m_pMapManage->m_MapConvert);
  auto guard = CMapManage::LockDrawing();
  m_pMapManage->m_OverlayLayerArray.Add(m_pPointLayer);
}

CCurveMap::~CCurveMap() {
  if (GetSafeHwnd()) DestroyWindow();
  {
    auto guard = CMapManage::LockDrawing();
    m_pMapManage->m_OverlayLayerArray.RemoveAll();
  }
  delete m_pMapManage;
  delete m_pPointLayer;
}

BOOL CCurveMap::Create(const char16_t*, const char16_t*, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       void*) {
  // One window class for the whole run: redrawn on resizing, without a
  // cursor, background brush or icon of its own.
  static const CString className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
  return CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, className, u"", style, rect, parent, id);
}

int CCurveMap::SetCurve(CurveData curve) { return Curve.SetCurveData(curve); }

void CCurveMap::SetZoomInTool() { m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 11); }

void CCurveMap::SetZoomOutTool() { m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 12); }

void CCurveMap::SetPanTool() { m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 13); }

void CCurveMap::ZoomToCurve() {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const int hasCurve = Curve.GetRange(minX, maxX, minY, maxY, 0);
  int has;
  if (hasCurve)
    has = m_pMapManage->GetMapRect(minX, minY, maxX, maxY, 1);
  else
    has = m_pMapManage->GetMapRect(minX, minY, maxX, maxY, 0);
  if (!has && !hasCurve) return;
  if (maxX - minX < 1e-6 && maxY - minY < 1e-6) {
    m_pMapManage->SetCenter(minX, minY, TRUE);
    return;
  }
  xyhCoord start;
  double scale;
  if (m_pMapManage->CalScale(minX, minY, maxX, maxY, start, scale)) m_pMapManage->SetStartCorAndScale(start, scale, TRUE);
}

void CCurveMap::OnPaint() {
  CPaintDC dc(this);
  m_pMapManage->ClearPointer();
  CRect r;
  GetClientRect(&r);
  m_pMapManage->SetClientRect(r);
  m_pMapManage->Draw_ToView(0, 0);
  Curve.Draw(&dc, &m_pMapManage->m_MapConvert, 1);
}

void CCurveMap::OnLButtonDown(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  if (CMouseListenerView* l = listeners->GetMouseListener()) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnLButtonDown(&e);
  }
  CWnd::OnLButtonDown(flags, point);
}

void CCurveMap::OnMouseMove(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  if (CMouseListenerView* l = listeners->GetMouseListener()) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnMouseMove(&e, nullptr);
  }
  CWnd::OnMouseMove(flags, point);
}

void CCurveMap::OnLButtonUp(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  CMouseListenerView* l = listeners->GetMouseListener();
  // A button-up that still holds the left button is not a finished tap.
  if (l && !(flags & MK_LBUTTON)) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnLButtonUp(&e);
    if (e.GetOperate() == 23) listeners->SetMouseListenerKey(10, 0);
  }
  CWnd::OnLButtonUp(flags, point);
}

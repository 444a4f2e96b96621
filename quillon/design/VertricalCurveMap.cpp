#include "design/VertricalCurveMap.h"

#include <algorithm>
#include <vector>

#include "cartwell/MapManage.h"
#include "cartwell/MouseEvent.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "design/VerCurveElement.h"

BEGIN_MESSAGE_MAP(CVertricalCurveMap, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CVertricalCurveMap::CVertricalCurveMap() {
  m_pMapManage = new CMapManage;
  m_pMapManage->SetOwnerView(this);
}

CVertricalCurveMap::~CVertricalCurveMap() {
  if (GetSafeHwnd()) DestroyWindow();
  delete m_pMapManage;
}

BOOL CVertricalCurveMap::Create(const char16_t*, const char16_t*, DWORD style, const RECT& rect, CWnd* parent,
                                UINT id, void*) {
  static const CString className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
  return CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, className, u"", style, rect, parent, id);
}

BOOL CVertricalCurveMap::LoadFile(CString path) {
  VerCurveProfile entered;
  if (!ReadVerCurveProfile(path, entered) || entered.GetSize() == 0) return FALSE;
  VerCurveProfile profile;
  for (INT_PTR i = 0; i < entered.GetSize(); ++i) {
    VerCurveElement e;
    InitVerCurveElement(e, entered[i]);
    profile.Add(e);
  }
  ProfilePoints.RemoveAll();
  const double end = profile[profile.GetSize() - 1].EndMileage;
  // A whole number of 20 m steps from the start: no accumulated drift.
  const double start = profile[0].StartMileage;
  for (long k = 0;; ++k) {
    const double s = start + 20.0 * static_cast<double>(k);
    if (k > 0 && !(s < end)) break;
    if (k > 10000000) break;
    const int i = FindVerCurveElement(profile, s);
    double station, z;
    if (i < 0 || !CalculateVerCurveElevation(profile[i], s, station, z)) continue;
    PointData p;
    p.North = z;
    p.East = s * 0.05;
    p.Height = 0.0;
    ProfilePoints.Add(p);
  }
  for (INT_PTR i = 0; i < ProfilePoints.GetSize(); ++i) {
    const PointData& p = ProfilePoints[i];
    if (i == 0) {
      MinNorth = MaxNorth = p.North;
      MinEast = MaxEast = p.East;
    } else {
      MinNorth = std::min(MinNorth, p.North);
      MaxNorth = std::max(MaxNorth, p.North);
      MinEast = std::min(MinEast, p.East);
      MaxEast = std::max(MaxEast, p.East);
    }
  }
  return TRUE;
}

void CVertricalCurveMap::ZoomToProfile() {
  double minX = MinNorth, minY = MinEast, maxX = MaxNorth, maxY = MaxEast;
  const bool points = ProfilePoints.GetSize() > 0;
  const int map = m_pMapManage->GetMapRect(minX, minY, maxX, maxY, points ? 1 : 0);
  if (!points && !map) return;
  // A flat profile has no height to fit: centre it.
  if (maxX - minX < 1e-6) {
    m_pMapManage->SetCenter(minX, minY, TRUE);
    return;
  }
  xyhCoord start;
  double scale;
  if (m_pMapManage->CalScale(minX, minY, maxX, maxY, start, scale)) m_pMapManage->SetStartCorAndScale(start, scale, TRUE);
}

CPoint CVertricalCurveMap::ClientCentre() {
  CRect r;
  GetClientRect(&r);
  return CPoint(static_cast<int>((r.left + r.right + 1) * 0.5), static_cast<int>((r.top + r.bottom + 1) * 0.5));
}

void CVertricalCurveMap::ZoomIn() {
  m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 11);
  const CPoint c = ClientCentre();
  m_pMapManage->ZoomIn(c, c);
}

void CVertricalCurveMap::ZoomOut() {
  m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 12);
  const CPoint c = ClientCentre();
  m_pMapManage->ZoomOut(c, c);
}

void CVertricalCurveMap::SetPanMode() { m_pMapManage->GetMouseListenerManage()->SetMouseListenerKey(10, 13); }

void CVertricalCurveMap::OnPaint() {
  CPaintDC dc(this);
  m_pMapManage->ClearPointer();
  CRect r;
  GetClientRect(&r);
  m_pMapManage->SetClientRect(r);
  m_pMapManage->Draw_ToView(0, 0);
  if (ProfilePoints.GetSize() < 2) return;
  std::vector<POINT> line;
  for (INT_PTR i = 0; i < ProfilePoints.GetSize(); ++i) {
    CPoint p;
    m_pMapManage->m_MapConvert.WorldToClient(xyhCoord{ProfilePoints[i].North, ProfilePoints[i].East, 0.0}, p);
    if (m_pMapManage->m_MapConvert.PtInClientRect(p)) line.push_back(POINT{p.x, p.y});
  }
  if (line.size() > 1) dc.Polyline(line.data(), static_cast<int>(line.size()));
}

void CVertricalCurveMap::OnLButtonDown(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  if (CMouseListenerView* l = listeners->GetMouseListener()) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnLButtonDown(&e);
  }
  CWnd::OnLButtonDown(flags, point);
}

void CVertricalCurveMap::OnMouseMove(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  if (CMouseListenerView* l = listeners->GetMouseListener()) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnMouseMove(&e, nullptr);
  }
  CWnd::OnMouseMove(flags, point);
}

void CVertricalCurveMap::OnLButtonUp(UINT flags, CPoint point) {
  CMouseListenerManage* listeners = m_pMapManage->GetMouseListenerManage();
  if (CMouseListenerView* l = listeners->GetMouseListener()) {
    CMouseEvent e(m_pMapManage, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
    l->OnLButtonUp(&e);
    if (e.GetOperate() == 23) listeners->SetMouseListenerKey(10, 0);
  }
  CWnd::OnLButtonUp(flags, point);
}

/*
 * Base map layer: it holds one layer's configuration record, its coordinate-system records, the
 * shared converter, a progress window and an off-screen surface, and gives do-nothing defaults for
 * the virtual calls that each format's layer overrides. CMapProgress reports loading to a window
 * through WM_MAP_PROGRESS: the path once when it is built, then each percentage that differs from
 * the last one sent.
 */
#include "cartwell/MapLayer.h"

#include "platform/Message.h"

// Defaults: visible, size 1, and every flag and format off.
CMapLayer::CMapLayer() {
  m_MapItem.LayerName.Empty();
  m_MapItem.Format = 0;
  m_MapItem.Style = 0;
  m_MapItem.Size = 1;
  m_MapItem.Visible = 1;
  m_MapItem.Search = 0;
  m_MapItem.Select = 0;
  m_MapItem.SemiTransparence = 0;
  m_MapItem.Edit = 0;
  m_MapItem.MapDataType = 0;
  m_MapItem.Reload = 0;
}

CMapLayer::~CMapLayer() {
  // The base reset only: a derived layer has already released its data.
  CMapLayer::Clear();
}

void CMapLayer::SetConvert(CMapConvert* convert) { m_pMapConvert = convert; }

void CMapLayer::SetHWND(HWND wnd) { m_hProgressWnd = wnd; }

// Always returns 1; derived layers may return a result of their own.
int CMapLayer::SetMapItem(MapConfigItem item) {
  m_MapItem = item;
  return 1;
}

MapConfigItem CMapLayer::GetMapItem() { return m_MapItem; }

// Style, Size, the colours, DisplayField, SemiTransparence, MapDataType and both paths keep their
// values; only the fields set here change.
void CMapLayer::ResetItem(int format, int select) {
  m_MapItem.Format = format;
  m_MapItem.LayerName.Empty();
  m_MapItem.Search = 0;
  m_MapItem.Select = select;
  m_MapItem.Reload = 0;
  m_MapItem.Visible = 1;
  m_MapItem.Edit = 0;
}

// The bitmap is freed only when a memory DC exists, so calling this twice does nothing the second
// time.
void CMapLayer::DeleteSurface() {
  if (m_MemDC.GetSafeHdc()) {
    m_MemDC.DeleteDC();
    m_Bitmap.DeleteObject();
  }
}

void CMapLayer::Clear() {
  ResetItem(0, 0);
  m_bLoad = 0;
  DeleteSurface();
}

int CMapLayer::GetRange(double&, double&, double&, double&, int) { return 0; }
void CMapLayer::DrawAll(CDC*, int) {}
int CMapLayer::GetType() { return 0; }
int CMapLayer::Open() { return 0; }
// Here loaded alone counts as having data. Several layers also check that tiles or geometry are
// present.
int CMapLayer::HasData() { return m_bLoad ? 1 : 0; }
void CMapLayer::Close() {}
void CMapLayer::SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) { m_Ellipsoid = ellipsoid; }
void CMapLayer::SetProjection(CoordinateSystem_ProjectParameter projection) { m_Projection = projection; }
void CMapLayer::SetFourParameter(CoordinateSystem_FourParameter par) { m_FourParameter = par; }
void CMapLayer::SetSevenParameter(CoordinateSystem_SevenParameter par) { m_SevenParameter = par; }
void CMapLayer::SetCorrectPar(CoordinateSystem_CorrectParameter par) { m_CorrectPar = par; }
int CMapLayer::SelectEntity(CPoint, CPoint) { return 0; }
void CMapLayer::DrawSelectEntity(CDC*) {}
int CMapLayer::IsSelected() { return 0; }
CArray<long, long>* CMapLayer::GetSelectFIDArray() { return nullptr; }
int CMapLayer::GetCatchCoordinate(CPoint, SurveyCoord&) { return 0; }
void CMapLayer::ClearSelectEntity() { m_arSelectFID.RemoveAll(); }

// With no window nothing is sent. Otherwise the path goes first with lParam 1, then a report of 0
// with lParam 0.
CMapProgress::CMapProgress(HWND wnd, const CString& path) : m_hWnd(wnd) {
  if (!m_hWnd) return;
  // The text lives for the duration of the call only.
  const CString text = path;
  ::SendMessage(m_hWnd, WM_MAP_PROGRESS, reinterpret_cast<WPARAM>(text.GetString()), 1);
  ::SendMessage(m_hWnd, WM_MAP_PROGRESS, 0, 0);
}

// Repeated values are dropped: reporting 40, 40, 41 sends 40 and 41 only.
void CMapProgress::Report(int percent) {
  if (!m_hWnd || percent == m_nLast) return;
  m_nLast = percent;
  ::SendMessage(m_hWnd, WM_MAP_PROGRESS, static_cast<WPARAM>(percent), 0);
}

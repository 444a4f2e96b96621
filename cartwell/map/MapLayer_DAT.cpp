/*
 * Format 5 layer. It passes configuration, the converter, the ellipsoid, the projection, drawing,
 * selection and snapping on to m_MapDAT, and keeps the base fields in step. Visibility gates
 * range, drawing and selection, and selection also needs Select, which the constructor turns on.
 * Open imports the data with the progress window last given to SetHWND.
 */
#include "cartwell/MapLayer_DAT.h"

#include "cartwell/MapLayerFactory.h"

// Registers the creator for format 5 during static initialisation.
CARTWELL_REGISTER_MAP_LAYER(5, CMapLayer_DAT);

CMapLayer_DAT::CMapLayer_DAT() { m_MapItem.Select = 1; }

CMapLayer_DAT::~CMapLayer_DAT() = default;

void CMapLayer_DAT::SetConvert(CMapConvert* convert) {
  m_pMapConvert = convert;
  m_MapDAT.SetConvert(convert);
}

void CMapLayer_DAT::SetHWND(HWND wnd) { m_hProgressWnd = wnd; }

int CMapLayer_DAT::SetMapItem(MapConfigItem item) {
  m_MapItem = item;
  m_MapDAT.SetMapItem(item);
  return 1;
}

MapConfigItem CMapLayer_DAT::GetMapItem() { return m_MapItem; }

void CMapLayer_DAT::Clear() {
  // The points stay loaded; only the settings and the loaded flag reset.
  ResetItem(5, 1);
  m_bLoad = 0;
  DeleteSurface();
}

// A hidden layer reports no range, so CMapManage::GetMapRect leaves it out of the map extent.
int CMapLayer_DAT::GetRange(double& minX, double& maxX, double& minY, double& maxY, int) {
  if (!m_MapItem.Visible) return 0;
  return m_MapDAT.GetRange(minX, maxX, minY, maxY);
}

void CMapLayer_DAT::DrawAll(CDC* dc, int) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  m_MapDAT.OnDraw(dc);
}

int CMapLayer_DAT::Open() {
  // The loaded flag is whatever ImportData returns.
  m_bLoad = m_MapDAT.ImportData(m_hProgressWnd);
  return m_bLoad;
}

void CMapLayer_DAT::Close() { m_MapDAT.Release(); }

void CMapLayer_DAT::SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  m_Ellipsoid = ellipsoid;
  m_MapDAT.SetDestinationEllipsoid(ellipsoid);
}

void CMapLayer_DAT::SetProjection(CoordinateSystem_ProjectParameter projection) {
  m_Projection = projection;
  m_MapDAT.SetProjection(projection);
}

int CMapLayer_DAT::SelectEntity(CPoint first, CPoint second) {
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert) return 0;
  return m_MapDAT.SelectEntity(first, second);
}

void CMapLayer_DAT::DrawSelectEntity(CDC* dc) { m_MapDAT.DrawSelectEntity(dc); }

// 1 when the DAT object's selection holds any FID.
int CMapLayer_DAT::IsSelected() { return m_MapDAT.GetSelectFIDArray()->IsEmpty() ? 0 : 1; }

CArray<long, long>* CMapLayer_DAT::GetSelectFIDArray() { return m_MapDAT.GetSelectFIDArray(); }

int CMapLayer_DAT::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  return m_MapDAT.GetCatchCoordinate(point, result);
}

// Clears both the base array and the DAT object's own selection.
void CMapLayer_DAT::ClearSelectEntity() {
  m_arSelectFID.RemoveAll();
  m_MapDAT.ClearSelectEntity();
}

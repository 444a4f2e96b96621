/*
 * Format 6 layer over a tile database read through m_MapGoogle. Open opens the file at the item's
 * full path and reports progress to the stored window. HasData also requires tiles. Close does
 * nothing here, and Clear resets only the settings.
 */
#include "cartwell/MapLayer_Google.h"

#include "cartwell/MapLayerFactory.h"

CARTWELL_REGISTER_MAP_LAYER(6, CMapLayer_Google);

CMapLayer_Google::CMapLayer_Google() = default;
CMapLayer_Google::~CMapLayer_Google() = default;

void CMapLayer_Google::SetConvert(CMapConvert* convert) {
  m_pMapConvert = convert;
  m_MapGoogle.SetConvert(convert);
}

void CMapLayer_Google::SetHWND(HWND wnd) { m_hProgressWnd = wnd; }

int CMapLayer_Google::SetMapItem(MapConfigItem item) {
  m_MapItem = item;
  return 1;
}

MapConfigItem CMapLayer_Google::GetMapItem() { return m_MapItem; }

void CMapLayer_Google::Clear() {
  // The database stays open: only the settings and the loaded flag reset.
  ResetItem(6, 0);
  m_bLoad = 0;
  DeleteSurface();
}

int CMapLayer_Google::GetRange(double& minX, double& maxX, double& minY, double& maxY, int) {
  if (!m_MapItem.Visible) return 0;
  // The range comes from the database, with 1 as the last argument.
  return m_MapGoogle.GetRange(minX, maxX, minY, maxY, 1);
}

void CMapLayer_Google::DrawAll(CDC* dc, int) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  m_MapGoogle.OnDraw(dc);
}

int CMapLayer_Google::Open() {
  // The loaded flag is OpenMapFile's result.
  m_bLoad = m_MapGoogle.OpenMapFile(m_MapItem.FullPathName, m_hProgressWnd);
  return m_bLoad;
}

// A database whose tile tables hold no row opens, yet has nothing to draw.
int CMapLayer_Google::HasData() { return m_bLoad && m_MapGoogle.HasTiles() ? 1 : 0; }

void CMapLayer_Google::Close() {}

void CMapLayer_Google::SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  m_Ellipsoid = ellipsoid;
  m_MapGoogle.SetDestinationEllipsoid(ellipsoid);
}

void CMapLayer_Google::SetProjection(CoordinateSystem_ProjectParameter projection) {
  m_Projection = projection;
  m_MapGoogle.SetProjection(projection);
}

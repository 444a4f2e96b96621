/*
 * Format 1 layer showing a georeferenced image pyramid through m_MapImage. The coordinate-system
 * records go to the image's own converter as well as to the base fields. Open loads the image at
 * the item's full path. HasData also requires the pyramid to hold tiles.
 */
#include "cartwell/MapLayer_GCP.h"

#include "cartwell/MapLayerFactory.h"

CARTWELL_REGISTER_MAP_LAYER(1, CMapLayer_GCP);

CMapLayer_GCP::CMapLayer_GCP() = default;
CMapLayer_GCP::~CMapLayer_GCP() = default;

void CMapLayer_GCP::SetConvert(CMapConvert* convert) {
  m_pMapConvert = convert;
  m_MapImage.SetConvert(convert);
}

// Opening reports no progress, so the window is only kept.
void CMapLayer_GCP::SetHWND(HWND wnd) { m_hProgressWnd = wnd; }

int CMapLayer_GCP::SetMapItem(MapConfigItem item) {
  m_MapItem = item;
  return 1;
}

MapConfigItem CMapLayer_GCP::GetMapItem() { return m_MapItem; }

// The image stays in memory; only Close frees it.
void CMapLayer_GCP::Clear() {
  ResetItem(1, 0);
  m_bLoad = 0;
  DeleteSurface();
}

int CMapLayer_GCP::GetRange(double& minX, double& maxX, double& minY, double& maxY, int) {
  if (!m_MapItem.Visible) return 0;
  return m_MapImage.GetRange(minX, maxX, minY, maxY);
}

void CMapLayer_GCP::DrawAll(CDC* dc, int) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  m_MapImage.Draw(dc);
}

int CMapLayer_GCP::Open() {
  // The loaded flag is SetImage's result for the item's full path.
  m_bLoad = m_MapImage.SetImage(m_MapItem.FullPathName, 1, nullptr);
  return m_bLoad;
}

// A descriptor alone is no picture: its tiles must be there as well.
int CMapLayer_GCP::HasData() { return m_bLoad && m_MapImage.GetPyramid()->HasTiles() ? 1 : 0; }

void CMapLayer_GCP::Close() { m_MapImage.Clear(); }

void CMapLayer_GCP::SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  // The ellipsoid starts the converter afresh: the other records follow it.
  m_Ellipsoid = ellipsoid;
  // The reset comes before the ellipsoid is stored, so the ellipsoid survives it.
  // CMapManage::InsertMapLayer calls SetEllipsoid before SetProjection, which keeps this order.
  m_MapImage.GetCoordConvert()->InitializeParameter();
  m_MapImage.GetCoordConvert()->SetDestinationEllipsoid(ellipsoid);
}

void CMapLayer_GCP::SetProjection(CoordinateSystem_ProjectParameter projection) {
  m_Projection = projection;
  m_MapImage.GetCoordConvert()->SetProjection(projection);
}

// The base copy is kept, and the image's converter gets the same record.
void CMapLayer_GCP::SetFourParameter(CoordinateSystem_FourParameter par) {
  m_FourParameter = par;
  m_MapImage.GetCoordConvert()->SetFourParameter(par);
}

void CMapLayer_GCP::SetSevenParameter(CoordinateSystem_SevenParameter par) {
  m_SevenParameter = par;
  m_MapImage.GetCoordConvert()->SetSevenParameter(par);
}

void CMapLayer_GCP::SetCorrectPar(CoordinateSystem_CorrectParameter par) {
  m_CorrectPar = par;
  m_MapImage.GetCoordConvert()->SetCorrectPar(par);
}

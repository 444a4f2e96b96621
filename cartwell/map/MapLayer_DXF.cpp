/*
 * Format 3 layer over m_Dxf. The settings, the progress window and the converter are passed on to
 * it, and Open runs a header pass before the import. Unlike the DAT and Google layers, Clear also
 * unloads the drawing.
 */
#include "cartwell/MapLayer_DXF.h"

#include "cartwell/MapLayerFactory.h"

CARTWELL_REGISTER_MAP_LAYER(3, CMapLayer_DXF);

CMapLayer_DXF::CMapLayer_DXF() = default;
CMapLayer_DXF::~CMapLayer_DXF() = default;

void CMapLayer_DXF::SetConvert(CMapConvert* convert) {
  m_pMapConvert = convert;
  m_Dxf.SetConvert(convert);
}

void CMapLayer_DXF::SetHWND(HWND wnd) {
  m_hProgressWnd = wnd;
  m_Dxf.SetProgressHWND(wnd);
}

int CMapLayer_DXF::SetMapItem(MapConfigItem item) {
  m_MapItem = item;
  m_Dxf.SetMapItem(item);
  return 1;
}

MapConfigItem CMapLayer_DXF::GetMapItem() { return m_MapItem; }

// Sets the same fields that ResetItem(3, 0) would set, written out one by one.
void CMapLayer_DXF::Clear() {
  m_MapItem.LayerName.Empty();
  m_MapItem.Format = 3;
  m_MapItem.Visible = 1;
  m_MapItem.Search = 0;
  m_MapItem.Select = 0;
  m_MapItem.Edit = 0;
  m_MapItem.Reload = 0;
  m_bLoad = 0;
  DeleteSurface();
  m_Dxf.Release();
}

int CMapLayer_DXF::GetRange(double& minX, double& maxX, double& minY, double& maxY, int) {
  if (!m_MapItem.Visible) return 0;
  return m_Dxf.GetRange(minX, maxX, minY, maxY);
}

void CMapLayer_DXF::DrawAll(CDC* dc, int) {
  if (m_MapItem.Visible && m_pMapConvert && dc) m_Dxf.Draw(dc);
}

int CMapLayer_DXF::Open() {
  // A drawing refused in the header pass leaves the loaded flag alone.
  if (!m_Dxf.Open()) return 0;
  // The loaded flag takes the import's result, so a failed import clears it.
  m_bLoad = m_Dxf.Import();
  return m_bLoad;
}

void CMapLayer_DXF::Close() { m_Dxf.Release(); }

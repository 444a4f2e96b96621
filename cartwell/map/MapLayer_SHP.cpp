/*
 * One class serves formats 2 and 4 and passes its work on to m_MapShape and that object's
 * converter. Unlike the other layers, SetMapItem already opens the file and returns that result,
 * so Open reopens only a file that is still closed before it loads the shapes. A draw paints the
 * geometry, then the labels, then the selection on top.
 */
#include "cartwell/MapLayer_SHP.h"

#include "cartwell/MapLayerFactory.h"

// Shapefile and MapInfo TAB layers share the class.
CARTWELL_REGISTER_MAP_LAYER(2, CMapLayer_SHP);
CARTWELL_REGISTER_MAP_LAYER(4, CMapLayer_SHP);

CMapLayer_SHP::CMapLayer_SHP() { m_MapItem.Select = 1; }

CMapLayer_SHP::~CMapLayer_SHP() = default;

void CMapLayer_SHP::SetConvert(CMapConvert* convert) {
  m_pMapConvert = convert;
  m_MapShape.GetShapeConvert()->SetConvert(convert);
}

void CMapLayer_SHP::SetHWND(HWND wnd) {
  m_hProgressWnd = wnd;
  m_MapShape.SetProgressHWND(wnd);
}

// The result is the file's open result, not 1. CMapManage::InsertMapLayer ignores it, so a layer
// whose file fails to open is still added.
int CMapLayer_SHP::SetMapItem(MapConfigItem item) {
  m_MapItem = item;
  m_MapShape.SetMapItem(item);
  return m_MapShape.Open();
}

// Clear resets the format to 2 whichever of formats 2 and 4 the layer was made for, and it unloads
// the shapes.
void CMapLayer_SHP::Clear() {
  ResetItem(2, 1);
  m_bLoad = 0;
  DeleteSurface();
  m_MapShape.Clear();
}

int CMapLayer_SHP::GetRange(double& minX, double& maxX, double& minY, double& maxY, int) {
  if (!m_MapItem.Visible) return 0;
  return m_MapShape.GetRange_Survey(minX, maxX, minY, maxY);
}

void CMapLayer_SHP::DrawAll(CDC* dc, int) {
  if (!m_MapItem.Visible || !m_pMapConvert || !dc) return;
  m_MapShape.Draw(dc);
  m_MapShape.DrawTextW(dc);
  m_MapShape.DrawSelectEntity(dc);
}

// A failed open clears the loaded flag. Otherwise the flag takes LoadShapeData's result.
int CMapLayer_SHP::Open() {
  if (!m_MapShape.IsOpen() && !m_MapShape.Open()) {
    m_bLoad = 0;
    return 0;
  }
  m_bLoad = m_MapShape.LoadShapeData();
  return m_bLoad;
}

// Records of a file cut short, or of a file that is only a header, have no
// geometry: such a file holds nothing to draw.
int CMapLayer_SHP::HasData() { return m_bLoad && m_MapShape.HasGeometry() ? 1 : 0; }

void CMapLayer_SHP::Close() { m_MapShape.Clear(); }

void CMapLayer_SHP::SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) {
  m_Ellipsoid = ellipsoid;
  m_MapShape.GetShapeConvert()->SetSurveyDestinationEllipsoid(ellipsoid);
}

void CMapLayer_SHP::SetProjection(CoordinateSystem_ProjectParameter projection) {
  m_Projection = projection;
  m_MapShape.GetShapeConvert()->SetSurveyProjection(projection);
}

// Needs the layer visible, selectable and given a converter. Otherwise 0 is returned with no
// search.
int CMapLayer_SHP::SelectEntity(CPoint first, CPoint second) {
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert) return 0;
  return m_MapShape.SelectEntity(first, second);
}

void CMapLayer_SHP::DrawSelectEntity(CDC* dc) { m_MapShape.DrawSelectEntity(dc); }

int CMapLayer_SHP::IsSelected() { return m_MapShape.GetSelectFIDArray()->IsEmpty() ? 0 : 1; }

CArray<long, long>* CMapLayer_SHP::GetSelectFIDArray() { return m_MapShape.GetSelectFIDArray(); }

int CMapLayer_SHP::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  return m_MapShape.GetCatchCoordinate(point, result);
}

// Clears both the base array and the shape object's own selection.
void CMapLayer_SHP::ClearSelectEntity() {
  m_arSelectFID.RemoveAll();
  m_MapShape.ClearSelectEntity();
}

// A Shapefile or MapInfo TAB layer read through GDAL/OGR: extent, feature
// count, geometry kind, the ".prj" read and written, drawing of the features
// in view, selection and snapping. File coordinates enter the map as
// x = file Y (north), y = file X (east).
#pragma once

#include "cartwell/MapConfigItem.h"
#include "cartwell/Map_ShapeConvert.h"
#include "cartwell/RangeData.h"
#include "cartwell/ShapeConfigFillColor.h"
#include "cartwell/SurveyCoord.h"
#include "platform/Collections.h"
#include "platform/Geometry.h"

class CDC;
class GDALDataset;
class OGRSpatialReference;

class CMap_Shape : public CObject {
 public:
  CMap_Shape();
  ~CMap_Shape() override;
  CMap_Shape(const CMap_Shape&) = delete;
  CMap_Shape& operator=(const CMap_Shape&) = delete;

  int Open();
  int IsOpen() const { return m_bOpen; }
  void Clear();
  void ReadPROJParameter();
  OGRSpatialReference* GetSpatialRef();
  // Writes "<base>.prj" beside a ".shp"; the old file stays when the
  // coordinate system cannot be exported. Returns 1 when written.
  int SavePROJParameter();
  // Locked by the caller with CMapManage::LockDrawing() when the layer is
  // on a map; never destroyed by the caller.
  GDALDataset* GetDataSource() { return m_pDataSource; }
  CString GetLayerName() const { return m_MapItem.LayerName; }
  CString GetFullPathNameW() const { return m_MapItem.FullPathName; }

  void Draw(CDC* dc);
  void DrawTextW(CDC* dc);
  void DrawSelectEntity(CDC* dc);
  int SelectEntity(CPoint p1, CPoint p2);
  void AddSelectFID(long fid);
  void ClearSelectEntity() { m_arSelectFID.RemoveAll(); }
  CArray<long, long>* GetSelectFIDArray() { return &m_arSelectFID; }
  int GetCatchCoordinate(CPoint point, SurveyCoord& result);
  int GetRange_Shape(double& minX, double& maxX, double& minY, double& maxY);
  int GetRange_Survey(double& minX, double& maxX, double& minY, double& maxY);
  // One feature's envelope in file coordinates (x north); 0 and the outputs
  // untouched for no such feature, no geometry or an all-zero envelope.
  int GetRangeShapeByID(long fid, double& minX, double& maxX, double& minY, double& maxY);
  int GetRangeSurveyByID(long fid, double& minX, double& maxX, double& minY, double& maxY);
  // 1 when the layer has features.
  int IsEmpty() const { return m_nEntityCount > 0 ? 1 : 0; }
  void SetMapItem(MapConfigItem item);
  MapConfigItem GetMapItem() const { return m_MapItem; }
  void SetProgressHWND(HWND wnd) { m_hProgressWnd = wnd; }
  int GetEntityCount() const { return m_nEntityCount; }
  CMap_ShapeConvert* GetShapeConvert() { return &m_ShapeConvert; }
  CShapeConfigFillColor* GetShapeConfigFillColor() { return &m_ShapeConfigFillColor; }

  int m_bOpen = 0;
  CArray<long, long> m_arSelectFID;
  HWND m_hProgressWnd = nullptr;
  int m_nEntityCount = 0;
  double m_dMinX = 0.0, m_dMinY = 0.0, m_dMaxX = 0.0, m_dMaxY = 0.0;
  GDALDataset* m_pDataSource = nullptr;
  MapConfigItem m_MapItem;
  OGRSpatialReference* m_pSpatialRef = nullptr;
  CShapeConfigFillColor m_ShapeConfigFillColor;
  CMap_ShapeConvert m_ShapeConvert;

 protected:
  void UpdateParameter();

 private:
  void CloseDataSource();
  // Draws the features of the view whose FID is in `only` (all when null).
  void DrawFeatures(CDC* dc, const CArray<long, long>* only, int sizeExtra, bool highlight);
};

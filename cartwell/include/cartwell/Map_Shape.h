// A Shapefile or MapInfo TAB layer read through GDAL/OGR: extent, feature
// count, geometry kind, the ".prj" read and written, a small table of every
// feature's box (cached beside the file) from which each redraw loads only
// the features of the view, drawing with labels, selection, snapping and
// red-line analysis. File coordinates enter the map as x = file Y (north),
// y = file X (east).
#pragma once

#include <atomic>
#include <cstdint>

#include "cartwell/AnalyseResult.h"
#include "cartwell/MapConfigItem.h"
#include "cartwell/Map_ShapeEntity.h"
#include "cartwell/Map_ShapeConvert.h"
#include "cartwell/RangeData.h"
#include "cartwell/ShapeConfigFillColor.h"
#include "cartwell/SurveyCoord.h"
#include "platform/Collections.h"
#include "platform/Geometry.h"
#include "platform/MemMapFile.h"

// One feature in the table and in the cache file beside the layer
// (little-endian, 28 bytes): its FID (-1 without geometry), its box in file
// coordinates with x north, a size key (half the box perimeter; 0 in the
// spread order) and whether its entities are loaded (0 in the file).
struct ShapeEntityInfo {
  int32_t FID;
  float MinX;
  float MinY;
  float MaxX;
  float MaxY;
  float Size;
  int32_t Loaded;
};
static_assert(sizeof(ShapeEntityInfo) == 28, "the cache file's record");

class CDC;
class GDALDataset;
class OGRFeature;
class OGRGeometry;
class OGRLinearRing;
class OGRPolygon;
class OGRSpatialReference;

class CMap_Shape : public CObject {
 public:
  CMap_Shape();
  ~CMap_Shape() override;
  CMap_Shape(const CMap_Shape&) = delete;
  CMap_Shape& operator=(const CMap_Shape&) = delete;

  int Open();
  int IsOpen() const { return m_bOpen; }
  // Builds the feature table, from the cache file when it is sound; 1 on
  // success, 0 on failure or when stopped.
  int LoadShapeData();
  // Drops every loaded entity and label and writes the cache file when it
  // is missing; the table stays.
  void Clear();
  // Ends a table rebuild after the feature being read; any thread.
  void StopLoading() { m_bStopLoading = 1; }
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
  // 1 when the feature table holds a feature with a geometry.
  int HasGeometry() const;
  void SetMapItem(MapConfigItem item);
  MapConfigItem GetMapItem() const { return m_MapItem; }
  void SetProgressHWND(HWND wnd) { m_hProgressWnd = wnd; }
  int GetEntityCount() const { return m_nEntityCount; }
  CMap_ShapeConvert* GetShapeConvert() { return &m_ShapeConvert; }
  // The polygon features a boundary (file coordinates, X east) cuts, with
  // the chosen fields and the overlap area; 0 when refused.
  int RedLineAnalyse(OGRPolygon* boundary, CAnalyseResult* result, int withOutline,
                     CArray<unsigned int, unsigned int>* mask);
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

  ShapeEntityInfo* m_pEntityInfo = nullptr;
  int m_bBigEntityFile = 0;
  int m_nLoadCount = 0;
  RangeData m_LastLoadRange;
  std::atomic<int> m_bStopLoading{0};
  CArray<CMap_ShapePoint*, CMap_ShapePoint*> m_arPoint;
  CArray<CMap_ShapeLine*, CMap_ShapeLine*> m_arLine;
  CArray<CMap_ShapePlane*, CMap_ShapePlane*> m_arPlane;
  CArray<CMap_ShapeText*, CMap_ShapeText*> m_arText;
  // When the heap has no room for the table: a shared block of this
  // layer's own name, so that two layers never wait on each other.
  CMemMapFile m_MemMapFile;
  // Tests force the shared block this way.
  bool m_bRefuseHeapTable = false;

 protected:
  void UpdateParameter();
  int TestIsBigEntityFile();
  int LoadDataOfRect(RangeData view);
  int GetCountInRect(RangeData range) const;
  int EntityInRect(int index, RangeData range) const;
  int PointInEntity(int index, double x, double y) const;
  void RemoveEntity(long fid);
  void LoadFieldData(RangeData view);
  int LoadGeometry(OGRFeature* feature, OGRGeometry* geometry, int vertexLimit);
  int LoadPoint(long fid, OGRGeometry* geometry);
  int LoadLineString(long fid, OGRGeometry* geometry);
  int LoadPolygon(OGRFeature* feature, OGRGeometry* geometry, int vertexLimit);
  void QSortInfoForSize(int low, int high);
  int Partition(int low, int high);
  void CoalitionSortData(int low, int mid, int high);
  // Size order: sorted in equal parts, merged pairwise.
  void SortTable();

 private:
  void CloseDataSource();
  void ReleaseTable();
  void DropTable();
  int AllocateTable();
  int ReadCacheFile(const CString& cache);
  void WriteCacheFile();
  int RebuildTable();
  // Loads one table record's feature; -1 when the feature has no geometry
  // (the view load ends), 0 when nothing could be loaded.
  int LoadRecord(int index, int vertexLimit);
  void UnloadRecord(int index);
  void ReleaseSpareCapacity();
  void ReportMemoryFailure();
  CString m_strCachePath;  // the cache file of the table in memory
  std::atomic<int> m_bMemoryFailed{0};
  int m_nTableSerial = 0;
};

// A point list file (name, x, y, h, code per line) in plane coordinates or
// WGS84 degrees, with drawing, rectangle selection, snapping and search.
#pragma once

#include <memory>
#include <vector>

#include "cartwell/CoordinateConvert.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/MapConfigItem.h"
#include "cartwell/Map_DATPoint.h"
#include "cartwell/SurveyCoord.h"
#include "cartwell/TextFileReader.h"
#include "platform/Collections.h"
#include "platform/Geometry.h"

class CMap_DAT : public CObject {
 public:
  CMap_DAT();
  ~CMap_DAT() override;
  CMap_DAT(const CMap_DAT&) = delete;
  CMap_DAT& operator=(const CMap_DAT&) = delete;

  int ImportData(HWND progressWnd);
  void Release();
  int GetRange(double& minX, double& maxX, double& minY, double& maxY);
  int GetRangeByID(int index, double& minX, double& maxX, double& minY, double& maxY);
  void OnDraw(CDC* dc);
  int SelectEntity(CPoint a, CPoint b);
  void DrawSelectEntity(CDC* dc);
  CArray<long, long>* GetSelectFIDArray() { return &m_arSelectFID; }
  void AddSelectFID(long index) { m_arSelectFID.Add(index); }
  void ClearSelectEntity() { m_arSelectFID.RemoveAll(); }
  void SetMapItem(MapConfigItem item);
  MapConfigItem GetMapItem() const { return m_MapItem; }
  void SetConvert(CMapConvert* convert) { m_pMapConvert = convert; }
  void SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid);
  void SetProjection(CoordinateSystem_ProjectParameter projection);
  // Type 1 names, 2 codes, else names then codes; from index on.
  CMap_DATPoint* FindData(CString text, int& index, int type);
  CMap_DATPoint* GetPointData(int index);
  int GetPointCount() const { return static_cast<int>(m_PointArray.GetSize()); }
  int GetCatchCoordinate(CPoint point, SurveyCoord& result);
  int IsPlaneCoordinates() const { return m_bPlaneCoordinates; }

  CTextFileReader m_Reader;
  double m_MinX = 0.0, m_MinY = 0.0, m_MaxX = 0.0, m_MaxY = 0.0;
  MapConfigItem m_MapItem;
  CMapConvert* m_pMapConvert = nullptr;
  CArray<CMap_DATPoint*, CMap_DATPoint*> m_PointArray;
  CArray<long, long> m_arSelectFID;
  CCoordinateConvert m_CoordConvert;
  int m_bPlaneCoordinates = 1;

 protected:
  // Takes ownership of a point made with new.
  void AddPoint(CMap_DATPoint* point);

 private:
  // Imported points live in blocks, not one heap object each; points handed
  // to AddPoint are owned one by one. Both go when the list is released.
  CMap_DATPoint* NewPoint();
  void AppendPoint(CMap_DATPoint* point);
  std::vector<std::unique_ptr<CMap_DATPoint[]>> m_PointBlocks;
  size_t m_nBlockUsed = 0, m_nBlockSize = 0;
  std::vector<std::unique_ptr<CMap_DATPoint>> m_AddedPoints;

  // The world rectangle between two pixels, in the stored units.
  RangeData ScreenRange(CPoint a, CPoint b);
  xyhCoord PlaneOf(const CMap_DATPoint& point);
};

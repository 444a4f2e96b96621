// The map layer of point list files (format 5).
#pragma once

#include "cartwell/MapLayer.h"
#include "cartwell/Map_DAT.h"

// Owns its point list as a member, so the list lives and dies with the layer; the layer adds no
// state of its own beyond it.
class CMapLayer_DAT : public CMapLayer {
 public:
  CMapLayer_DAT();
  ~CMapLayer_DAT() override;

  void SetConvert(CMapConvert* convert) override;
  void SetHWND(HWND wnd) override;
  int SetMapItem(MapConfigItem item) override;
  MapConfigItem GetMapItem() override;
  void Clear() override;
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) override;
  void DrawAll(CDC* dc, int overlay) override;
  // Always 5, the point list format, so the type a layer reports matches the format it is created
  // for.
  int GetType() override { return 5; }
  int Open() override;
  void Close() override;
  // HasData, SetFourParameter, SetSevenParameter and SetCorrectPar are not overridden, so
  // CMapLayer's versions answer for this layer.
  void SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) override;
  void SetProjection(CoordinateSystem_ProjectParameter projection) override;
  int SelectEntity(CPoint first, CPoint second) override;
  void DrawSelectEntity(CDC* dc) override;
  int IsSelected() override;
  CArray<long, long>* GetSelectFIDArray() override;
  int GetCatchCoordinate(CPoint point, SurveyCoord& result) override;
  void ClearSelectEntity() override;

  // Never null: an unloaded layer's list has no points.
  CMap_DAT* GetMapDAT() { return &m_MapDAT; }

 private:
  // GetMapDAT returns this member's address, valid only as long as the layer object exists.
  CMap_DAT m_MapDAT;
};

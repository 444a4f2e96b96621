// The map layer of Shapefile (format 2) and MapInfo TAB (format 4) files.
#pragma once

#include "cartwell/MapLayer.h"
#include "cartwell/Map_Shape.h"

// One class serves two formats, and the shape data lives in the member m_MapShape.
class CMapLayer_SHP : public CMapLayer {
 public:
  CMapLayer_SHP();
  ~CMapLayer_SHP() override;

  void SetConvert(CMapConvert* convert) override;
  void SetHWND(HWND wnd) override;
  int SetMapItem(MapConfigItem item) override;
  // Returns the copy kept in the base's m_MapItem, not one asked of m_MapShape.
  MapConfigItem GetMapItem() override { return m_MapItem; }
  void Clear() override;
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) override;
  void DrawAll(CDC* dc, int overlay) override;
  // Always 2, even for a MapInfo TAB layer, so GetType alone cannot tell the two formats apart.
  int GetType() override { return 2; }
  int Open() override;
  int HasData() override;
  void Close() override;
  void SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) override;
  void SetProjection(CoordinateSystem_ProjectParameter projection) override;
  // Together with the point list layer, the only layer class here that answers selection,
  // selection drawing and snapping itself.
  int SelectEntity(CPoint first, CPoint second) override;
  void DrawSelectEntity(CDC* dc) override;
  int IsSelected() override;
  CArray<long, long>* GetSelectFIDArray() override;
  int GetCatchCoordinate(CPoint point, SurveyCoord& result) override;
  void ClearSelectEntity() override;

  // Never null: points at the member, valid as long as the layer.
  CMap_Shape* GetMapShape() { return &m_MapShape; }

 private:
  CMap_Shape m_MapShape;
};

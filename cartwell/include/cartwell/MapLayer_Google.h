// The map layer of tile databases (format 6).
#pragma once

#include "cartwell/MapLayer.h"
#include "cartwell/Map_Google.h"

// Takes the ellipsoid and projection but not the four-parameter, seven-parameter or correction
// settings, which stay with CMapLayer's versions.
class CMapLayer_Google : public CMapLayer {
 public:
  CMapLayer_Google();
  ~CMapLayer_Google() override;

  void SetConvert(CMapConvert* convert) override;
  void SetHWND(HWND wnd) override;
  int SetMapItem(MapConfigItem item) override;
  MapConfigItem GetMapItem() override;
  void Clear() override;
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) override;
  void DrawAll(CDC* dc, int overlay) override;
  int GetType() override { return 6; }
  int Open() override;
  // A database that opens but holds nothing drawable answers 0 here.
  int HasData() override;
  void Close() override;
  void SetEllipsoid(CoordinateSystem_EllipsoidParameter ellipsoid) override;
  void SetProjection(CoordinateSystem_ProjectParameter projection) override;

  // Never null: points at the member, valid as long as the layer.
  CMap_Google* GetMapGoogle() { return &m_MapGoogle; }

 private:
  CMap_Google m_MapGoogle;
};

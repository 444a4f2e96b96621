// The DXF drawing in the map engine's layer interface (format 3).
#pragma once

#include "cartwell/MapLayer.h"
#include "cartwell/Map_DXF.h"

// Overrides only loading, drawing, range and the map item; selection, snapping and every
// coordinate system setter are left to CMapLayer's versions.
class CMapLayer_DXF : public CMapLayer {
 public:
  CMapLayer_DXF();
  ~CMapLayer_DXF() override;

  void SetConvert(CMapConvert* convert) override;
  void SetHWND(HWND wnd) override;
  int SetMapItem(MapConfigItem item) override;
  MapConfigItem GetMapItem() override;
  void Clear() override;
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) override;
  void DrawAll(CDC* dc, int overlay) override;
  int GetType() override { return 3; }
  int Open() override;
  void Close() override;

  // A reference into the layer itself, valid only while the layer exists; readers on another
  // thread hold the drawing lock.
  CMap_DXF& GetDrawing() { return m_Dxf; }

 private:
  CMap_DXF m_Dxf;
};

// The profile preview window: design elevation against station (stations
// shrunk 20 times) over its own map manager.
#pragma once

#include "design/DesignMapWnd.h"
#include "project/PointData.h"

class CVertricalCurveMap : public CDesignMapWnd {
 public:
  CVertricalCurveMap() : CDesignMapWnd(FALSE) { m_bPassHeldButtonUp = TRUE; }

  BOOL LoadFile(CString path);
  void ZoomToProfile();
  void ZoomIn() { ZoomInAtCentre(); }
  void ZoomOut() { ZoomOutAtCentre(); }
  void SetPanMode() { SetPanTool(); }

  CArray<PointData, PointData> ProfilePoints;
  double MinNorth = 0.0, MaxNorth = 0.0, MinEast = 0.0, MaxEast = 0.0;

 protected:
  void DrawDesign(CDC* dc) override;
};

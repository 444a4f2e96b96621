// The road preview window: a computed alignment with its key-point names
// over the window's own map manager.
#pragma once

#include "cartwell/RoadDesign.h"
#include "design/DesignMapWnd.h"

class CRoadMap : public CDesignMapWnd {
 public:
  CRoadMap() : CDesignMapWnd(TRUE) {}

  // The ".TDFE" alignment; LoadTDFEFile's result.
  int Load(CString path) { return RoadDesign.LoadTDFEFile(path); }
  void ZoomToRoad();
  void ZoomIn() { ZoomInAtCentre(); }
  void ZoomOut() { ZoomOutAtCentre(); }
  void SetDefaultMouseListener() { SetPanTool(); }

  CRoadDesign RoadDesign;

 protected:
  void DrawDesign(CDC* dc) override;
};

// The curve preview window: its own map manager showing the project's
// survey points, and the curve drawn over them.
#pragma once

#include "design/CurveDesign.h"
#include "design/DesignMapWnd.h"

class CCurveMap : public CDesignMapWnd {
 public:
  CCurveMap() : CDesignMapWnd(TRUE) {}

  int SetCurve(CurveData curve);
  void ZoomToCurve();

  CCurveDesign Curve;

 protected:
  void DrawDesign(CDC* dc) override;
};

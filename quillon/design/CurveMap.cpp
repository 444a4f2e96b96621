/*
 * Links the preview map to a CCurveDesign: setting recomputes, zooming fits the cached main-point
 * box, and drawing adds labels.
 */
#include "design/CurveMap.h"

#include "cartwell/MapManage.h"

int CCurveMap::SetCurve(CurveData curve) { return Curve.SetCurveData(curve); }

void CCurveMap::ZoomToCurve() {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const int hasCurve = Curve.GetRange(minX, maxX, minY, maxY, 0);
  FitView(hasCurve, minX, maxX, minY, maxY);
}

void CCurveMap::DrawDesign(CDC* dc) { Curve.Draw(dc, &m_pMapManage->m_MapConvert, 1); }

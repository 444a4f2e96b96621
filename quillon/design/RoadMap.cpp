/*
 * Fits the view to the loaded alignment's extent and draws that alignment through the map
 * manager's coordinate conversion.
 */
#include "design/RoadMap.h"

#include "cartwell/MapManage.h"

void CRoadMap::ZoomToRoad() {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const int hasRoad = RoadDesign.GetRange(minX, maxX, minY, maxY, 0);
  FitView(hasRoad, minX, maxX, minY, maxY);
}

void CRoadMap::DrawDesign(CDC* dc) { RoadDesign.Draw(dc, &m_pMapManage->m_MapConvert, 1); }

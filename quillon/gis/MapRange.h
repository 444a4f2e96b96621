// Handing an extent out the way every map layer's GetRange does.
#pragma once

namespace gis {

// Without merge the outputs take the extent; with merge each widens to
// include it.
inline void PutRange(double x0, double x1, double y0, double y1, double& minX, double& maxX, double& minY,
                     double& maxY, bool merge) {
  if (!merge) {
    minX = x0;
    maxX = x1;
    minY = y0;
    maxY = y1;
    return;
  }
  if (x0 < minX) minX = x0;
  if (x1 > maxX) maxX = x1;
  if (y0 < minY) minY = y0;
  if (y1 > maxY) maxY = y1;
}

}  // namespace gis

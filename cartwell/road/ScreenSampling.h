// Curves of an alignment as the map sees them: sampled polylines and their
// segments clipped to the view. Internal to the road geometry.
#pragma once

#include <utility>
#include <vector>

#include "cartwell/MapConvert.h"
#include "cartwell/RoadElement.h"

namespace cartwell::road {

// World points of an element along its centre line: a tangent's two ends;
// an arc's or spiral's start, a point every 10 m (a tenth of an element
// shorter than 50 m, never closer than one pixel) and its end.
std::vector<std::pair<double, double>> SampleElement(CRoadElement& e, double scale);

// Unrounded screen position of a world point (column, row).
void ToScreen(const CMapConvert& convert, double x, double y, double& u, double& v);

// Clips the segment to the rectangle [left, right] x [top, bottom]; false
// when no part of it lies inside.
bool ClipSegment(double& u0, double& v0, double& u1, double& v1, double left, double top, double right, double bottom);

}  // namespace cartwell::road

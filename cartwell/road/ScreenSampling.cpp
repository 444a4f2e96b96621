/*
 * Turns alignment elements into world polylines, maps world points to unrounded screen coordinates
 * and clips segments to a rectangle. A tangent gives just its two ends. Curves are sampled at a
 * step derived from their length and the map scale, and the number of samples is capped.
 */
#include "road/ScreenSampling.h"

#include <cmath>

namespace cartwell::road {

namespace {
// The cap on sample intervals per element keeps drawing time bounded at any length and zoom.
constexpr double kMaxSamples = 20000.0;
}

std::vector<std::pair<double, double>> SampleElement(CRoadElement& e, double scale) {
  std::vector<std::pair<double, double>> points;
  double x = e.StartX, y = e.StartY, a = 0.0;
  if (e.Type == 2) {
    points.emplace_back(e.StartX, e.StartY);
    points.emplace_back(e.EndX, e.EndY);
    return points;
  }
  double step = 10.0;
  if (e.Length / 10.0 < 5.0) step = e.Length / 10.0;
  if (!(step > scale)) step = scale;
  // Catches a zero, negative or NaN step, which would otherwise give an endless or empty loop.
  if (!(step > 0.0) || !std::isfinite(step)) step = e.Length > 0.0 ? e.Length : 1.0;
  // A bounded number of samples, whatever the length and the zoom.
  const double span = e.EndMileage - e.StartMileage;
  if (std::isfinite(span) && span / step > kMaxSamples) step = span / kMaxSamples;
  e.GetAngleAndXY(e.StartMileage, x, y, a, 0.0);
  points.emplace_back(x, y);
  // A non-positive or non-finite span gives count 0, leaving just the start and end points.
  const long long count = std::isfinite(span) && span > 0.0 ? static_cast<long long>(std::ceil(span / step)) : 0;
  for (long long k = 1; k < count; ++k) {
    const double s = e.StartMileage + static_cast<double>(k) * step;
    // Rounding may put the last step at or past the end, which would duplicate the end point added
    // below.
    if (!(s < e.EndMileage)) break;
    e.GetAngleAndXY(s, x, y, a, 0.0);
    points.emplace_back(x, y);
  }
  e.GetAngleAndXY(e.EndMileage, x, y, a, 0.0);
  points.emplace_back(x, y);
  return points;
}

// World x grows north and y east. Columns grow with y from the left edge, and rows grow downward
// from the bottom edge as x rises.
void ToScreen(const CMapConvert& convert, double x, double y, double& u, double& v) {
  const GraphParameter g = convert.GetGraphPar();
  u = g.ClientRect.left + (y - g.StartCor.y) / g.Scale;
  v = g.ClientRect.bottom - (x - g.StartCor.x) / g.Scale;
}

// p and q hold the four edge tests. A segment parallel to an edge (p = 0) that lies outside it is
// rejected at once.
bool ClipSegment(double& u0, double& v0, double& u1, double& v1, double left, double top, double right, double bottom) {
  // Liang-Barsky: the parameter range of the segment inside every edge.
  const double du = u1 - u0, dv = v1 - v0;
  double t0 = 0.0, t1 = 1.0;
  const double p[4] = {-du, du, -dv, dv};
  const double q[4] = {u0 - left, right - u0, v0 - top, bottom - v0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t;
    }
  }
  // The original start is kept because u0 and v0 are overwritten before u1 and v1 are derived from
  // them.
  const double a0 = u0, b0 = v0;
  u0 = a0 + t0 * du;
  v0 = b0 + t0 * dv;
  u1 = a0 + t1 * du;
  v1 = b0 + t1 * dv;
  // A non-finite input makes the result non-finite and the segment is dropped.
  return std::isfinite(u0) && std::isfinite(v0) && std::isfinite(u1) && std::isfinite(v1);
}

}  // namespace cartwell::road

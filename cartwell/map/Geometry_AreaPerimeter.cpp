/*
 * Measures a point list: the enclosed area by the shoelace formula, and the summed length of the
 * segments joining consecutive points.
 */
#include "cartwell/Geometry_AreaPerimeter.h"

#include <cmath>

double CGeometry_AreaPerimeter::GetArea() const {
  const int n = GetSize();
  if (n < 2) return 0.0;
  const auto& p = m_Points;
  // Each x is multiplied by the y difference of its two neighbours, wrapping at both ends. For
  // example, the square (0,0),(1,0),(1,1),(0,1) sums 2, giving area 1.
  double sum = p[0].x * (p[1].y - p[n - 1].y);
  for (int i = 1; i <= n - 2; ++i) sum += p[i].x * (p[i + 1].y - p[i - 1].y);
  sum += p[n - 1].x * (p[0].y - p[n - 2].y);
  return 0.5 * std::fabs(sum);
}

double CGeometry_AreaPerimeter::GetPerimeter() const {
  const int n = GetSize();
  if (n < 2) return 0.0;
  double total = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const double dx = m_Points[i].x - m_Points[i + 1].x;
    const double dy = m_Points[i].y - m_Points[i + 1].y;
    total += std::sqrt(dx * dx + dy * dy);
  }
  return total;
}

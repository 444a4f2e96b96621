#include "stakeout/tools/ToolGeometry.h"

#include <cmath>

namespace tools {

BOOL CalcIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                      double& x, double& y) {
  const double e = 1e-6;
  const double dx1 = x1 - x2, dy1 = y1 - y2, dx2 = x3 - x4, dy2 = y3 - y4;
  if (std::fabs(dx1) < e && std::fabs(dx2) < e) return FALSE;
  if (std::fabs(dx1) < e && std::fabs(dy1) < e) return FALSE;
  if (std::fabs(dy2) < e && std::fabs(dx2) < e) return FALSE;
  if (std::fabs(dy2) < e && std::fabs(dy1) < e) return FALSE;
  const double d = dy2 * dx1 - dy1 * dx2;
  // Parallel lines in any direction: the denominator vanishes against the
  // size of the two direction vectors.
  if (std::fabs(d) < 1e-12 * (std::fabs(dx1) + std::fabs(dy1)) * (std::fabs(dx2) + std::fabs(dy2))) return FALSE;
  const double ry = (dy2 * dx1 * y1 - dy2 * dy1 * x1 - dy1 * dx2 * y3 + dy2 * dy1 * x3) / d;
  const double rx = std::fabs(dy1) < e ? x3 + (ry - y3) * dx2 / dy2 : x1 + (ry - y1) * dx1 / dy1;
  if (!std::isfinite(rx) || !std::isfinite(ry)) return FALSE;
  x = rx;
  y = ry;
  return TRUE;
}

BOOL CalcAreaPerimeter(const std::vector<PlanePoint>& v, double& area, double& perimeter) {
  const size_t n = v.size();
  if (n < 2) return FALSE;
  // Relative to the first vertex: grid coordinates of millions of metres
  // would otherwise cost the area its last digits.
  auto X = [&](size_t i) { return v[i].x - v[0].x; };
  auto Y = [&](size_t i) { return v[i].y - v[0].y; };
  double s = 0.0, p = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const size_t prev = (i + n - 1) % n, next = (i + 1) % n;
    s += Y(i) * (X(next) - X(prev));
    p += std::hypot(v[next].x - v[i].x, v[next].y - v[i].y);
  }
  area = std::fabs(s) / 2.0;
  perimeter = p;
  return TRUE;
}

CString AreaResultText(double area, double perimeter) {
  CString text;
  text.Format(u"%s:%.3f\r\n%s:%.3f %s\r\n     %.3f %s, %.3f %s", u"周长", perimeter, u"面积", area, u"平方米",
              area * 0.0001, u"公顷", area * 0.0015, u"亩");
  return text;
}

}  // namespace tools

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

void CalcTwoAngles(double xA, double yA, double xB, double yB, double alpha, double beta, double& x, double& y) {
  const double pi = 3.141592653589793, e = 1e-6;
  double az = std::atan2(yB - yA, xB - xA);
  if (az < e) az += 2 * pi;
  double tA = az - alpha;
  if (tA > 2 * pi) tA -= 2 * pi;
  if (tA < e) tA += 2 * pi;
  double tB = az + beta + pi;
  if (tB > 2 * pi) tB -= 2 * pi;
  auto eastWest = [&](double t) { return std::fabs(t - pi / 2) < e || std::fabs(t - 3 * pi / 2) < e; };
  if (eastWest(tA)) {
    x = xA;
    y = yB - (xB - xA) * std::tan(tB);
  } else if (eastWest(tB)) {
    x = xB;
    y = yA - (xA - xB) * std::tan(tA);
  } else {
    const double kA = std::tan(tA), kB = std::tan(tB);
    x = ((yB - yA) - xB * kB + xA * kA) / (kA - kB);
    y = (x - xA) * kA + yA;
  }
}

BOOL CalcTwoDistances(double x0, double y0, double x1B, double y1B, double l1, double l2, double& x, double& y) {
  const double pi = 3.141592653589793, e = 1e-6;
  // Relative to A: squares of grid coordinates would cost the result its
  // millimetres.
  const double xA = 0.0, yA = 0.0, xB = x1B - x0, yB = y1B - y0;
  const double ab = std::hypot(xB - xA, yB - yA);
  if (l1 < e || l2 < e || std::fabs(l1 - l2) - ab > e || ab - (l1 + l2) > e) return FALSE;
  double x1, y1, x2, y2;
  // Circles that touch give a discriminant a rounding below zero.
  auto root = [](double d) { return d > 0.0 ? std::sqrt(d) : 0.0; };
  if (std::fabs(yA - yB) > e) {
    const double k = (xB - xA) / (yA - yB);
    const double c = ((l2 * l2 - l1 * l1) - (xB * xB - xA * xA + yB * yB - yA * yA)) / (2 * (yA - yB));
    const double b = 2 * (k * (c - yA) - xA), q = (c - yA) * (c - yA) + xA * xA - l1 * l1;
    const double r = root(b * b - 4 * (1 + k * k) * q);
    x1 = (r - b) / (2 * (1 + k * k));
    x2 = (-b - r) / (2 * (1 + k * k));
    y1 = c + k * x1;
    y2 = c + k * x2;
  } else if (std::fabs(xA - xB) > e) {
    const double k = (yA - yB) / (xB - xA);
    const double c = ((l1 * l1 - l2 * l2) - (xA * xA - xB * xB + yA * yA - yB * yB)) / (2 * (xB - xA));
    const double b = 2 * (k * (c - xA) - yA), q = (c - xA) * (c - xA) + yA * yA - l1 * l1;
    const double r = root(b * b - 4 * (1 + k * k) * q);
    y1 = (r - b) / (2 * (1 + k * k));
    y2 = (-b - r) / (2 * (1 + k * k));
    x1 = c + k * y1;
    x2 = c + k * y2;
  } else {
    // One centre and equal lengths: every point of the circle would do.
    return FALSE;
  }
  double az = std::atan2(yB - yA, xB - xA), a1 = std::atan2(y1 - yA, x1 - xA);
  if (az < e) az += 2 * pi;
  if (a1 < e) a1 += 2 * pi;
  double back = az + pi;
  if (back - 2 * pi > e) back -= 2 * pi;
  bool second;
  if (az - back < e)
    second = a1 - az > e && a1 - back < e;
  else
    second = (a1 - az > e && a1 - 2 * pi < e) || (a1 > e && a1 - back < e);
  x = x0 + (second ? x2 : x1);
  y = y0 + (second ? y2 : y1);
  return TRUE;
}

void CalcDistanceAngle(double xA, double yA, double xB, double yB, double deflection, double length, double& x,
                       double& y) {
  const double dir = std::atan2(yB - yA, xB - xA) + deflection;
  x = xB + length * std::cos(dir);
  y = yB + length * std::sin(dir);
}

BOOL CalcAreaPerimeter(const std::vector<PlanePoint>& v, double& area, double& perimeter) {
  const size_t n = v.size();
  if (n < 2) return FALSE;
  // Relative to the first vertex: grid coordinates of millions of metres
  // would otherwise cost the area its last digits.
  const double x0 = v[0].x, y0 = v[0].y;
  double s = 0.0, p = 0.0;
  // One pass over the edges (i, i + 1), the last one closing the ring:
  // the shoelace sum x(i) y(i+1) - x(i+1) y(i) and the edge length.
  double xi = 0.0, yi = 0.0;
  for (size_t i = 0; i < n; ++i) {
    const PlanePoint& next = v[i + 1 < n ? i + 1 : 0];
    const double xn = next.x - x0, yn = next.y - y0, dx = xn - xi, dy = yn - yi;
    s += xi * yn - xn * yi;
    p += std::sqrt(dx * dx + dy * dy);
    xi = xn;
    yi = yn;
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

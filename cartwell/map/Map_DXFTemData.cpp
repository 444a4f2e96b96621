/*
 * Turns temporary block records into drawable geometry: closing a polyline, sampling a spline into
 * a line, and giving points on an ellipse by parameter or by polar angle. The spline is evaluated
 * with the Cox-de Boor recursion over integer knots and normalised basis weights. The ellipse
 * curve works around its centre and turns each point by its major axis's angle, with
 * NormalizeAngle folding angles into one turn first.
 */
#include "cartwell/Map_DXFTemData.h"

#include <cmath>
#include <numbers>

int CMap_DXFLineTemData::CloseLine() {
  // m_nClosed is cleared after the first vertex is appended again, so a second call adds nothing
  // and returns 0.
  if (!m_nClosed || m_Points.empty()) return 0;
  m_Points.push_back(m_Points.front());
  m_nClosed = 0;
  return 1;
}

CMap_DXFLineTemData* CMap_DXFSplineTemData::CreateLine() const {
  const int n = static_cast<int>(m_Controls.size());
  const int k = m_nDegree + 1;
  // A degree 3 spline needs at least 3 control points; fewer gives null and the spline is dropped.
  if (n < m_nDegree || n < 1 || k < 1) return nullptr;
  // Fifteen samples per control point: 4 controls give 60 vertices.
  const int p = 15 * n;
  const int nk = n + k;
  // Integer knots x[1..n+k]: clamped for open splines, periodic for closed.
  std::vector<double> x(nk + 1, 0.0);
  if (m_nClosed) {
    for (int i = 1; i <= nk; ++i) x[i] = i - 1;
  } else {
    x[1] = 0;
    // Open example, n = 4 and k = 4: knots 0,0,0,0,1,1,1,1, so t runs 0 to 1 in steps of 1/59.
    for (int i = 2; i <= nk; ++i) x[i] = (i > k && i < n + 2) ? x[i - 1] + 1 : x[i - 1];
  }
  double t, step;
  if (m_nClosed) {
    t = k - 1;
    // Closed knots are 0..n+k-1, and t covers the n-k+1 units from knot k-1.
    step = static_cast<double>(n - k + 1) / (p - 1);
  } else {
    t = 0;
    step = x[nk] / (p - 1);
  }
  auto* line = new CMap_DXFLineTemData(m_nColor, 0);
  std::vector<double> basis(nk + 1, 0.0);
  for (int point = 0; point < p; ++point) {
    // t is snapped onto the last knot when within 5e-6, so rounding of the sum of steps cannot
    // leave the final sample short.
    if (x[nk] - t < 5e-6) t = x[nk];
    // Cox-de Boor recursion; a term whose lower-order value is 0 counts 0.
    for (int i = 1; i <= nk - 1; ++i) basis[i] = (x[i] <= t && t < x[i + 1]) ? 1.0 : 0.0;
    for (int c = 2; c <= k; ++c) {
      for (int i = 1; i <= nk - c; ++i) {
        const double d = basis[i] != 0.0 ? (t - x[i]) * basis[i] / (x[i + c - 1] - x[i]) : 0.0;
        const double e = basis[i + 1] != 0.0 ? (x[i + c] - t) * basis[i + 1] / (x[i + c] - x[i + 1]) : 0.0;
        basis[i] = d + e;
      }
    }
    // No half-open interval holds the last knot, so its basis is set by hand and the final open
    // sample lands on the last control point.
    if (t == x[nk]) basis[n] = 1.0;
    double sum = 0.0;
    for (int i = 1; i <= n; ++i) sum += basis[i];
    CVector out;
    for (int i = 1; i <= n; ++i) {
      // Dividing by the sum makes the weights add up to 1.
      const double b = sum != 0.0 ? basis[i] / sum : 0.0;
      out.x += b * m_Controls[i - 1].x;
      out.y += b * m_Controls[i - 1].y;
    }
    line->AddPoint(out);
    t += step;
  }
  return line;
}

void CMap_DXFEllipseCurve::NormalizeAngle(double& a) {
  constexpr double twoPi = 2.0 * std::numbers::pi;
  // Infinite or NaN angles are left as they are, since the loops would never end on them.
  if (!std::isfinite(a)) return;
  while (a > twoPi) a -= twoPi;
  while (a < 0.0) a += twoPi;
}

CVector CMap_DXFEllipseCurve::PointAt(double a) const {
  NormalizeAngle(a);
  // Parametric form before the turn: x = r cos a, y = r * ratio * sin a.
  const double r = m_MajorAxis.magnitude();
  CVector p(m_Center.x + r * std::cos(a), m_Center.y + r * m_dRatio * std::sin(a));
  return p.rotate(m_Center, m_MajorAxis.angle());
}

double CMap_DXFEllipseCurve::AngleOf(CVector p) const { return m_Center.angleTo(p) - m_MajorAxis.angle(); }

int CMap_DXFEllipseCurve::PointAtPolarAngle(double t, double a1, double a2, CVector& out) const {
  NormalizeAngle(t);
  NormalizeAngle(a1);
  NormalizeAngle(a2);
  // Equal or wrapped ends mean the range passes through 0: with a1 = 5.5 and a2 = 0.5, both 6.0
  // and 0.2 are inside. With equal ends every angle is inside, so a full turn passes.
  const bool inside = a2 > a1 ? (a1 <= t && t <= a2) : (t >= a1 || t <= a2);
  if (!inside) return 0;
  const double big = m_MajorAxis.magnitude();
  const double small = big * m_dRatio;
  CVector p;
  // tan is infinite on the minor axis, so those two angles are set directly.
  if (std::fabs(t - std::numbers::pi / 2) < 1e-6) {
    p.set(0.0, small);
  } else if (std::fabs(t - 3 * std::numbers::pi / 2) < 1e-6) {
    p.set(0.0, -small);
  } else {
    const double tn = std::tan(t);
    // The ray at angle t meets the ellipse where x squared is a²b² / (b² + a² tan²t); big 2, small
    // 1, t = π/4 gives x = y ≈ 0.894.
    double px = std::sqrt(big * big * small * small / (small * small + tn * tn * big * big));
    // The square root is never negative, so the left half between the quarter turns takes the
    // negative root.
    if (t > std::numbers::pi / 2 && t < 3 * std::numbers::pi / 2) px = -px;
    p.set(px, px * tn);
  }
  p.rotate(m_MajorAxis.angle());
  out = p + m_Center;
  return 1;
}

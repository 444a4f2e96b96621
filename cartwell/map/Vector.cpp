/*
 * Implements 2-D vector operations on CVector: polar setup, magnitude, an angle in [0, 2π), a
 * window test, and move, rotate, scale and mirror, which change the object and return a copy of
 * the result. The forms that take a centre shift to it, transform, and shift back.
 */
#include "cartwell/Vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void CVector::setPolar(double radius, double a) {
  x = radius * std::cos(a);
  y = radius * std::sin(a);
}

double CVector::magnitude() const { return std::sqrt(x * x + y * y); }

// Takes the angle from the +x axis by acos of dot over magnitude, mirrored for negative y, so
// (0,-1) gives 3π/2. Vectors shorter than 1e-6, or with NaN components, give 0.
double CVector::angle() const {
  const double m = magnitude();
  if (!(m > 1e-6)) return 0.0;
  const double c = dotP(*this, CVector(1.0, 0.0)) / m;
  double a;
  // The cosine is clamped because rounding can push it just outside [-1,1], where acos gives NaN.
  if (c >= 1.0)
    a = 0.0;
  else if (c < -1.0)
    a = std::numbers::pi;
  else
    a = std::acos(c);
  return y < 0.0 ? 2.0 * std::numbers::pi - a : a;
}

// The corners may come in any order and the edges count as inside; returns 1 or 0.
int CVector::isInWindow(const CVector& c1, const CVector& c2) const {
  return std::min(c1.x, c2.x) <= x && x <= std::max(c1.x, c2.x) && std::min(c1.y, c2.y) <= y &&
         y <= std::max(c1.y, c2.y);
}

CVector CVector::move(CVector offset) {
  *this += offset;
  return *this;
}

// Rebuilt from magnitude and angle, so a vector shorter than 1e-6 keeps its length and is turned
// from angle 0.
CVector CVector::rotate(double turn) {
  const double r = magnitude();
  const double a = angle() + turn;
  x = r * std::cos(a);
  y = r * std::sin(a);
  return *this;
}

CVector CVector::rotate(CVector centre, double turn) {
  *this = centre + (*this - centre).rotate(turn);
  return *this;
}

CVector CVector::scale(CVector factor) {
  x *= factor.x;
  y *= factor.y;
  return *this;
}

CVector CVector::scale(CVector centre, CVector factor) {
  *this = centre + (*this - centre).scale(factor);
  return *this;
}

CVector CVector::mirror(CVector axis1, CVector axis2) {
  const double a1 = axis1.angleTo(*this);
  const double d = axis1.angleTo(axis2) - a1;
  const double r1 = axis1.distanceTo(*this);
  const double r2 = axis2.distanceTo(*this);
  // A point within 1e-6 of either axis point is returned unchanged.
  if (r1 < 1e-6 || r2 < 1e-6) return *this;
  setPolar(r1, a1 + 2.0 * d);
  *this += axis1;
  return *this;
}

CVector CVector::minimum(const CVector& a, const CVector& b) {
  return CVector(std::min(a.x, b.x), std::min(a.y, b.y));
}

CVector CVector::maximum(const CVector& a, const CVector& b) {
  return CVector(std::max(a.x, b.x), std::max(a.y, b.y));
}

// Plane vector of the DXF import: points, directions, centres and axes.
// Angles are radians from the x axis towards the y axis.
#pragma once

class CVector {
 public:
  CVector() = default;
  CVector(double ax, double ay) : x(ax), y(ay) {}

  void set(double ax, double ay) {
    x = ax;
    y = ay;
  }
  void setPolar(double radius, double angle);
  double magnitude() const;
  // Direction in [0, 2pi); 0 for a vector not longer than 1e-6.
  double angle() const;
  double angleTo(const CVector& v) const { return (v - *this).angle(); }
  double distanceTo(const CVector& v) const { return (*this - v).magnitude(); }
  CVector lerp(const CVector& v, double t) const { return CVector(x + (v.x - x) * t, y + (v.y - y) * t); }
  // Corners in any order, bounds included.
  int isInWindow(const CVector& c1, const CVector& c2) const;
  CVector move(CVector offset);
  CVector rotate(double angle);
  CVector rotate(CVector centre, double angle);
  CVector scale(CVector factor);
  CVector scale(CVector centre, CVector factor);
  CVector mirror(CVector axis1, CVector axis2);

  CVector operator+(const CVector& v) const { return CVector(x + v.x, y + v.y); }
  CVector operator-(const CVector& v) const { return CVector(x - v.x, y - v.y); }
  CVector operator-() const { return CVector(-x, -y); }
  CVector operator*(double f) const { return CVector(x * f, y * f); }
  CVector operator/(double f) const { return CVector(x / f, y / f); }
  void operator+=(const CVector& v) {
    x += v.x;
    y += v.y;
  }
  void operator-=(const CVector& v) {
    x -= v.x;
    y -= v.y;
  }
  void operator*=(double f) {
    x *= f;
    y *= f;
  }
  int operator==(const CVector& v) const { return x == v.x && y == v.y; }
  int operator!=(const CVector& v) const { return !(*this == v); }

  static CVector minimum(const CVector& a, const CVector& b);
  static CVector maximum(const CVector& a, const CVector& b);
  static double dotP(const CVector& a, const CVector& b) { return a.x * b.x + a.y * b.y; }

  double x = 0.0;
  double y = 0.0;
};

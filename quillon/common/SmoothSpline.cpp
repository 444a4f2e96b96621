#include "common/SmoothSpline.h"

#include <cmath>
#include <limits>

CSmoothSpline::CSmoothSpline(const POINT* points, int count) {
  if (points && count > 0) {
    for (int i = 0; i < count; ++i) {
      const float px = static_cast<float>(points[i].x), py = static_cast<float>(points[i].y);
      if (!x.empty() && px == x.back() && py == y.back()) continue;
      x.push_back(px);
      y.push_back(py);
    }
  }
  n = static_cast<int>(x.size());
  const size_t size = static_cast<size_t>(n);
  for (auto* v : {&dx, &dy, &Tx, &Ty, &Ex, &Ey, &h, &a, &b, &c}) v->assign(size, 0.0f);
}

CSmoothSpline::~CSmoothSpline() = default;

namespace {

// Ten rounds of Jacobi iteration, each from the previous round only; the
// result replaces the right-hand sides.
void Solve(const std::vector<float>& a, const std::vector<float>& b, const std::vector<float>& c,
           std::vector<float>& r, int n) {
  std::vector<float> t(static_cast<size_t>(n)), next(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) t[i] = r[i] / b[i];
  for (int round = 0; round < 10; ++round) {
    next[0] = (r[0] - c[0] * t[1]) / b[0];
    for (int j = 1; j < n - 1; ++j) next[j] = (r[j] - a[j] * t[j - 1] - c[j] * t[j + 1]) / b[j];
    next[n - 1] = (r[n - 1] - a[n - 1] * t[n - 2]) / b[n - 1];
    t.swap(next);
  }
  r = t;
}

}  // namespace

void CSmoothSpline::Compute() {
  if (n < 2) return;
  std::vector<float> len(static_cast<size_t>(n - 1));
  for (int i = 0; i < n - 1; ++i) {
    dx[i] = x[i + 1] - x[i];
    dy[i] = y[i + 1] - y[i];
    len[i] = std::sqrt(dx[i] * dx[i] + dy[i] * dy[i]);
  }
  for (int i = 0; i < n - 2; ++i) h[i] = len[i] / len[i + 1];
  h[n - 2] = 1.0f;

  b[0] = 2.0f;
  c[0] = h[0];
  Tx[0] = 3.0f * dx[0];
  Ty[0] = 3.0f * dy[0];
  for (int j = 1; j < n - 1; ++j) {
    const float hp = h[j - 1];
    a[j] = 1.0f;
    b[j] = 2.0f * hp * (hp + 1.0f);
    c[j] = h[j] * hp * hp;
    Tx[j] = 3.0f * (dx[j] * hp * hp + dx[j - 1]);
    Ty[j] = 3.0f * (dy[j] * hp * hp + dy[j - 1]);
  }
  a[n - 1] = 1.0f;
  b[n - 1] = 2.0f * h[n - 2];
  Tx[n - 1] = 3.0f * dx[n - 2];
  Ty[n - 1] = 3.0f * dy[n - 2];

  Solve(a, b, c, Tx, n);
  Solve(a, b, c, Ty, n);
  for (int i = 0; i < n - 1; ++i) {
    Ex[i] = h[i] * Tx[i + 1];
    Ey[i] = h[i] * Ty[i + 1];
  }
}

int CSmoothSpline::Divisions(int i) const {
  // Whole pixels in single precision: the chords of points anywhere in the
  // device's range (up to 2^32 pixels) are counted without an int.
  const double ax = std::fabs(dx[i]), ay = std::fabs(dy[i]);
  const int m = static_cast<int>((ax > ay ? ax : ay) * 0.25);
  return m == 0 ? 1 : m;
}

namespace {

// A sample as a device point: single precision rounds the last pixels
// below 2^31 up to 2^31, and a curve may swing beyond its points.
LONG DevicePixel(float v) {
  if (!(v > -2147483648.0f)) return std::numeric_limits<LONG>::min();
  if (!(v < 2147483648.0f)) return std::numeric_limits<LONG>::max();
  return static_cast<LONG>(v);
}

}  // namespace

int CSmoothSpline::GetPointCount() const {
  if (n < 2) return 0;
  // More samples than an int counts have no room anywhere: none.
  long long total = 0;
  for (int i = 0; i < n - 1; ++i) total += Divisions(i) + 1;
  return total <= std::numeric_limits<int>::max() ? static_cast<int>(total) : 0;
}

void CSmoothSpline::GetPoints(POINT* out, int& pos) const {
  if (n < 2 || !out || GetPointCount() == 0) return;
  for (int i = 0; i < n - 1; ++i) {
    const int m = Divisions(i);
    out[pos].x = DevicePixel(x[i]);
    out[pos].y = DevicePixel(y[i]);
    ++pos;
    for (int k = 1; k <= m; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(m);
      const float f1 = (3.0f - 2.0f * t) * t * t;
      const float f2 = (t - 1.0f) * (t - 1.0f) * t;
      const float f3 = (t - 1.0f) * t * t;
      const float px = x[i] + dx[i] * f1 + Tx[i] * f2 + Ex[i] * f3;
      const float py = y[i] + dy[i] * f1 + Ty[i] * f2 + Ey[i] * f3;
      out[pos].x = DevicePixel(px);
      out[pos].y = DevicePixel(py);
      ++pos;
    }
  }
}

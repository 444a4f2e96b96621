#include "road/SpiralPath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cartwell::road {
namespace {

// Eight-point Gauss-Legendre rule on [-1, 1]: exact to degree 15, so with at
// most half a radian of turn per piece the truncation stays far below 1e-15.
constexpr double kNode[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                             0.9602898564975363};
constexpr double kWeight[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                               0.1012285362903763};
constexpr double kTurnPerPiece = 0.5;
// The work of one query is bounded whatever the element's length: pieces per
// evaluation (exact up to 16 rad of turn, far beyond any road's spiral; a
// pathological spiral is merely less exact) and evaluations per foot search.
constexpr int kMaxPieces = 32;
constexpr int kMaxEvaluations = 64;

struct Interval {
  double a, ga, b, gb;
  int depth;
};

}  // namespace

void SpiralPath::Local(double s, double& X, double& Y) const {
  X = 0.0;
  Y = 0.0;
  if (s == 0.0 || !std::isfinite(s)) return;
  const double rateMax = std::max(std::fabs(k0_), std::fabs(k0_ + rate_ * s));
  double pieces = std::ceil(rateMax * std::fabs(s) / kTurnPerPiece);
  if (!(pieces >= 1.0)) pieces = 1.0;
  if (pieces > kMaxPieces) pieces = kMaxPieces;
  const int n = static_cast<int>(pieces);
  const double h = s / n;
  for (int p = 0; p < n; ++p) {
    const double mid = (p + 0.5) * h;
    for (int i = 0; i < 4; ++i) {
      for (int side = -1; side <= 1; side += 2) {
        const double t = mid + side * kNode[i] * h / 2.0;
        const double phi = t * (k0_ + rate_ * t / 2.0);
        X += kWeight[i] * std::cos(phi);
        Y += kWeight[i] * std::sin(phi);
      }
    }
  }
  X *= h / 2.0;
  Y *= h / 2.0;
}

void SpiralPath::Point(double s, double& x, double& y, double& angle) const {
  double X, Y;
  Local(s, X, Y);
  const double c = std::cos(a0_), sn = std::sin(a0_);
  x = x0_ + X * c - Y * sn;
  y = y0_ + X * sn + Y * c;
  angle = Angle(s);
}

double SpiralPath::OffsetAt(double px, double py, double s) const {
  double x, y, a;
  Point(s, x, y, a);
  return (py - y) * std::cos(a) - (px - x) * std::sin(a);
}

double SpiralPath::FootCondition(double px, double py, double s, double* slope) const {
  double x, y, a;
  Point(s, x, y, a);
  const double c = std::cos(a), sn = std::sin(a);
  const double dx = px - x, dy = py - y;
  if (slope) *slope = -1.0 + Curvature(s) * (dy * c - dx * sn);
  return dx * c + dy * sn;
}

bool SpiralPath::Foot(double px, double py, double lo, double hi, double& s) const {
  if (!(hi > lo) || !std::isfinite(px) || !std::isfinite(py)) {
    s = lo;
    return false;
  }
  double slopeLo, slopeHi;
  const double gLo = FootCondition(px, py, lo, &slopeLo);
  const double gHi = FootCondition(px, py, hi, &slopeHi);

  // |g''| = |k' * offset - k^2 * g| is bounded over the interval; a stretch
  // whose ends keep one sign by more than that bound allows holds no root.
  double xl, yl, al, xh, yh, ah;
  Point(lo, xl, yl, al);
  Point(hi, xh, yh, ah);
  const double dMax = std::max(std::hypot(px - xl, py - yl), std::hypot(px - xh, py - yh)) + (hi - lo);
  const double kMax = std::max(std::fabs(Curvature(lo)), std::fabs(Curvature(hi)));
  const double bound = (std::fabs(rate_) + kMax * kMax) * dMax;

  std::vector<Interval> brackets;
  std::vector<double> roots;
  std::vector<Interval> todo{{lo, gLo, hi, gHi, 0}};
  int evaluations = 2;
  while (!todo.empty()) {
    Interval iv = todo.back();
    todo.pop_back();
    if (iv.ga == 0.0) {
      roots.push_back(iv.a);
      continue;
    }
    if (iv.gb == 0.0) {
      roots.push_back(iv.b);
      continue;
    }
    if ((iv.ga < 0.0) != (iv.gb < 0.0)) {
      brackets.push_back(iv);
      continue;
    }
    const double h = iv.b - iv.a;
    if (std::min(std::fabs(iv.ga), std::fabs(iv.gb)) > bound * h * h / 8.0) continue;
    if (iv.depth >= 40 || h < 1e-9 || evaluations >= kMaxEvaluations / 2) continue;
    ++evaluations;
    const double m = iv.a + h / 2.0;
    const double gm = FootCondition(px, py, m, nullptr);
    todo.push_back({m, gm, iv.b, iv.gb, iv.depth + 1});
    todo.push_back({iv.a, iv.ga, m, gm, iv.depth + 1});
  }

  for (const Interval& iv : brackets) {
    double a = iv.a, b = iv.b, ga = iv.ga;
    double t = a - ga * (b - a) / (iv.gb - ga);  // secant start, inside the bracket
    if (!(t > a && t < b)) t = a + (b - a) / 2.0;
    for (int it = 0; it < 100 && evaluations < kMaxEvaluations; ++it, ++evaluations) {
      double slope;
      const double g = FootCondition(px, py, t, &slope);
      if (g == 0.0) break;
      if ((g < 0.0) == (ga < 0.0)) {
        a = t;
        ga = g;
      } else {
        b = t;
      }
      double next = (slope != 0.0) ? t - g / slope : a + (b - a) / 2.0;
      if (!(next > a && next < b)) next = a + (b - a) / 2.0;
      const double step = std::fabs(next - t);
      t = next;
      if (step < 1e-11 || b - a < 1e-11) break;
    }
    roots.push_back(t);
  }

  if (roots.empty()) {
    // Newton from the end whose condition is nearer to zero.
    const bool useLo = std::fabs(gLo) <= std::fabs(gHi);
    const double g = useLo ? gLo : gHi, slope = useLo ? slopeLo : slopeHi, end = useLo ? lo : hi;
    s = (slope != 0.0 && std::isfinite(g / slope)) ? end - g / slope : end;
    // Only an indication: kept near the element so that evaluating it stays cheap.
    const double h = hi - lo;
    s = std::clamp(s, lo - h, hi + h);
    return false;
  }
  double best = roots.front(), bestDist = -1.0;
  for (double r : roots) {
    double x, y, a;
    Point(r, x, y, a);
    const double d = std::hypot(px - x, py - y);
    if (bestDist < 0.0 || d < bestDist) {
      bestDist = d;
      best = r;
    }
  }
  s = best;
  return true;
}

}  // namespace cartwell::road

// A smooth curve through a few screen points: a parametric cubic through
// every point with continuous curvature, sampled about every four pixels
// into a polyline. All arithmetic is single precision, as the drawing code
// expects the same pixels on every run.
#pragma once

#include <vector>

#include "platform/ui.h"

class CSmoothSpline {
 public:
  // Consecutive points that coincide are kept once: a zero-length chord
  // would divide by zero in the chord ratios. Points are compared in single
  // precision, where beyond 2^24 pixels neighbouring pixels fall together.
  CSmoothSpline(const POINT* points, int count);
  virtual ~CSmoothSpline();

  // Solves for the tangents; needs at least two distinct points.
  void Compute();
  // How many points GetPoints writes: 0 for fewer than two points, and for
  // more than an int counts (GetPoints then writes none).
  int GetPointCount() const;
  // Writes the sampled points from pos on and advances pos past them.
  void GetPoints(POINT* out, int& pos) const;

  int GetInputCount() const { return n; }
  // The tangents after Compute (for drawing checks).
  float GetTangentX(int i) const { return Tx[i]; }
  float GetTangentY(int i) const { return Ty[i]; }

 private:
  int Divisions(int segment) const;

  int n = 0;
  std::vector<float> x, y;    // the points
  std::vector<float> dx, dy;  // segment i runs from point i to i + 1
  std::vector<float> Tx, Ty;  // right-hand sides, then the tangents
  std::vector<float> Ex, Ey;  // end tangent of each segment
  std::vector<float> h;       // chord ratios
  std::vector<float> a, b, c; // diagonals of the tangent system
};

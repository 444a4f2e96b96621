// Bilinear interpolation in the 4 x 4 residual grid of a transformation.
// Offsets from the grid centre in arc seconds; node (r, c) lies at latitude
// offset -f[r] and longitude offset f[c] spacings, f = (-1.5, -0.5, 0.5, 1.5),
// row 0 north, column 0 west.
#pragma once

#include "decoder/DecoderApi.h"

namespace decoder {

class TransformWorkspace {
 public:
  virtual ~TransformWorkspace() = default;
  double latOffset[16] = {};
  double lonOffset[16] = {};
  double lat[16] = {};
  double lon[16] = {};
  double height[16] = {};
};

void BuildGridNodes(TransformWorkspace* ws, const ResidualGridBlock& grid);
// Cell 0..8 holding the offsets, or -1. Cells are half-open (south and west
// edges belong to the cell) except that the last row and column also own
// their outer edge, so inner node lines and the centre fall in a cell.
int FindGridCell(const TransformWorkspace& ws, double dLat, double dLon);
// Bilinear value in a cell from its corner values (NW, NE, SW, SE).
double InterpolateCell(double lonW, double lonE, double latS, double latN, double vNW, double vNE, double vSW,
                       double vSE, double dLat, double dLon);
// 0 with out[0..2] = residuals of latitude, longitude (arc seconds) and
// height (m); 9 when the point lies in no cell (out untouched).
int InterpolateResiduals(TransformWorkspace* ws, const ResidualGridBlock& grid, double B, double L, double* out);

}  // namespace decoder

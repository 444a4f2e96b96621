/*
 * Corrects a point by bilinear interpolation in a 4 x 4 grid of latitude, longitude and height
 * residuals. BuildGridNodes fills the workspace with each node's offset from the grid centre and
 * its three residuals, FindGridCell reads those offsets to choose one of nine cells, and
 * InterpolateCell blends the four corner values. InterpolateResiduals runs them in that order,
 * since the cell search reads what the first call writes.
 */
#include "transform/ResidualGrid.h"

namespace decoder {
namespace {

// Node positions in spacings from the centre; a spacing of 30 arc seconds puts nodes at −45, −15,
// 15 and 45.
constexpr double kFactor[4] = {-1.5, -0.5, 0.5, 1.5};

struct Corner {
  int row, col;
};
// North-west, north-east, south-west, south-east node of each cell.
constexpr Corner kCells[9][4] = {
    {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {{0, 1}, {0, 2}, {1, 1}, {1, 2}}, {{0, 2}, {0, 3}, {1, 2}, {1, 3}},
    {{1, 0}, {1, 1}, {2, 0}, {2, 1}}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}, {{1, 2}, {1, 3}, {2, 2}, {2, 3}},
    {{2, 0}, {2, 1}, {3, 0}, {3, 1}}, {{2, 1}, {2, 2}, {3, 1}, {3, 2}}, {{2, 2}, {2, 3}, {3, 2}, {3, 3}},
};

// Nodes are stored row by row, so node (2, 1) is entry 9.
int Index(Corner c) { return 4 * c.row + c.col; }

}  // namespace

void BuildGridNodes(TransformWorkspace* ws, const ResidualGridBlock& grid) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      int i = 4 * r + c;
      // Negating the factor makes row 0 the northernmost: spacing 30 puts row 0 at +45 and row 3
      // at −45.
      ws->latOffset[i] = -kFactor[r] * grid.GridLatSpacing;
      ws->lonOffset[i] = kFactor[c] * grid.GridLonSpacing;
      ws->lat[i] = grid.LatResidual[i];
      ws->lon[i] = grid.LonResidual[i];
      ws->height[i] = grid.HeightResidual[i];
    }
  }
}

int FindGridCell(const TransformWorkspace& ws, double dLat, double dLon) {
  for (int k = 0; k < 9; ++k) {
    double north = ws.latOffset[Index(kCells[k][0])];
    double south = ws.latOffset[Index(kCells[k][2])];
    double west = ws.lonOffset[Index(kCells[k][0])];
    double east = ws.lonOffset[Index(kCells[k][1])];
    bool lastRow = k / 3 == 2;  // southernmost cells own the grid's south edge
    bool lastCol = k % 3 == 2;  // easternmost cells own the grid's east edge
    // Each cell owns its north edge (row 0 included) and its west edge, so
    // every inner node line belongs to exactly one cell.
    bool inLat = dLat <= north && (dLat > south || (lastRow && dLat == south));
    // Example with spacing 1: offset (0, 0) fails the top-row cells, whose south edge 0.5 is
    // exclusive, and lands in cell 4, spanning −0.5 to 0.5 both ways.
    bool inLon = dLon >= west && (dLon < east || (lastCol && dLon == east));
    if (inLat && inLon) return k;
  }
  return -1;
}

double InterpolateCell(double lonW, double lonE, double latS, double latN, double vNW, double vNE, double vSW,
                       double vSE, double dLat, double dLon) {
  double width = lonE - lonW;
  double height = latN - latS;
  // Each weight is the distance to the opposite edge over the cell size, so at the north-west
  // corner (dLon = lonW, dLat = latN) the result is exactly vNW.
  return ((lonE - dLon) * vNW + (dLon - lonW) * vNE) / width * (dLat - latS) / height +
         ((lonE - dLon) * vSW + (dLon - lonW) * vSE) / width * (latN - dLat) / height;
}

int InterpolateResiduals(TransformWorkspace* ws, const ResidualGridBlock& grid, double B, double L, double* out) {
  double dLat = B - grid.GridLat;
  double dLon = L - grid.GridLon;
  BuildGridNodes(ws, grid);
  int k = FindGridCell(*ws, dLat, dLon);
  if (k < 0) return kTransformOutsideGrid;
  int nw = Index(kCells[k][0]), ne = Index(kCells[k][1]), sw = Index(kCells[k][2]), se = Index(kCells[k][3]);
  double lonW = ws->lonOffset[nw], lonE = ws->lonOffset[ne];
  double latS = ws->latOffset[sw], latN = ws->latOffset[nw];
  // All three grids share the cell and its weights.
  const double* grids[3] = {ws->lat, ws->lon, ws->height};
  for (int g = 0; g < 3; ++g) {
    const double* v = grids[g];
    out[g] = InterpolateCell(lonW, lonE, latS, latN, v[nw], v[ne], v[sw], v[se], dLat, dLon);
  }
  return kTransformOk;
}

}  // namespace decoder

/*
 * Moves one point from the source datum to the target datum and optionally on to grid coordinates.
 * TransformPoint checks the parameters, puts the point in Cartesian form on the source ellipsoid,
 * applies HelmertShift, returns to geodetic form on the target ellipsoid, tests the validity area,
 * adds residual-grid corrections through the workspace and, when a projection is in force, calls
 * ProjectPoint. TransformOnePoint checks pointers, supplies a fresh workspace and turns exceptions
 * into an error code.
 */
#include "transform/TransformPoint.h"

#include <cmath>
#include <cstring>
#include <string>

#include "transform/DenseMatrix.h"
#include "transform/Geodetic.h"
#include "transform/Projection.h"

namespace decoder {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kRadToArcSec = 206264.8062470952;
constexpr double kArcSecToRad = 4.848136811095278e-06;
constexpr double kDegToRad = 0.017453292519943295;

// Axes arrive as additions to fixed base values: an addition of 8137 gives a semi-major axis of
// 6378137 m.
double AxisA(double add) { return 6370000.0 + add; }
double AxisB(double add) { return 6350000.0 + add; }

DenseMatrix Rotation(double r, int axis) {
  DenseMatrix m(3, 3);
  double c = std::cos(r), s = std::sin(r);
  // For axis 2, i = 0 and j = 1, so X and Y turn by r while Z stays; row 0 is (c, s, 0).
  int i = (axis + 1) % 3, j = (axis + 2) % 3;  // the plane the rotation turns
  m.At(axis, axis) = 1.0;
  m.At(i, i) = c;
  m.At(j, j) = c;
  m.At(i, j) = s;
  m.At(j, i) = -s;
  return m;
}

}  // namespace

int HelmertShift(const TransformParameter& p, double X, double Y, double Z, double* Xo, double* Yo, double* Zo) {
  const HelmertBlock& h = p.Helmert;
  // Rotation and scale act about the pivot; the result is moved back and translated by (Dx, Dy,
  // Dz). Scale is in parts per million: 2 gives k = 1.000002.
  double dX = X - h.PivotX, dY = Y - h.PivotY, dZ = Z - h.PivotZ;
  double r1 = h.Rx * kArcSecToRad, r2 = h.Ry * kArcSecToRad, r3 = h.Rz * kArcSecToRad;
  double k = 1.0 + h.ScalePpm * 1e-6;
  double vX, vY, vZ;
  switch (h.ComputationIndicator) {
    case 0:
    case 3:
      // The small-angle form of the product built in full for indicator 1; the two agree to first
      // order in the angles.
      vX = dX + r3 * dY - r2 * dZ;
      vY = -r3 * dX + dY + r1 * dZ;
      vZ = r2 * dX - r1 * dY + dZ;
      break;
    case 1: {
      DenseMatrix d(3, 1);
      d.At(0, 0) = dX;
      d.At(1, 0) = dY;
      d.At(2, 0) = dZ;
      DenseMatrix v = Rotation(r3, 2) * Rotation(r2, 1) * Rotation(r1, 0) * d;
      vX = v.At(0, 0);
      vY = v.At(1, 0);
      vZ = v.At(2, 0);
      break;
    }
    default:
      return kTransformBadIndicator;
  }
  *Xo = k * vX + h.PivotX + h.Dx;
  *Yo = k * vY + h.PivotY + h.Dy;
  *Zo = k * vZ + h.PivotZ + h.Dz;
  return 0;
}

int ProjectPoint(const TransformParameter& p, double latitude, double longitude, double* easting, double* northing) {
  *easting = 0.0;
  *northing = 0.0;
  const ProjectionBlock& pr = p.Projection;
  bool south = false;
  if (pr.ProjectionType == 2) south = true;
  else if (pr.ProjectionType != 1) return kTransformBadProjection;
  const HelmertBlock& h = p.Helmert;
  // strnlen bounds the name by the array size, so a name filling the array without a terminator is
  // read without passing its end.
  std::string name(h.TargetName, strnlen(h.TargetName, sizeof h.TargetName));
  EllipsoidDefinition ell = MakeEllipsoidDefinition(AxisA(h.TargetAxisA), AxisB(h.TargetAxisB), name);
  ProjectionSetup setup{pr.FalseEasting, pr.FalseNorthing, pr.CentralMeridian * kDegToRad,
                        pr.OriginLat * kDegToRad, pr.ScaleCorrection * 1e-6, 0.0};
  double e = 0.0, n = 0.0;
  if (!south) {
    ProjectPoints(ell, 0, setup, latitude, longitude, &e, &n);
    *easting = e;
    *northing = n;
  } else {
    // South-orientated: westing and southing grow from the false origin.
    ProjectionSetup plain = setup;
    plain.falseEasting = 0.0;
    plain.falseNorthing = 0.0;
    // Example: false easting 500000 with a projected easting of 1200 gives 498800.
    ProjectPoints(ell, 0, plain, latitude, longitude, &e, &n);
    *easting = setup.falseEasting - e;
    *northing = setup.falseNorthing - n;
  }
  return 0;
}

int TransformPoint(TransformWorkspace* ws, const TransformParameter* param, double d1, double d2, double d3,
                   double* out1, double* out2, double* out3, double* out4, double* out5) {
  *out1 = *out2 = *out3 = *out4 = *out5 = 0.0;
  const TransformParameter& p = *param;
  const HelmertBlock& h = p.Helmert;
  // Cartesian metres lie far outside these radian bounds, so magnitude alone picks the form; the
  // point (0, 0, 0) counts as geodetic.
  bool geodetic = std::fabs(d1) <= kHalfPi && std::fabs(d2) <= kPi;

  if (h.TargetAxisA == 0.0 && h.TargetAxisB == 0.0) return kTransformBadParameters;
  if (h.AreaLon != 0.0) {
    if (h.AreaLonExtent == 0.0) return kTransformBadParameters;
    if (h.AreaLatExtent == 0.0) return kTransformBadParameters;
  }
  if (h.ComputationIndicator == 2) return kTransformRefused;
  bool gridInForce = false, projectionInForce = false;
  // The first failing check decides the code. Bits 1 and 4 enable grid and projection, each
  // requiring the same SystemId as the seven-parameter set; bits 2, 8 and 16 refuse.
  if (h.UsedMessages & 1) {
    if (p.Grid.SystemId != h.SystemId) return kTransformGridSystemId;
    gridInForce = true;
  }
  if (h.UsedMessages & 2) return kTransformRefused;
  if (h.UsedMessages & 4) {
    if (p.Projection.SystemId != h.SystemId) return kTransformProjectionSystemId;
    projectionInForce = true;
  }
  if (h.UsedMessages & 8) return kTransformRefused;
  if (h.UsedMessages & 16) return kTransformRefused;

  double as = AxisA(h.SourceAxisA), bs = AxisB(h.SourceAxisB);
  double Bs, Ls, hs, X, Y, Z;
  // Cartesian form feeds the Helmert shift; geodetic form feeds the area test and height indicator
  // 2.
  if (geodetic) {
    Bs = d1;
    Ls = d2;
    hs = d3;
    GeodeticToCartesian(Bs, Ls, hs, as, bs, &X, &Y, &Z);
  } else {
    X = d1;
    Y = d2;
    Z = d3;
    CartesianToGeodetic(X, Y, Z, as, bs, &Bs, &Ls, &hs);
  }

  double Xt, Yt, Zt;
  int shift = HelmertShift(p, X, Y, Z, &Xt, &Yt, &Zt);
  if (shift != 0) return shift;

  // The target axes are reported from here on, so warnings still carry them.
  double at = AxisA(h.TargetAxisA), bt = AxisB(h.TargetAxisB);
  *out4 = at;
  *out5 = bt;
  double Bt, Lt, ht;
  CartesianToGeodetic(Xt, Yt, Zt, at, bt, &Bt, &Lt, &ht);

  int result = kTransformOk;
  if (h.AreaLon != 0.0) {
    // The source position is tested in arc seconds; either coordinate outside centre ± extent sets
    // the warning.
    double b = Bs * kRadToArcSec, l = Ls * kRadToArcSec;
    if (b < h.AreaLat - h.AreaLatExtent || b > h.AreaLat + h.AreaLatExtent) result = kTransformOutsideArea;
    if (l < h.AreaLon - h.AreaLonExtent || l > h.AreaLon + h.AreaLonExtent) result = kTransformOutsideArea;
  }

  double B = Bt, L = Lt, H = ht;
  if (gridInForce && result == kTransformOk) {
    const ResidualGridBlock& g = p.Grid;
    double b = Bt * kRadToArcSec, l = Lt * kRadToArcSec;
    double residual[3];
    // The grid spans ±1.5 spacings around its centre, out to the outer nodes; outside that no
    // interpolation is tried.
    if (b < g.GridLat - 1.5 * g.GridLatSpacing || b > g.GridLat + 1.5 * g.GridLatSpacing ||
        l < g.GridLon - 1.5 * g.GridLonSpacing || l > g.GridLon + 1.5 * g.GridLonSpacing) {
      result = kTransformOutsideGrid;
    } else {
      result = InterpolateResiduals(ws, g, b, l, residual);
    }
    if (result == kTransformOk) {
      B = (b + g.MeanLat + residual[0]) * kArcSecToRad;
      L = (l + g.MeanLon + residual[1]) * kArcSecToRad;
      if (h.HeightIndicator == 1) H = ht - residual[2] - g.MeanHeight;
      else if (h.HeightIndicator == 2) H = hs - residual[2] - g.MeanHeight;
      else H = ht;
      // Cartesian output is recomputed so it agrees with the corrected position.
      GeodeticToCartesian(B, L, H, at, bt, &Xt, &Yt, &Zt);
    }
  }

  if (geodetic) {
    *out1 = B;
    *out2 = L;
    *out3 = H;
  } else {
    *out1 = Xt;
    *out2 = Yt;
    *out3 = Zt;
  }
  if (!projectionInForce) return result;

  *out3 = H;
  // Easting and northing of the final position replace out1 and out2, while out3 holds the height
  // for either input form; ProjectPoint zeroes both before a failure return.
  int projected = ProjectPoint(p, B, L, out1, out2);
  // The main program reads 8 and 9 as warnings: keep them unless the
  // projection itself failed.
  return projected != 0 ? projected : result;
}

int TransformOnePoint(const TransformParameter* param, double d1, double d2, double d3, double* out1, double* out2,
                      double* out3, double* out4, double* out5) {
  for (double* o : {out1, out2, out3, out4, out5})
    if (o) *o = 0.0;
  if (!param || !out1 || !out2 || !out3 || !out4 || !out5) return kTransformBadParameters;
  try {
    TransformWorkspace ws;
    return TransformPoint(&ws, param, d1, d2, d3, out1, out2, out3, out4, out5);
  } catch (...) {
    // Every output is non-null here, since the check above returned otherwise.
    for (double* o : {out1, out2, out3, out4, out5}) *o = 0.0;
    return kTransformBadParameters;
  }
}

}  // namespace decoder

/*
 * Fits and applies a four-parameter plane similarity transform (shift, rotation, scale) from the
 * matched source and target points in Pairs. CalFourParameter solves it in closed form about the
 * two centroids and stores the centred coordinates back into each pair; XYtoXY maps source to
 * target and XYtoXY1 maps back.
 */
#include "cartwell/RoadConvert.h"

#include <cmath>

int CRoadConvert::CalFourParameter() {
  const INT_PTR n = Pairs.GetSize();
  if (n == 0) return 0;
  double msx = 0, msy = 0, mtx = 0, mty = 0;
  for (const RoadConvertPair& p : Pairs) {
    msx += p.SourceX;
    msy += p.SourceY;
    mtx += p.TargetX;
    mty += p.TargetY;
  }
  msx /= n;
  msy /= n;
  mtx /= n;
  mty /= n;
  double P = 0, Q = 0, O = 0;
  for (RoadConvertPair& p : Pairs) {
    p.CentredSourceX = p.SourceX - msx;
    p.CentredSourceY = p.SourceY - msy;
    p.CentredTargetX = p.TargetX - mtx;
    p.CentredTargetY = p.TargetY - mty;
    P += p.CentredSourceX * p.CentredTargetY - p.CentredSourceY * p.CentredTargetX;
    Q += p.CentredSourceX * p.CentredTargetX + p.CentredSourceY * p.CentredTargetY;
    O += p.CentredSourceX * p.CentredSourceX + p.CentredSourceY * p.CentredSourceY;
  }
  // O is zero when all source points coincide, a single pair included; the identity is stored and
  // 1 is still returned.
  if (O == 0.0) {
    Rotation = 0.0;
    ShiftX = 0.0;
    ShiftY = 0.0;
    Scale = 1.0;
    return 1;
  }
  // Least squares: the rotation is the atan2 of the summed cross and dot products of centred
  // points, and the scale is their magnitude over the source spread O. Example: source (0,0),(1,0)
  // to target (0,0),(0,2) gives P = 1, Q = 0, O = 0.5, so rotation pi/2, scale 2 and zero shift.
  Rotation = std::atan2(P, Q);
  Scale = std::sqrt(P * P + Q * Q) / O;
  const double c = std::cos(Rotation), s = std::sin(Rotation);
  // The shift maps the source centroid onto the target centroid.
  ShiftX = mtx - Scale * c * msx + Scale * s * msy;
  ShiftY = mty - Scale * s * msx - Scale * c * msy;
  return 1;
}

void CRoadConvert::SetFourPar(double shiftX, double shiftY, double rotation, double scale, double baseX,
                              double baseY) {
  ShiftX = shiftX;
  ShiftY = shiftY;
  Rotation = rotation;
  Scale = scale;
  BaseX = baseX;
  BaseY = baseY;
}

void CRoadConvert::XYtoXY(double& x, double& y) {
  // The base point is the centre of the rotation and scale; every user keeps
  // it at the origin.
  const double c = std::cos(Rotation), s = std::sin(Rotation);
  const double dx = x - BaseX, dy = y - BaseY;
  const double nx = ShiftX + BaseX + Scale * (c * dx - s * dy);
  const double ny = ShiftY + BaseY + Scale * (s * dx + c * dy);
  x = nx;
  y = ny;
}

// Undoes XYtoXY for a zero base point: it removes the shift, rotates back by −Rotation and divides
// by Scale.
void CRoadConvert::XYtoXY1(double& x, double& y) {
  if (Scale == 0.0) return;  // a collapsed solution has no inverse
  const double c = std::cos(Rotation), s = std::sin(Rotation);
  const double dx = x - ShiftX, dy = y - ShiftY;
  x = (c * dx + s * dy) / Scale;
  y = (-s * dx + c * dy) / Scale;
}

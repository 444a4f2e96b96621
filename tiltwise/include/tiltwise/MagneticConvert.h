// Plane four-parameter (similarity) transformation fitted from point pairs.
#pragma once

#include "platform/afx.h"

struct Magnetic_FourParameter {
  double K = 1.0;
  double Angle = 0.0;
  double dX = 0.0;
  double dY = 0.0;
  double x0 = 0.0;
  double y0 = 0.0;
};

struct MagneticPointPair {
  double SourceX = 0.0;
  double SourceY = 0.0;
  double TargetX = 0.0;
  double TargetY = 0.0;
  // Working values written by CalFourParameter: centred coordinates.
  double SourceDX = 0.0;
  double SourceDY = 0.0;
  double TargetDX = 0.0;
  double TargetDY = 0.0;
};

class CMagneticConvert {
 public:
  int CalFourParameter();
  void SetFourParameter(double dX, double dY, double angle, double K, double x0, double y0);
  Magnetic_FourParameter GetFourParameter() const { return m_Par; }
  void XYtoXY(double& x, double& y) const;
  // Inverse of the fitted model; ignores the centre. A zero scale leaves the point as it is.
  void XYtoXY1(double& x, double& y) const;

  CArray<MagneticPointPair, const MagneticPointPair&> m_PointPairs;

 private:
  Magnetic_FourParameter m_Par;
};

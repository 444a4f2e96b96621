// The projection engine: Gauss-Krueger here, the other projection types
// through the families of CProjectFamilies.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/ProjectFamilies.h"

class CCoordinateProject : public CProjectFamilies {
 public:
  CCoordinateProject();
  ~CCoordinateProject();
  CCoordinateProject(const CCoordinateProject&) = default;
  CCoordinateProject& operator=(const CCoordinateProject&) = default;

  void SetEllipsoidPar(double a, double rf);
  void SetEllipsoidPar(CoordinateSystem_EllipsoidParameter par);
  void SetProjectPar(CoordinateSystem_ProjectParameter par);
  void SetProjectPar(CoordinateSystem_ProjectType Type, double CentralMeridian,
                     double ReferenceLatitude, double Tx, double Ty, double TK,
                     double ProjectionHeight, double Parallel1, double Parallel2);
  CoordinateSystem_ProjectParameter GetProjectPar() const { return m_ProjectPar; }

  // Grid <-> geodetic (radians). Return false only when the projection
  // failed (a projection family refused, or a scale factor of 0 in the
  // inverse); the outputs are then zeros, never NaN.
  bool Proj_BLHtoxyh(double B, double L, double H, double& x, double& y, double& h);
  bool Proj_BLHtoxyh(BLHCoord blh, xyhCoord& xyh);
  bool Proj_xyhtoBLH(double x, double y, double h, double& B, double& L, double& H);
  bool Proj_xyhtoBLH(xyhCoord xyh, BLHCoord& blh);

 private:
  // What the Gauss-Krueger formulas need that does not depend on the point,
  // computed whenever the ellipsoid or the projection changes.
  struct GaussConstants {
    double e2 = 0.0;
    double A0 = 0.0;                            // leading term of the meridian arc series
    double b1 = 0.0, b2 = 0.0, b3 = 0.0, b4 = 0.0;  // its sin(2kB) terms
    double S0 = 0.0;                            // meridian arc at the reference latitude
  };
  void PrepareGauss();
  double MeridianArc(double B, double s, double c) const;

  GaussConstants m_Gauss;
  xyhCoord Proj_Gauss_BLtoxy(BLHCoord blh) const;
  BLHCoord Proj_Gauss_xytoBL(xyhCoord xyh) const;
  double dLatitudeF(double f, double S, double previousB) const;
  double DeltaA(double phi) const;
};

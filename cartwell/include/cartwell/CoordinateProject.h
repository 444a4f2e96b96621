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
  xyhCoord Proj_Gauss_BLtoxy(BLHCoord blh) const;
  BLHCoord Proj_Gauss_xytoBL(xyhCoord xyh) const;
  double Gauss_BLtoxy_dMerDis(double f, double B) const;
  double dLatitudeF(double f, double S, double previousB) const;
  double DeltaA(double phi) const;
};

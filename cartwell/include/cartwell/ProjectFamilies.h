// The projection families of the engine other than Gauss-Krueger
// (types 3 to 11 of CoordinateSystem_ProjectType) and their state.
//
// CCoordinateProject derives from this class: the engine keeps the
// ellipsoid and the projection record here, runs Gauss-Krueger itself and
// hands every other type to the entry points below. Each family lives in
// its own source file; until a family is built its entry points report
// failure and the engine gives zeros.
#pragma once

#include "cartwell/CoordinateSystem_Parameter.h"
#include "cartwell/ProjectionFunctions.h"

class CProjectFamilies : public CProjectionFunctions {
 public:
  CProjectFamilies();
  ~CProjectFamilies();
  CProjectFamilies(const CProjectFamilies&) = default;
  CProjectFamilies& operator=(const CProjectFamilies&) = default;

 protected:
  // Dispatch entry points. B, L in radians; x northing, y easting with the
  // false origin applied (types 3 and 4: x east-like). Each family runs its
  // set-up from m_ProjectPar first. false = the projection failed; the
  // outputs are then not used (the engine writes zeros).
  bool Stereographic_Forward(int type, double B, double L, double& x, double& y);     // 3, 4
  bool Stereographic_Inverse(int type, double x, double y, double& B, double& L);     // 3, 4
  // Type 5 also replaces m_ProjectPar.TK by the scale its set-up computes
  // (0 when the set-up hands none back); SetProjectPar restores the record's.
  bool Mercator_Forward(double B, double L, double& x, double& y);                    // 5
  bool Mercator_Inverse(double x, double y, double& B, double& L);                    // 5
  bool Lambert_Forward(int type, double B, double L, double& x, double& y);           // 6, 7
  bool Lambert_Inverse(int type, double x, double y, double& B, double& L);           // 6, 7
  bool GridZone_Forward(int type, double B, double L, double H, double& x, double& y,
                        double& h);                                                  // 8, 9
  bool GridZone_Inverse(int type, double x, double y, double h, double& B, double& L,
                        double& H);                                                  // 8, 9
  bool ObliqueMercator_Forward(double B, double L, double& x, double& y);             // 10, 11
  bool ObliqueMercator_Inverse(double x, double y, double& B, double& L);             // 10, 11

  // Longitude reduced to one turn (unchanged within 3.14159265359).
  static double adjlon(double L);

  // Ellipsoid of the engine, written by CCoordinateProject::SetEllipsoidPar.
  double m_dA = 6378137.0;           // semi-major axis
  double m_dRF = 298.257223563;      // inverse flattening
  double m_dE = 0.0;                 // first eccentricity
  double m_dE2 = 0.0;                // e * e
  double m_dRA = 1.0 / 6378137.0;    // 1 / a
  // The current projection record (CCoordinateProject::SetProjectPar).
  CoordinateSystem_ProjectParameter m_ProjectPar;
  // Types 10 and 11: ProjectionHeight (d.mmss) converted to radians.
  double m_dObliqueAngle = 0.0;
};

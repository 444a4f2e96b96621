// Dispatch type 5: normal Mercator. Grid x is the northing (false northing
// Tx), grid y the easting (false easting Ty). The set-up's scale factor
// replaces the engine's copy of TK (0 when the set-up refuses).
#include "cartwell/ProjectFamilies.h"

bool CProjectFamilies::Mercator_Forward(double B, double L, double& x, double& y) {
  CoordinateSystem_ProjectParameter& p = m_ProjectPar;
  double scale = 0.0;
  const long setup = Set_Mercator_Parameters(m_dA, 1.0 / m_dRF, p.ReferenceLatitude,
                                             p.CentralMeridian, p.Ty, p.Tx, scale);
  p.TK = scale;
  if (setup != 0) return false;  // never convert with an earlier set-up
  double easting = 0.0, northing = 0.0;
  if (Convert_Geodetic_To_Mercator(B, L, easting, northing) != 0) return false;
  x = northing;
  y = easting;
  return true;
}

bool CProjectFamilies::Mercator_Inverse(double x, double y, double& B, double& L) {
  CoordinateSystem_ProjectParameter& p = m_ProjectPar;
  double scale = 0.0;
  const long setup = Set_Mercator_Parameters(m_dA, 1.0 / m_dRF, p.ReferenceLatitude,
                                             p.CentralMeridian, p.Ty, p.Tx, scale);
  p.TK = scale;
  if (setup != 0) return false;
  return Convert_Mercator_To_Geodetic(y, x, B, L) == 0;
}

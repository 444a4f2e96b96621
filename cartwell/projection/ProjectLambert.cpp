// Dispatch types 6 (Lambert with one standard parallel, scale TK) and 7 (two
// standard parallels, false origin at the reference latitude). Grid x is the
// northing (Tx), grid y the easting (Ty).
#include "cartwell/ProjectFamilies.h"

// Rebuilds the set-up from m_ProjectPar on every call, taking the flattening as 1/m_dRF, Ty as
// false easting and Tx as false northing. Any type other than ProjectType_Lambert1 takes the
// two-parallel path. A nonzero set-up or conversion code gives false, and x and y are written only
// on success.
bool CProjectFamilies::Lambert_Forward(int type, double B, double L, double& x, double& y) {
  const CoordinateSystem_ProjectParameter& p = m_ProjectPar;
  const double f = 1.0 / m_dRF;
  double easting = 0.0, northing = 0.0;
  if (type == ProjectType_Lambert1) {
    if (Set_Lambert_1_Parameters(m_dA, f, p.ReferenceLatitude, p.CentralMeridian, p.Ty, p.Tx,
                                 p.TK) != 0)
      return false;
    if (Convert_Geodetic_To_Lambert_1(B, L, easting, northing) != 0) return false;
  } else {
    if (Set_Lambert_2_Parameters(m_dA, f, p.ReferenceLatitude, p.CentralMeridian, p.Parallel1,
                                 p.Parallel2, p.Ty, p.Tx) != 0)
      return false;
    if (Convert_Geodetic_To_Lambert_2(B, L, easting, northing) != 0) return false;
  }
  x = northing;
  y = easting;
  return true;
}

bool CProjectFamilies::Lambert_Inverse(int type, double x, double y, double& B, double& L) {
  const CoordinateSystem_ProjectParameter& p = m_ProjectPar;
  const double f = 1.0 / m_dRF;
  if (type == ProjectType_Lambert1) {
    if (Set_Lambert_1_Parameters(m_dA, f, p.ReferenceLatitude, p.CentralMeridian, p.Ty, p.Tx,
                                 p.TK) != 0)
      return false;
    // The engine takes the easting first, so grid y goes in before grid x, and the results come
    // back in B and L.
    return Convert_Lambert_1_To_Geodetic(y, x, B, L) == 0;
  }
  if (Set_Lambert_2_Parameters(m_dA, f, p.ReferenceLatitude, p.CentralMeridian, p.Parallel1,
                               p.Parallel2, p.Ty, p.Tx) != 0)
    return false;
  return Convert_Lambert_2_To_Geodetic(y, x, B, L) == 0;
}

// Dispatch types 10 and 11: rectified skew orthomorphic, with the azimuth of
// the central line taken from ProjectionHeight (d.mmss) by SetProjectPar.
// Grid x is the northing (Tx), grid y the easting (Ty).
#include "cartwell/ProjectFamilies.h"

bool CProjectFamilies::ObliqueMercator_Forward(double B, double L, double& x, double& y) {
  const CoordinateSystem_ProjectParameter& p = m_ProjectPar;
  SetObliqueMercatorRSO(m_dA, 1.0 / m_dRF, p.ReferenceLatitude, p.CentralMeridian,
                        m_dObliqueAngle, p.Ty, p.Tx, p.TK);
  double easting = 0.0, northing = 0.0;
  if (convertFromGeodetic(B, L, &easting, &northing) != 0) return false;
  x = northing;
  y = easting;
  return true;
}

bool CProjectFamilies::ObliqueMercator_Inverse(double x, double y, double& B, double& L) {
  const CoordinateSystem_ProjectParameter& p = m_ProjectPar;
  SetObliqueMercatorRSO(m_dA, 1.0 / m_dRF, p.ReferenceLatitude, p.CentralMeridian,
                        m_dObliqueAngle, p.Ty, p.Tx, p.TK);
  return convertToGeodetic(x, y, &B, &L) == 0;
}

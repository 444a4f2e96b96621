// Dispatch types 3 (oblique stereographic) and 4 (double stereographic). The
// kernels work on the unit ellipsoid; x is the east-like value, y the
// north-like one, and the false origin Tx goes to x, Ty to y.
#include "cartwell/ProjectFamilies.h"

bool CProjectFamilies::Stereographic_Forward(int type, double B, double L, double& x,
                                             double& y) {
  const CoordinateSystem_ProjectParameter& p = m_ProjectPar;
  const double dL = L - p.CentralMeridian;
  double x1 = 0.0, y1 = 0.0;
  if (type == ProjectType_ObliqueStereographic) {
    // Only sines and cosines of the difference enter: any turn will do.
    m_Stere.Proj_Stere_BLtoxy(m_dE, p.ReferenceLatitude, p.TK, B, dL, x1, y1);
  } else {
    // The Gaussian sphere scales the longitude by C, so the difference must
    // be the short way round (a point across the antimeridian otherwise
    // lands kilometres off).
    m_Sterea.Proj_Sterea_BLtoxy(m_dE, p.ReferenceLatitude, p.TK, B, adjlon(dL), x1, y1);
  }
  x = m_dA * x1 + p.Tx;
  y = m_dA * y1 + p.Ty;
  return true;
}

bool CProjectFamilies::Stereographic_Inverse(int type, double x, double y, double& B,
                                             double& L) {
  const CoordinateSystem_ProjectParameter& p = m_ProjectPar;
  const double x1 = (x - p.Tx) * m_dRA;
  const double y1 = (y - p.Ty) * m_dRA;
  bool ok = true;
  if (type == ProjectType_ObliqueStereographic) {
    ok = m_Stere.Inverse_stere(m_dE, p.ReferenceLatitude, p.TK, x1, y1, B, L);
  } else {
    m_Sterea.Inverse_sterea(m_dE, p.ReferenceLatitude, p.TK, x1, y1, B, L);
  }
  L = adjlon(L + p.CentralMeridian);
  return ok;
}

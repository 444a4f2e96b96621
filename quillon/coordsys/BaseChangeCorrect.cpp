#include "coordsys/BaseChangeCorrect.h"

BOOL CBaseChangeCorrect::SetCorrectPar(double dLatitude, double dLongitude, double dAltitude, double dx, double dy,
                                       double dh) {
  m_CorrectPar = BaseChangeCorrectParameter{dLatitude, dLongitude, dAltitude, dx, dy, dh};
  return TRUE;
}

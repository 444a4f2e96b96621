// State shared by the projection families of types 3 to 11.
#include "cartwell/ProjectFamilies.h"

#include <cmath>

CProjectFamilies::CProjectFamilies() {
  m_dE2 = 0.00669437999014138;
  m_dE = std::sqrt(m_dE2);
}

CProjectFamilies::~CProjectFamilies() = default;

double CProjectFamilies::adjlon(double L) {
  if (std::fabs(L) <= 3.14159265359) return L;
  L += 3.141592653589793;
  L -= 6.283185307179586 * std::floor(L / 6.283185307179586);
  L -= 3.141592653589793;
  return L;
}

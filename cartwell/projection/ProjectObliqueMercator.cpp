// Placeholder of the ObliqueMercator family: reports failure (the engine then
// gives zeros) until the family's own code replaces this file.
#include "cartwell/ProjectFamilies.h"

bool CProjectFamilies::ObliqueMercator_Forward(double, double, double& x, double& y) {
  x = y = 0.0;
  return false;
}
bool CProjectFamilies::ObliqueMercator_Inverse(double, double, double& B, double& L) {
  B = L = 0.0;
  return false;
}

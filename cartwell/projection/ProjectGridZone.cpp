// Placeholder of the GridZone family: reports failure (the engine then
// gives zeros) until the family's own code replaces this file.
#include "cartwell/ProjectFamilies.h"

bool CProjectFamilies::GridZone_Forward(int, double, double, double, double& x, double& y,
                                        double& h) {
  x = y = h = 0.0;
  return false;
}
bool CProjectFamilies::GridZone_Inverse(int, double, double, double, double& B, double& L,
                                        double& H) {
  B = L = H = 0.0;
  return false;
}

// Dispatch types 8 (Stereo 30) and 9 (Stereo 70): the grid-file zone
// transformation takes and gives degrees.
#include "cartwell/ProjectFamilies.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

// Converts the radian latitude and longitude to degrees. Any type other than ProjectType_Stereo30
// goes to the Stereo70 routine, and only a return of 1 counts as success.
bool CProjectFamilies::GridZone_Forward(int type, double B, double L, double H, double& x,
                                        double& y, double& h) {
  const double b = B * 180.0 / kPi, l = L * 180.0 / kPi;
  const int done = type == ProjectType_Stereo30 ? m_GridTransform.Stereo30_BLHtoxyh(b, l, H, x, y, h)
                                                : m_GridTransform.Stereo70_BLHtoxyh(b, l, H, x, y, h);
  return done == 1;
}

bool CProjectFamilies::GridZone_Inverse(int type, double x, double y, double h, double& B,
                                        double& L, double& H) {
  double b = 0.0, l = 0.0;
  const int done = type == ProjectType_Stereo30 ? m_GridTransform.Stereo30_xyhtoBLH(x, y, h, b, l, H)
                                                : m_GridTransform.Stereo70_xyhtoBLH(x, y, h, b, l, H);
  // On failure B and L keep their old values; on success the transformation's degrees come back as
  // radians.
  if (done != 1) return false;
  B = b * kPi / 180.0;
  L = l * kPi / 180.0;
  return true;
}

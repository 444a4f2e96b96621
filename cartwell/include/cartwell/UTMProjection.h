// Stand-alone UTM on top of this object's own transverse Mercator.
#pragma once

#include "cartwell/TransverseMercatorProjection.h"

class CUTMProjection {
 public:
  long Set_UTM_Parameters(double a, double f, long zoneOverride);
  void Get_UTM_Parameters(double& a, double& f, long& zoneOverride) const;
  long Convert_Geodetic_To_UTM(double latitude, double longitude, long& zone, char& hemisphere,
                               double& easting, double& northing);
  long Convert_UTM_To_Geodetic(long zone, char hemisphere, double easting, double northing,
                               double& latitude, double& longitude);

 private:
  double a_ = 6378137.0;
  double f_ = 1.0 / 298.257223563;
  long override_ = 0;
  CTransverseMercatorProjection tm_;  // the zone's set-up, kept apart from the caller's own
};

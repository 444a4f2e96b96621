// Stand-alone azimuthal equidistant projection of the authalic sphere.
#pragma once

// There is no private helper here, so the cached origin values such as sinLat0_ and cosLat0_ can
// only be refreshed by the constructor or Set_Azimuthal_Equidistant_Parameters. Both Convert
// methods are const and only read them.
class CAzimuthalEquidistantProjection {
 public:
  CAzimuthalEquidistantProjection();
  long Set_Azimuthal_Equidistant_Parameters(double a, double f, double originLatitude,
                                            double centralMeridian, double falseEasting,
                                            double falseNorthing);
  void Get_Azimuthal_Equidistant_Parameters(double& a, double& f, double& originLatitude,
                                            double& centralMeridian, double& falseEasting,
                                            double& falseNorthing) const;
  long Convert_Geodetic_To_Azimuthal_Equidistant(double latitude, double longitude,
                                                 double& easting, double& northing) const;
  long Convert_Azimuthal_Equidistant_To_Geodetic(double easting, double northing,
                                                 double& latitude, double& longitude) const;

 private:
  double a_, f_, ra_;
  // The defaults describe an origin on the equator: sin 0 = 0 and cos 0 = 1 match originLat_ = 0,
  // as does absLat0_ = 0.
  double sinLat0_ = 0.0, cosLat0_ = 1.0, originLat_ = 0.0, originLon_ = 0.0;
  double falseNorthing_ = 0.0, falseEasting_ = 0.0, absLat0_ = 0.0;
  double deltaNorthing_ = 19903915.0, deltaEasting_ = 19903915.0;
};

// Stand-alone stereographic projection of the authalic sphere (polar,
// equatorial and oblique origins).
#pragma once

// Both conversions are const, so converting reads the stored parameters and never changes them;
// one object carries one set-up, and many points can be converted against it.
class CSphereStereographicProjection {
 public:
  CSphereStereographicProjection();
  long Set_Stereographic_Parameters(double a, double f, double originLatitude,
                                    double centralMeridian, double falseEasting,
                                    double falseNorthing);
  void Get_Stereographic_Parameters(double& a, double& f, double& originLatitude,
                                    double& centralMeridian, double& falseEasting,
                                    double& falseNorthing) const;
  long Convert_Geodetic_To_Stereographic(double latitude, double longitude, double& easting,
                                         double& northing) const;
  long Convert_Stereographic_To_Geodetic(double easting, double northing, double& latitude,
                                         double& longitude) const;

 private:
  double a_, f_, ra_, twoRa_;
  int polar_ = 0;
  double originLat_ = 0.0, originLon_ = 0.0, falseEasting_ = 0.0, falseNorthing_ = 0.0;
  // These defaults are sine 0 and cosine 1 of the default origin latitude 0, so they agree with
  // originLat_ before any parameters are set.
  double sinLat0_ = 0.0, cosLat0_ = 1.0;
  // The easting and northing limits start at the same value.
  double deltaEasting_ = 1460090226.0, deltaNorthing_ = 1460090226.0;
};

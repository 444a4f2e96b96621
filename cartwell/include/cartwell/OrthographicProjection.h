// Stand-alone orthographic projection of the authalic sphere.
#pragma once

// Both conversions are const, so they only read the object's stored parameters and never change
// them; each object holds a single set-up at a time.
class COrthographicProjection {
 public:
  COrthographicProjection();
  long Set_Orthographic_Parameters(double a, double f, double originLatitude,
                                   double centralMeridian, double falseEasting,
                                   double falseNorthing);
  void Get_Orthographic_Parameters(double& a, double& f, double& originLatitude,
                                   double& centralMeridian, double& falseEasting,
                                   double& falseNorthing) const;
  long Convert_Geodetic_To_Orthographic(double latitude, double longitude, double& easting,
                                        double& northing) const;
  long Convert_Orthographic_To_Geodetic(double easting, double northing, double& latitude,
                                        double& longitude) const;

 private:
  double a_, f_, ra_;
  double originLat_ = 0.0, originLon_ = 0.0, falseEasting_ = 0.0, falseNorthing_ = 0.0;
  // These defaults are the sine and cosine of the default origin latitude 0, so they agree with
  // originLat_ before any parameters are set.
  double sinLat0_ = 0.0, cosLat0_ = 1.0;
};

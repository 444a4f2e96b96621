// Stand-alone transverse Mercator: classical ellipsoidal power series.
#pragma once

// Both conversions are const, so converting reads the stored parameters and derived terms without
// changing them; one object holds one set-up.
class CTransverseMercatorProjection {
 public:
  CTransverseMercatorProjection();

  long Set_Transverse_Mercator_Parameters(double a, double f, double originLatitude,
                                          double centralMeridian, double falseEasting,
                                          double falseNorthing, double scaleFactor);
  void Get_Transverse_Mercator_Parameters(double& a, double& f, double& originLatitude,
                                          double& centralMeridian, double& falseEasting,
                                          double& falseNorthing, double& scaleFactor) const;
  long Convert_Geodetic_To_Transverse_Mercator(double latitude, double longitude,
                                               double& easting, double& northing) const;
  long Convert_Transverse_Mercator_To_Geodetic(double easting, double northing,
                                               double& latitude, double& longitude) const;

 private:
  // Non-const and given only a and f; unlike the cylindrical equal-area Derive, it takes no origin
  // latitude.
  void Derive(double a, double f);
  double MeridianDistance(double phi) const;

  double a_, f_;
  double es_, ebs_;  // e^2 and the second eccentricity squared
  // Declared northing before easting, the reverse of the argument order in the set and get
  // methods, so match these fields by name.
  double originLat_ = 0.0, originLon_ = 0.0, falseNorthing_ = 0.0, falseEasting_ = 0.0;
  double scale_ = 1.0;
  double ap_, bp_, cp_, dp_, ep_;
  // The same default limit holds for both axes.
  double deltaEasting_ = 40000000.0, deltaNorthing_ = 40000000.0;
};

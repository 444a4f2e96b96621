// Stand-alone transverse cylindrical equal-area projection (ellipsoidal,
// through the authalic latitude).
#pragma once

// Both conversions are const, so they read the stored parameters and derived terms without
// changing them; one object holds one set-up.
class CTransCylEqAreaProjection {
 public:
  CTransCylEqAreaProjection();

  long Set_Trans_Cyl_Eq_Area_Parameters(double a, double f, double originLatitude,
                                        double centralMeridian, double falseEasting,
                                        double falseNorthing, double scaleFactor);
  void Get_Trans_Cyl_Eq_Area_Parameters(double& a, double& f, double& originLatitude,
                                        double& centralMeridian, double& falseEasting,
                                        double& falseNorthing, double& scaleFactor) const;
  long Convert_Geodetic_To_Trans_Cyl_Eq_Area(double latitude, double longitude, double& easting,
                                             double& northing) const;
  long Convert_Trans_Cyl_Eq_Area_To_Geodetic(double easting, double northing, double& latitude,
                                             double& longitude) const;

 private:
  // Non-const, unlike the conversions. It is given only a, f and the origin latitude as arguments.
  void Derive(double a, double f, double originLatitude);
  double Q(double phi) const;
  double MeridianDistance(double phi) const;

  double a_, f_;
  double es_, e_, oneMinusEs_, oneOverTwoE_, qp_, m0_;
  double a0_, a1_, a2_, b0_, b1_, b2_, b3_, c0_, c1_, c2_, c3_;
  // Declared northing before easting, the reverse of the argument order in the set and get
  // methods, so match these fields by name, not position.
  double originLat_ = 0.0, originLon_ = 0.0, falseNorthing_ = 0.0, falseEasting_ = 0.0;
  // Defaults to 1.0, which leaves distances unscaled.
  double scale_ = 1.0;
  // Limits about the false origin.
  double minEasting_ = -6398628.0, maxEasting_ = 6398628.0;
  // Each pair is symmetric about the false origin, so eastings span 12797256 in all and northings
  // 40007862.
  double minNorthing_ = -20003931.0, maxNorthing_ = 20003931.0;
};

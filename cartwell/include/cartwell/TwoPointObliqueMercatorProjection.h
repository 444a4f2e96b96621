// Stand-alone Hotine oblique Mercator whose central line is given by two
// points; coordinates count from the projection centre.
#pragma once

class CTwoPointObliqueMercatorProjection {
 public:
  CTwoPointObliqueMercatorProjection();

  long Set_Oblique_Mercator_Parameters(double a, double f, double originLatitude,
                                       double latitude1, double longitude1, double latitude2,
                                       double longitude2, double falseEasting,
                                       double falseNorthing, double scaleFactor);
  void Get_Oblique_Mercator_Parameters(double& a, double& f, double& originLatitude,
                                       double& latitude1, double& longitude1, double& latitude2,
                                       double& longitude2, double& falseEasting,
                                       double& falseNorthing, double& scaleFactor) const;
  long Convert_Geodetic_To_Oblique_Mercator(double latitude, double longitude, double& easting,
                                            double& northing) const;
  long Convert_Oblique_Mercator_To_Geodetic(double easting, double northing, double& latitude,
                                            double& longitude) const;

  // Bit of the inverse: the latitude did not settle within the round limit;
  // nothing is written.
  static constexpr long kNoConvergence = 0x8000;
  static constexpr int kInverseRounds = 100;

 private:
  double a_ = 6378137.0, f_ = 0.0033528106647474805;
  double phic_, phi1_, lam1_, phi2_, lam2_;
  double k0_ = 1.0, falseNorthing_ = 0.0, falseEasting_ = 0.0;
  double e_ = 0.0, halfE_ = 0.0, A_ = 0.0, B_ = 0.0, E_ = 0.0, D_ = 1.0;
  double gamma0_ = 0.0, cosGamma0_ = 1.0, sinGamma0_ = 0.0, lambda0_ = 0.0;
  double alphac_ = 0.0, cosAlphac_ = 1.0, sinAlphac_ = 0.0, uc_ = 0.0;
  double deltaEasting_ = 40000000.0, deltaNorthing_ = 40000000.0;
};

// Lambert conformal conic: the one-parallel projection, the two-parallel
// projection reduced to an equivalent one-parallel one, and the generic
// two-parallel functions over the same state.
#pragma once

class CLambertProjection {
 public:
  CLambertProjection();

  // One standard parallel, which is also the origin latitude.
  long Set_Lambert_1_Parameters(double a, double f, double originLatitude, double centralMeridian,
                                double falseEasting, double falseNorthing, double scaleFactor);
  long Convert_Geodetic_To_Lambert_1(double latitude, double longitude, double& easting,
                                     double& northing) const;
  long Convert_Lambert_1_To_Geodetic(double easting, double northing, double& latitude,
                                     double& longitude) const;

  // Two standard parallels and a false origin latitude.
  long Set_Lambert_2_Parameters(double a, double f, double originLatitude, double centralMeridian,
                                double standardParallel1, double standardParallel2,
                                double falseEasting, double falseNorthing);
  long Convert_Geodetic_To_Lambert_2(double latitude, double longitude, double& easting,
                                     double& northing);
  long Convert_Lambert_2_To_Geodetic(double easting, double northing, double& latitude,
                                     double& longitude);

  // The same projection with the origin latitude checked as well.
  long Set_Lambert_Parameters(double a, double f, double originLatitude, double centralMeridian,
                              double standardParallel1, double standardParallel2,
                              double falseEasting, double falseNorthing);
  void Get_Lambert_Parameters(double& a, double& f, double& originLatitude,
                              double& centralMeridian, double& standardParallel1,
                              double& standardParallel2, double& falseEasting,
                              double& falseNorthing) const;
  long Convert_Geodetic_To_Lambert(double latitude, double longitude, double& easting,
                                   double& northing);
  long Convert_Lambert_To_Geodetic(double easting, double northing, double& latitude,
                                   double& longitude);

  // Bit of both two-parallel set-ups: the equivalent one-parallel projection
  // was refused (its scale factor fell outside [0.3, 3]); nothing is stored.
  static constexpr long kEquivalentRefused = 0x1000;

 private:
  long SetTwoParallel(double a, double f, double originLatitude, double centralMeridian,
                      double standardParallel1, double standardParallel2, double falseEasting,
                      double falseNorthing, bool zeroSmallOriginT);
  long ReloadOneParallel();
  long TwoForward(double latitude, double longitude, double& easting, double& northing);
  long TwoInverse(double easting, double northing, double& latitude, double& longitude);

  // One-parallel state.
  double a1_ = 0.0, f1_ = 0.0, e1_ = 0.0, halfE1_ = 0.0;
  double n_ = 0.0, rho0_ = 0.0, rhoOrigin_ = 0.0, t0_ = 0.0;
  double phi0_ = 0.0, lon01_ = 0.0, falseNorthing1_ = 0.0, falseEasting1_ = 0.0, k0_ = 1.0;
  double deltaEasting_ = 40000000.0, deltaNorthing_ = 40000000.0;

  // Two-parallel state.
  double a2_ = 0.0, f2_ = 0.0;
  double phiE_ = 0.0, kE_ = 1.0, falseNorthingE_ = 0.0;
  double parallel1_ = 0.0, parallel2_ = 0.0, originLat2_ = 0.0, lon02_ = 0.0;
  double falseNorthing2_ = 0.0, falseEasting2_ = 0.0;
};

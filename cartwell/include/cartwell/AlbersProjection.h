// Stand-alone Albers equal-area conic with two standard parallels.
#pragma once

// The two Convert methods are const, so they only read what the constructor or
// Set_Albers_Parameters last stored, and one configured object can serve any number of
// conversions.
class CAlbersProjection {
 public:
  CAlbersProjection();

  long Set_Albers_Parameters(double a, double f, double originLatitude, double centralMeridian,
                             double standardParallel1, double standardParallel2,
                             double falseEasting, double falseNorthing);
  void Get_Albers_Parameters(double& a, double& f, double& originLatitude, double& centralMeridian,
                             double& standardParallel1, double& standardParallel2,
                             double& falseEasting, double& falseNorthing) const;
  long Convert_Geodetic_To_Albers(double latitude, double longitude, double& easting,
                                  double& northing) const;
  long Convert_Albers_To_Geodetic(double easting, double northing, double& latitude,
                                  double& longitude) const;

 private:
  // Derive is the only non-const private member, so es_ through aOverN_ can change only through
  // it, the constructor or the public setter, never during a conversion.
  void Derive();

  double a_, f_;
  double originLat_, originLon_ = 0.0, parallel1_, parallel2_;
  double falseEasting_ = 0.0, falseNorthing_ = 0.0;
  double es_, e_, oneMinusEs_, twoE_;
  double c_, rho0_, n_, aOverN_;
  double deltaEasting_ = 40000000.0, deltaNorthing_ = 40000000.0;
};

// Stand-alone normal cylindrical equal-area projection with a latitude of
// true scale (ellipsoidal).
#pragma once

// Holds the state of one ellipsoidal cylindrical equal-area projection. The set call stores the
// semi-major axis, flattening, origin latitude, central meridian and false offsets, and the get
// call hands the same values back. The two conversions are const and read only the stored and
// cached members, so a projection object can be shared for many conversions once set. Each call
// returns a long status code.
class CCylEqAreaProjection {
 public:
  CCylEqAreaProjection();

  long Set_Cyl_Eq_Area_Parameters(double a, double f, double originLatitude,
                                  double centralMeridian, double falseEasting,
                                  double falseNorthing);
  void Get_Cyl_Eq_Area_Parameters(double& a, double& f, double& originLatitude,
                                  double& centralMeridian, double& falseEasting,
                                  double& falseNorthing) const;
  long Convert_Geodetic_To_Cyl_Eq_Area(double latitude, double longitude, double& easting,
                                       double& northing) const;
  long Convert_Cyl_Eq_Area_To_Geodetic(double easting, double northing, double& latitude,
                                       double& longitude) const;

 private:
  // Private and void, so it cannot reject anything; any refusal of parameters has to show in the
  // long returned by the set call.
  void Derive();

  double a_, f_;
  // The origin and false offsets start at zero, so a fresh object's false origin is latitude 0 on
  // longitude 0.
  double originLat_ = 0.0, originLon_ = 0.0, falseEasting_ = 0.0, falseNorthing_ = 0.0;
  double es_, e_, c0_, c1_, c2_;
  // The defaults agree: twoK0_ holds 2.0 while k0_ holds 1.0, i.e. twice the scale factor.
  double k0_ = 1.0, ak0_, twoK0_ = 2.0;
  // Limits about the false origin.
  double maxEasting_ = 20037509.0, minEasting_ = -20037509.0, northingRange_ = 6363886.0;
};

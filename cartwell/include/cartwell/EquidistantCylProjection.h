// Stand-alone equidistant cylindrical projection of the authalic sphere.
#pragma once

// Holds the state of one equidistant cylindrical projection. The set call stores the ellipsoid,
// standard parallel, central meridian and false offsets, and the get call returns them. The
// conversions are const and work from the stored members alone. Both conversion directions return
// a long status code.
class CEquidistantCylProjection {
 public:
  CEquidistantCylProjection();
  long Set_Equidistant_Cyl_Parameters(double a, double f, double standardParallel,
                                      double centralMeridian, double falseEasting,
                                      double falseNorthing);
  void Get_Equidistant_Cyl_Parameters(double& a, double& f, double& standardParallel,
                                      double& centralMeridian, double& falseEasting,
                                      double& falseNorthing) const;
  long Convert_Geodetic_To_Equidistant_Cyl(double latitude, double longitude, double& easting,
                                           double& northing) const;
  long Convert_Equidistant_Cyl_To_Geodetic(double easting, double northing, double& latitude,
                                           double& longitude) const;

 private:
  double a_, f_, ra_;
  // The defaults agree: with parallel_ at 0 rad, cosParallel_ starts at cos 0 = 1.
  double parallel_ = 0.0, cosParallel_ = 1.0, originLon_ = 0.0;
  // Zero defaults put the false origin on the grid's own origin until the set call changes them.
  double falseEasting_ = 0.0, falseNorthing_ = 0.0;
  // Limits about the false origin.
  double deltaNorthing_ = 10007555.0, maxEasting_ = 20015110.0, minEasting_ = -20015110.0;
  double raCosParallel_;
};

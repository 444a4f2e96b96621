// Normal Mercator on the ellipsoid, scale true on +-the reference latitude.
#pragma once

// Converts geodetic latitude and longitude to Mercator easting and northing on an ellipsoid, and
// back, using constants kept in the object; Set_Mercator_Parameters sets the ellipsoid, origin and
// false offsets and reports a scale factor through its last argument.
class CMercatorProjection {
 public:
  // The conversions are const and read only stored members, so before this runs they use the
  // defaults below.
  long Set_Mercator_Parameters(double a, double f, double originLatitude, double centralMeridian,
                               double falseEasting, double falseNorthing, double& scaleFactor);
  long Convert_Geodetic_To_Mercator(double latitude, double longitude, double& easting,
                                    double& northing) const;
  long Convert_Mercator_To_Geodetic(double easting, double northing, double& latitude,
                                    double& longitude) const;

 private:
  double a_ = 6378137.0, f_ = 0.0033528106647474805;
  double e_ = 0.08181919084262188, es_ = 0.00669437999014138;
  double k_ = 1.0;
  double c2_ = 0.003356551468879694, c4_ = 6.57187271079536e-06, c6_ = 1.764564338702e-08,
         c8_ = 5.328478445e-11;
  double deltaEasting_ = 20237883.0, deltaNorthing_ = 23421740.0;
  double originLat_ = 0.0, originLon_ = 0.0, falseNorthing_ = 0.0, falseEasting_ = 0.0;
};

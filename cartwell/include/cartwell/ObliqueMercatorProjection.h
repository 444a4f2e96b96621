// Rectified skew orthomorphic (Hotine oblique Mercator, variant A with the
// grid turned by the central line's azimuth at the natural origin), and the
// same projection defined by two points on its central line.
#pragma once

class CObliqueMercatorProjection {
 public:
  CObliqueMercatorProjection();

  static double omercT(double phi, double s, double h);

  // Centre (phic, lamc), azimuth alphac of the central line, scale kc.
  int SetObliqueMercatorRSO(double a, double f, double phic, double lamc, double alphac,
                            double falseEasting, double falseNorthing, double kc);
  // Two points on the central line; each longitude comes before its latitude.
  int SetObliqueMercator(double a, double f, double phic, double lam1, double phi1, double lam2,
                         double phi2, double falseEasting, double falseNorthing, double kc);

  // 0 on success; 1 for a point at infinity (both outputs 0).
  int convertFromGeodetic(double latitude, double longitude, double* easting,
                          double* northing) const;
  // The northing comes first. 0 on success; 1 when the latitude does not
  // settle (both outputs 0).
  int convertToGeodetic(double northing, double easting, double* latitude,
                        double* longitude) const;

  // Read-back for callers that need the derived values.
  double Gamma0() const;
  double StoredLambda2() const { return lam2_; }
  double NaturalOriginLongitude() const;

 private:
  double a_ = 6378137.0, f_ = 0.0033528106647474805;
  double phic_, lam1_, phi1_, lam2_, phi2_;
  double k0_ = 1.0, falseEasting_ = 0.0, falseNorthing_ = 0.0;
  double alphac_ = 0.0;
  // Derived constants.
  double e_ = 0.0, halfE_ = 0.0, A_ = 0.0, B_ = 0.0, E_ = 0.0, D_ = 1.0;
  double gamma0_ = 0.0, cosGamma0_ = 1.0, sinGamma0_ = 0.0, lambda0_ = 0.0;
  double cosR_ = 1.0, sinR_ = 0.0;  // turn of the grid
};

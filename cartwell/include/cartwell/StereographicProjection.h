// Type 3 of the projection dispatch: the oblique stereographic projection of
// the ellipsoid through the conformal latitude, with south polar, north
// polar, oblique and equatorial aspects. Works on the unit ellipsoid; the
// engine scales by a and adds the false origin.
#pragma once

class CStereographicProjection {
 public:
  // x grows east along the parallel, y north along the meridian.
  void Proj_Stere_BLtoxy(double e, double phi0, double k0, double phi, double lam, double& x,
                         double& y);
  // Returns false when the latitude did not settle (the outputs then hold
  // the last iterate and 0, as the forward chain expects nothing better).
  bool Inverse_stere(double e, double phi0, double k0, double x, double y, double& phi,
                     double& lam);

  static double Stere_BLtoxy_ssfn_(double phi, double s, double e);
  static double Stere_BLtoxy_pj_tsfn(double phi, double s, double e);

  int Aspect() const { return aspect_; }

 private:
  void Setup(double e, double phi0, double k0);

  // Latitude of true scale of the polar aspects: the pole itself, so the
  // scale there is k0.
  double phits_ = 1.5707963267948966;
  double sinChi1_ = 0.0, cosChi1_ = 1.0, M_ = 2.0;
  int aspect_ = 3;
};

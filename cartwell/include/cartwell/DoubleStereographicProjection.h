// Type 4 of the projection dispatch: the double stereographic projection
// (ellipsoid to the Gaussian conformal sphere, then the spherical
// stereographic projection). Works on the unit ellipsoid.
#pragma once

struct GaussPara {
  double C;  // sphere longitude = C * lambda
  double K;
  double e;
  double p;  // C * e / 2
};

class CDoubleStereographicProjection {
 public:
  void Proj_Sterea_BLtoxy(double e, double phi0, double k0, double phi, double lam, double& x,
                          double& y);
  void Inverse_sterea(double e, double phi0, double k0, double x, double y, double& phi,
                      double& lam);

  static double srat(double x, double q);
  static double Sterea_BLtoxy_srat(double x, double q) { return srat(x, q); }
  static GaussPara Sterea_BLtoxy_pj_gauss_ini(double e, double phi0, double& chi0, double& R);
  static void Sterea_BLtoxy_pj_gauss(double phi, double lam, const GaussPara& g, double& chi,
                                     double& Lam);
  static void pj_inv_gauss(double chi, double Lam, const GaussPara& g, double& phi, double& lam);

 private:
  void Setup(double e, double phi0);

  double chi0_ = 0.0, cosChi0_ = 1.0, sinChi0_ = 0.0, R2_ = 2.0;
  GaussPara gauss_{1.0, 1.0, 0.0, 0.0};
};

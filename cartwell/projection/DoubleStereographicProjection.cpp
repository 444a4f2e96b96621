/*
 * Converts between ellipsoidal coordinates and a double stereographic plane. The ellipsoid is
 * first mapped conformally onto a Gauss sphere, and that sphere is then projected
 * stereographically about the origin latitude. Both conversions take e and phi0 and call Setup
 * first. Setup rebuilds the Gauss constants and the members chi0_, sinChi0_, cosChi0_ and R2_ that
 * the sphere step reads, so each call overwrites the state left by the one before. Angles are in
 * radians, and x and y carry no semi-major axis factor.
 */
#include "cartwell/DoubleStereographicProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

double CDoubleStereographicProjection::srat(double x, double q) {
  return std::pow((1.0 - x) / (1.0 + x), q);
}

GaussPara CDoubleStereographicProjection::Sterea_BLtoxy_pj_gauss_ini(double e, double phi0,
                                                                     double& chi0, double& R) {
  GaussPara g;
  const double es = e * e;
  g.e = e;
  const double sphi = std::sin(phi0);
  double cphi = std::cos(phi0);
  cphi *= cphi;
  // R is the Gauss sphere radius in units of the semi-major axis; C scales longitude, and chi0 is
  // the origin's latitude on that sphere.
  R = std::sqrt(1.0 - es) / (1.0 - es * sphi * sphi);
  g.C = std::sqrt(1.0 + es * cphi * cphi / (1.0 - es));
  chi0 = std::asin(sphi / g.C);
  g.p = 0.5 * g.C * e;
  // K is chosen so that phi0 maps exactly onto chi0 in the forward step.
  g.K = std::tan(0.5 * chi0 + kPi / 4.0) /
        (std::pow(std::tan(0.5 * phi0 + kPi / 4.0), g.C) * srat(e * sphi, g.p));
  return g;
}

void CDoubleStereographicProjection::Sterea_BLtoxy_pj_gauss(double phi, double lam,
                                                            const GaussPara& g, double& chi,
                                                            double& Lam) {
  chi = 2.0 * std::atan(g.K * std::pow(std::tan(0.5 * phi + kPi / 4.0), g.C) *
                        srat(g.e * std::sin(phi), g.p)) -
        kHalfPi;
  Lam = g.C * lam;
}

void CDoubleStereographicProjection::pj_inv_gauss(double chi, double Lam, const GaussPara& g,
                                                  double& phi, double& lam) {
  lam = Lam / g.C;
  const double num = std::pow(std::tan(0.5 * chi + kPi / 4.0) / g.K, 1.0 / g.C);
  double phiS = chi;
  double p = chi;
  // Fixed-point iteration for phi, starting at chi. It stops when a step changes the value by less
  // than 1e-14 rad, or after 20 passes, and keeps the last value either way.
  for (int i = 0; i < 20; ++i) {
    p = 2.0 * std::atan(num * srat(g.e * std::sin(phiS), -0.5 * g.e)) - kHalfPi;
    if (std::fabs(p - phiS) < 1.0e-14) break;
    phiS = p;
  }
  phi = p;
}

void CDoubleStereographicProjection::Setup(double e, double phi0) {
  double R = 0.0;
  gauss_ = Sterea_BLtoxy_pj_gauss_ini(e, phi0, chi0_, R);
  sinChi0_ = std::sin(chi0_);
  cosChi0_ = std::cos(chi0_);
  R2_ = 2.0 * R;
}

void CDoubleStereographicProjection::Proj_Sterea_BLtoxy(double e, double phi0, double k0,
                                                        double phi, double lam, double& x,
                                                        double& y) {
  Setup(e, phi0);
  double chi = 0.0, Lam = 0.0;
  Sterea_BLtoxy_pj_gauss(phi, lam, gauss_, chi, Lam);
  const double sinc = std::sin(chi), cosc = std::cos(chi), cosl = std::cos(Lam);
  // Stereographic scale from the Gauss sphere. At the origin (chi = chi0, Lam = 0) the denominator
  // is 1 + sin² + cos² = 2, so k = k0·R there.
  const double k = k0 * R2_ / (1.0 + sinChi0_ * sinc + cosChi0_ * cosc * cosl);
  x = k * cosc * std::sin(Lam);
  y = k * (cosChi0_ * sinc - sinChi0_ * cosc * cosl);
}

void CDoubleStereographicProjection::Inverse_sterea(double e, double phi0, double k0, double x,
                                                    double y, double& phi, double& lam) {
  Setup(e, phi0);
  x /= k0;
  y /= k0;
  const double rho = std::sqrt(x * x + y * y);
  double chi, Lam;
  // At rho = 0 the point is the origin itself, and the formulas below would divide by zero, so
  // chi0 and Lam = 0 are used directly.
  if (rho != 0.0) {
    const double c = 2.0 * std::atan2(rho, R2_);
    const double sinc = std::sin(c), cosc = std::cos(c);
    double s = cosc * sinChi0_ + y * sinc * cosChi0_ / rho;
    // Clamped so that rounding cannot send asin outside its domain.
    s = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
    chi = std::asin(s);
    Lam = std::atan2(x * sinc, rho * cosChi0_ * cosc - y * sinChi0_ * sinc);
  } else {
    chi = chi0_;
    Lam = 0.0;
  }
  pj_inv_gauss(chi, Lam, gauss_, phi, lam);
}

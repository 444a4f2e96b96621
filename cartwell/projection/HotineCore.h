// The ellipsoidal Hotine oblique Mercator in skew (u, v) coordinates, shared
// by the centre-azimuth and the two-point forms.
#pragma once

#include <cmath>

#include "projection/ProjectionMath.h"

namespace cartwell::hotine {

using namespace cartwell::projmath;

struct Constants {
  double e = 0.0, halfE = 0.0;
  double A = 0.0, B = 0.0, E = 0.0, D = 0.0;
  double AoverB = 0.0, BoverA = 0.0;
  double cosGamma0 = 1.0, sinGamma0 = 0.0;
  double lambda0 = 0.0;
};

// The constants as a projection object keeps them.
inline Constants Pack(double e, double halfE, double A, double B, double E, double D, double cosG, double sinG,
                      double lambda0) {
  Constants c;
  c.e = e;
  c.halfE = halfE;
  c.A = A;
  c.B = B;
  c.E = E;
  c.D = D;
  c.AoverB = A / B;
  c.BoverA = B / A;
  c.cosGamma0 = cosG;
  c.sinGamma0 = sinG;
  c.lambda0 = lambda0;
  return c;
}

// Steps common to both set-ups: e, B, A, D and E at the centre latitude.
inline void Centre(Constants& c, double a, double f, double phic, double k0) {
  const double es = 2.0 * f - f * f;
  c.e = std::sqrt(es);
  c.halfE = c.e / 2.0;
  const double cphi = std::cos(phic), sphi = std::sin(phic);
  c.B = std::sqrt(1.0 + es * cphi * cphi * cphi * cphi / (1.0 - es));
  c.A = a * c.B * k0 * std::sqrt(1.0 - es) / (1.0 - es * sphi * sphi);
  c.AoverB = c.A / c.B;
  c.BoverA = c.B / c.A;
  const double t0 = ConformalT(phic, c.e);
  c.D = c.B * std::sqrt(1.0 - es) / (cphi * std::sqrt(1.0 - es * sphi * sphi));
  double d2 = c.D * c.D;
  if (d2 < 1.0) d2 = 1.0;
  const double tb = std::pow(t0, c.B);
  if (d2 - 1.0 > 1.0e-10) {
    c.E = (phic >= 0.0 ? c.D + std::sqrt(d2 - 1.0) : c.D - std::sqrt(d2 - 1.0)) * tb;
  } else {
    c.E = c.D * tb;
  }
}

// Forward to (u, v). Returns false for a point at infinity (u = v = 0 then).
inline bool Forward(const Constants& c, double phi, double dlam, double& u, double& v) {
  if (std::fabs(std::fabs(phi) - kHalfPi) > 1.0e-10) {
    const double q = c.E / std::pow(ConformalT(phi, c.e), c.B);
    const double s = (q - 1.0 / q) / 2.0;
    const double t = (q + 1.0 / q) / 2.0;
    const double vv = std::sin(c.B * dlam);
    const double uu = (-vv * c.cosGamma0 + s * c.sinGamma0) / t;
    if (std::fabs(std::fabs(uu) - 1.0) < 1.0e-10) {
      u = v = 0.0;
      return false;
    }
    v = c.AoverB * std::log((1.0 - uu) / (1.0 + uu)) / 2.0;
    const double cbl = std::cos(c.B * dlam);
    if (std::fabs(cbl) < 1.0e-10) {
      u = c.A * c.B * dlam;
    } else {
      u = c.AoverB * std::atan((s * c.cosGamma0 + vv * c.sinGamma0) / cbl);
    }
  } else {
    const double g = std::atan2(c.sinGamma0, c.cosGamma0);
    v = phi > 0.0 ? c.AoverB * std::log(std::tan(kPi / 4.0 - g / 2.0))
                  : c.AoverB * std::log(std::tan(kPi / 4.0 + g / 2.0));
    u = c.AoverB * phi;
  }
  return true;
}

// Inverse from (u, v). Returns false when the latitude does not settle
// within maxRounds rounds.
inline bool Inverse(const Constants& c, double u, double v, int maxRounds, double& phi,
                    double& lam) {
  const double q = std::exp(-c.BoverA * v);
  const double s = (q - 1.0 / q) / 2.0;
  const double t = (q + 1.0 / q) / 2.0;
  const double vv = std::sin(c.BoverA * u);
  const double uu = (vv * c.cosGamma0 + s * c.sinGamma0) / t;
  if (std::fabs(std::fabs(uu) - 1.0) < 1.0e-10) {
    phi = uu > 0.0 ? kHalfPi : -kHalfPi;
    lam = c.lambda0;
    return true;
  }
  const double tau = std::pow(c.E / std::sqrt((1.0 + uu) / (1.0 - uu)), 1.0 / c.B);
  double p = kHalfPi - 2.0 * std::atan(tau);
  double previous = 0.0;
  int count = maxRounds;
  while (std::fabs(p - previous) > 1.0e-10 && count != 0) {
    previous = p;
    const double es = c.e * std::sin(p);
    p = kHalfPi - 2.0 * std::atan(tau * std::pow((1.0 - es) / (1.0 + es), c.halfE));
    --count;
  }
  if (count == 0 || !std::isfinite(p)) return false;
  phi = p;
  lam = c.lambda0 - std::atan2(s * c.cosGamma0 - vv * c.sinGamma0, std::cos(c.BoverA * u)) / c.B;
  return true;
}

}  // namespace cartwell::hotine

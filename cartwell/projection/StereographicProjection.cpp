/*
 * Implements an ellipsoidal stereographic projection on a unit ellipsoid, with the aspect chosen
 * from the origin latitude. Setup classifies the origin as south pole, north pole, oblique or
 * equatorial, then fills the scale M_ and the conformal origin-latitude terms. Both conversions
 * call Setup first, so each call can use a different origin and scale. The forward conversion
 * gives x east-like and y north-like, and the inverse iterates for the geodetic latitude.
 */
#include "cartwell/StereographicProjection.h"

#include <cmath>

#include "projection/ProjectionMath.h"

using namespace cartwell::projmath;

namespace {
enum { kSouthPole = 0, kNorthPole = 1, kOblique = 2, kEquatorial = 3 };
}

// With 2·atan(...) − π/2 applied, this gives the conformal latitude χ used by the oblique and
// equatorial aspects.
double CStereographicProjection::Stere_BLtoxy_ssfn_(double phi, double s, double e) {
  s *= e;
  return std::tan(0.5 * (kHalfPi + phi)) * std::pow((1.0 - s) / (1.0 + s), 0.5 * e);
}

double CStereographicProjection::Stere_BLtoxy_pj_tsfn(double phi, double s, double e) {
  s *= e;
  return std::tan(0.5 * (kHalfPi - phi)) / std::pow((1.0 - s) / (1.0 + s), 0.5 * e);
}

void CStereographicProjection::Setup(double e, double phi0, double k0) {
  // Origins within 1e-10 rad of a pole count as polar, and those within 1e-10 rad of zero as
  // equatorial.
  const double t = std::fabs(phi0);
  if (std::fabs(t - kHalfPi) < 1.0e-10) {
    aspect_ = phi0 < 0.0 ? kSouthPole : kNorthPole;
  } else {
    aspect_ = t > 1.0e-10 ? kOblique : kEquatorial;
  }
  phits_ = std::fabs(phits_);
  switch (aspect_) {
    case kSouthPole:
    case kNorthPole:
      if (std::fabs(phits_ - kHalfPi) < 1.0e-10) {
        // The polar scale comes from phits_. At a quarter turn it is the closed form in k0 and e;
        // otherwise it comes from its cosine and tsfn.
        M_ = 2.0 * k0 / std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
      } else {
        const double s = std::sin(phits_);
        M_ = std::cos(phits_) / Stere_BLtoxy_pj_tsfn(phits_, s, e) / std::sqrt(1.0 - (e * s) * (e * s));
      }
      break;
    case kOblique: {
      const double s = std::sin(phi0);
      const double chi1 = 2.0 * std::atan(Stere_BLtoxy_ssfn_(phi0, s, e)) - kHalfPi;
      M_ = 2.0 * k0 * std::cos(phi0) / std::sqrt(1.0 - (e * s) * (e * s));
      sinChi1_ = std::sin(chi1);
      cosChi1_ = std::cos(chi1);
      break;
    }
    default:
      // In the equatorial case the conformal origin latitude is zero, so its sine is 0 and its
      // cosine 1.
      M_ = 2.0 * k0;
      sinChi1_ = 0.0;
      cosChi1_ = 1.0;
      break;
  }
}

void CStereographicProjection::Proj_Stere_BLtoxy(double e, double phi0, double k0, double phi,
                                                 double lam, double& x, double& y) {
  Setup(e, phi0, k0);
  double coslam = std::cos(lam);
  const double sinlam = std::sin(lam);
  double sinphi = std::sin(phi);
  if (aspect_ == kOblique || aspect_ == kEquatorial) {
    const double chi = 2.0 * std::atan(Stere_BLtoxy_ssfn_(phi, sinphi, e)) - kHalfPi;
    const double sinX = std::sin(chi), cosX = std::cos(chi);
    const double A = M_ / (cosChi1_ * (1.0 + sinChi1_ * sinX + cosChi1_ * cosX * coslam));
    y = A * (cosChi1_ * sinX - sinChi1_ * cosX * coslam);
    x = A * cosX;
  } else {
    // Flipping the latitude and cos λ lets the south pole reuse the north-pole formula.
    if (aspect_ == kSouthPole) {
      phi = -phi;
      coslam = -coslam;
      sinphi = -sinphi;
    }
    x = M_ * Stere_BLtoxy_pj_tsfn(phi, sinphi, e);
    y = -x * coslam;
  }
  // Both branches finish by multiplying x by sin λ.
  x = x * sinlam;
}

bool CStereographicProjection::Inverse_stere(double e, double phi0, double k0, double x,
                                             double y, double& phi, double& lam) {
  Setup(e, phi0, k0);
  const double rho = std::sqrt(x * x + y * y);
  double tp, phiS, halfPi, halfE;
  if (aspect_ == kOblique || aspect_ == kEquatorial) {
    const double tau = 2.0 * std::atan2(rho * cosChi1_, M_);
    const double cosT = std::cos(tau), sinT = std::sin(tau);
    if (rho == 0.0) {
      phiS = std::asin(cosT * sinChi1_);
    } else {
      phiS = std::asin(cosT * sinChi1_ + y * sinT * cosChi1_ / rho);
    }
    tp = std::tan(0.5 * (kHalfPi + phiS));
    x *= sinT;
    y = rho * cosChi1_ * cosT - y * sinChi1_ * sinT;
    halfPi = kHalfPi;
    halfE = 0.5 * e;
  } else {
    if (aspect_ == kNorthPole) y = -y;
    tp = -rho / M_;
    phiS = kHalfPi - 2.0 * std::atan(tp);
    halfPi = -kHalfPi;
    halfE = -0.5 * e;
  }
  double p = phiS;
  // Runs at most eight iterations to a tolerance of 1e-10 rad. Without convergence it returns
  // false with the last iterate and longitude 0.
  for (int i = 0; i < 8; ++i) {
    const double s = e * std::sin(phiS);
    p = 2.0 * std::atan(tp * std::pow((1.0 + s) / (1.0 - s), halfE)) - halfPi;
    if (std::fabs(phiS - p) < 1.0e-10) {
      if (aspect_ == kSouthPole) p = -p;
      phi = p;
      lam = (x == 0.0 && y == 0.0) ? 0.0 : std::atan2(x, y);
      return true;
    }
    phiS = p;
  }
  phi = p;
  lam = 0.0;
  return false;
}

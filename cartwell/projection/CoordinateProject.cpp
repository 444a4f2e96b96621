/*
 * Map projection engine for one ellipsoid and one set of projection parameters. Gauss-Krueger
 * types use series in the longitude offset on an ellipsoid enlarged to ProjectionHeight. The
 * meridian-arc coefficients and the arc at the reference latitude are cached in m_Gauss by
 * PrepareGauss. Both kinds of setter rerun it, so the cache always matches the current ellipsoid
 * and reference latitude. Every other type goes through a switch to its own forward or inverse
 * routine, and a failed or non-finite result becomes a false return with zeroed outputs.
 */
#include "cartwell/CoordinateProject.h"

#include <cmath>

#include "cartwell/ConvertDMSAngle.h"

namespace {

// Types 0 to 2 and anything above 11 are Gauss-Krueger; 3 to 11 go to the switch, where default
// covers 10 and 11.
bool IsGaussType(CoordinateSystem_ProjectType type) {
  // Compared unsigned: negative values land above 11 and project as Gauss-Krueger.
  const unsigned t = static_cast<unsigned>(type);
  return t > 11u || t <= 2u;
}
}  // namespace

CCoordinateProject::CCoordinateProject() {
  m_ProjectPar = CoordinateSystem_ProjectParameter{};
  // ProjectionHeight is set before SetEllipsoidPar, so the first PrepareGauss already sees it.
  m_ProjectPar.ProjectionHeight = 1.0;
  SetEllipsoidPar(6378137.0, 298.257223563);
}

CCoordinateProject::~CCoordinateProject() = default;

void CCoordinateProject::SetEllipsoidPar(double a, double rf) {
  m_dA = a;
  m_dRF = rf;
  // b is the semi-minor axis from a and the reciprocal flattening, so e2 here equals 2f − f² as in
  // PrepareGauss.
  const double b = a * (rf - 1.0) / rf;
  const double e2 = (a * a - b * b) / (a * a);
  m_dE = std::sqrt(e2);
  m_dE2 = m_dE * m_dE;
  m_dRA = 1.0 / a;
  PrepareGauss();
}

void CCoordinateProject::SetEllipsoidPar(CoordinateSystem_EllipsoidParameter par) {
  SetEllipsoidPar(par.Axis, par.ReciprocalofFlatRate);
}

void CCoordinateProject::SetProjectPar(CoordinateSystem_ProjectParameter par) {
  m_ProjectPar = par;
  // For the oblique Mercator types, ProjectionHeight carries an angle, which ConvertDMSAngle turns
  // into m_dObliqueAngle.
  if (par.Type == ProjectType_ObliqueMercator || par.Type == ProjectType_ObliqueMercatorRSO)
    m_dObliqueAngle = ConvertDMSAngle(par.ProjectionHeight, 1);
  PrepareGauss();
}

void CCoordinateProject::PrepareGauss() {
  const double f = 1.0 / m_dRF;
  const double e2 = 2.0 * f - f * f;
  const double e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  m_Gauss.e2 = e2;
  // A0 and b1..b4 expand the meridian arc as A0·B plus sin(2kB) terms; each b is already divided
  // by 2k, ready for the Clenshaw sum.
  m_Gauss.A0 = 1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 + 11025.0 / 16384.0 * e8;
  m_Gauss.b1 = -(3.0 / 4.0 * e2 + 15.0 / 16.0 * e4 + 525.0 / 512.0 * e6 + 2205.0 / 2048.0 * e8) / 2.0;
  m_Gauss.b2 = (15.0 / 64.0 * e4 + 105.0 / 256.0 * e6 + 2205.0 / 4096.0 * e8) / 4.0;
  m_Gauss.b3 = -(35.0 / 512.0 * e6 + 315.0 / 2048.0 * e8) / 6.0;
  m_Gauss.b4 = (315.0 / 16384.0 * e8) / 8.0;
  const double B0 = m_ProjectPar.ReferenceLatitude;
  // S0 is the arc at the reference latitude; the forward projection subtracts it so that x counts
  // from that parallel.
  m_Gauss.S0 = MeridianArc(B0, std::sin(B0), std::cos(B0));
}

// Meridian arc from the equator to B (sine s, cosine c), on the ellipsoid
// enlarged to the projection height: the sin(2kB) series summed by Clenshaw's
// recurrence on cos(2B), so one sine and cosine serve every term.
double CCoordinateProject::MeridianArc(double B, double s, double c) const {
  // x is 2cos 2B, written as 2(c − s)(c + s), and sin2 is sin 2B, both from the one sine and
  // cosine passed in; B = 0 gives an arc of 0.
  const double sin2 = 2.0 * s * c, x = 2.0 * (c - s) * (c + s);
  const double u4 = m_Gauss.b4;
  const double u3 = m_Gauss.b3 + x * u4;
  const double u2 = m_Gauss.b2 + x * u3 - u4;
  const double u1 = m_Gauss.b1 + x * u2 - u3;
  return (m_dA + DeltaA(B)) * (1.0 - m_Gauss.e2) * (m_Gauss.A0 * B + u1 * sin2);
}

void CCoordinateProject::SetProjectPar(CoordinateSystem_ProjectType Type, double CentralMeridian,
                                       double ReferenceLatitude, double Tx, double Ty, double TK,
                                       double ProjectionHeight, double Parallel1,
                                       double Parallel2) {
  CoordinateSystem_ProjectParameter par = m_ProjectPar;  // keeps ReferenceLongitude
  par.Type = Type;
  par.CentralMeridian = CentralMeridian;
  par.ReferenceLatitude = ReferenceLatitude;
  par.Tx = Tx;
  par.Ty = Ty;
  par.TK = TK;
  par.ProjectionHeight = ProjectionHeight;
  par.Parallel1 = Parallel1;
  par.Parallel2 = Parallel2;
  SetProjectPar(par);
}

bool CCoordinateProject::Proj_BLHtoxyh(double B, double L, double H, double& x, double& y,
                                       double& h) {
  const CoordinateSystem_ProjectType type = m_ProjectPar.Type;
  bool ok = true;
  // The height passes through unchanged except where GridZone_Forward rewrites it.
  h = H;
  if (IsGaussType(type)) {
    const xyhCoord r = Proj_Gauss_BLtoxy(BLHCoord{B, L, H});
    x = r.x;
    y = r.y;
    // The Gauss branch returns at once, without the finite check applied to the other types.
    return true;
  }
  switch (type) {
    case ProjectType_ObliqueStereographic:
    case ProjectType_DoubleStereographic:
      ok = Stereographic_Forward(type, B, L, x, y);
      break;
    case ProjectType_Mercator:
      ok = Mercator_Forward(B, L, x, y);
      break;
    case ProjectType_Lambert1:
    case ProjectType_Lambert2:
      ok = Lambert_Forward(type, B, L, x, y);
      break;
    case ProjectType_Stereo30:
    case ProjectType_Stereo70:
      ok = GridZone_Forward(type, B, L, H, x, y, h);
      break;
    default:  // 10, 11
      ok = ObliqueMercator_Forward(B, L, x, y);
      break;
  }
  // A failure or non-finite output zeroes x and y; h is zeroed only for the two grid zone types,
  // and the others keep H.
  if (!ok || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(h)) {
    x = y = 0.0;
    if (type == ProjectType_Stereo30 || type == ProjectType_Stereo70) h = 0.0;
    return false;
  }
  return true;
}

bool CCoordinateProject::Proj_BLHtoxyh(BLHCoord blh, xyhCoord& xyh) {
  return Proj_BLHtoxyh(blh.B, blh.L, blh.H, xyh.x, xyh.y, xyh.h);
}

bool CCoordinateProject::Proj_xyhtoBLH(double x, double y, double h, double& B, double& L,
                                       double& H) {
  const CoordinateSystem_ProjectType type = m_ProjectPar.Type;
  bool ok = true;
  H = h;
  if (IsGaussType(type)) {
    // The Gauss inverse divides by TK, so a zero or non-finite TK fails before the series runs.
    if (m_ProjectPar.TK == 0.0 || !std::isfinite(m_ProjectPar.TK)) {
      // A reset engine has no scale: there is no meaningful position.
      B = L = H = 0.0;
      return false;
    }
    const BLHCoord r = Proj_Gauss_xytoBL(xyhCoord{x, y, h});
    B = r.B;
    L = r.L;
    ok = std::isfinite(B) && std::isfinite(L);
  } else {
    switch (type) {
      case ProjectType_ObliqueStereographic:
      case ProjectType_DoubleStereographic:
        ok = Stereographic_Inverse(type, x, y, B, L);
        break;
      case ProjectType_Mercator:
        ok = Mercator_Inverse(x, y, B, L);
        break;
      case ProjectType_Lambert1:
      case ProjectType_Lambert2:
        ok = Lambert_Inverse(type, x, y, B, L);
        break;
      case ProjectType_Stereo30:
      case ProjectType_Stereo70:
        ok = GridZone_Inverse(type, x, y, h, B, L, H);
        break;
      default:  // 10, 11
        ok = ObliqueMercator_Inverse(x, y, B, L);
        break;
    }
    ok = ok && std::isfinite(B) && std::isfinite(L) && std::isfinite(H);
  }
  if (!ok) {
    B = L = 0.0;
    if (type == ProjectType_Stereo30 || type == ProjectType_Stereo70) H = 0.0;
    return false;
  }
  return true;
}

bool CCoordinateProject::Proj_xyhtoBLH(xyhCoord xyh, BLHCoord& blh) {
  return Proj_xyhtoBLH(xyh.x, xyh.y, xyh.h, blh.B, blh.L, blh.H);
}

// Enlargement of the semi-major axis that puts the projection surface at
// ProjectionHeight above the ellipsoid, at latitude phi.
double CCoordinateProject::DeltaA(double phi) const {
  const double hp = m_ProjectPar.ProjectionHeight;
  // Written as !(hp > 1e-6), so heights at or below 1e-6, and NaN, add nothing. Example: hp = 100
  // at the equator on WGS84 gives 100 / sqrt(1 − 0.00669) ≈ 100.34.
  if (!(hp > 1e-6)) return 0.0;
  const double f = 1.0 / m_dRF;
  const double e2 = 2.0 * f - f * f;
  const double s = std::sin(phi);
  return hp * (1.0 - e2 * s * s) / std::sqrt(1.0 - e2);
}

double CCoordinateProject::dLatitudeF(double f, double S, double previousB) const {
  const double e2 = 2.0 * f - f * f;
  const double e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  const double A0 = 1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 +
                    11025.0 / 16384.0 * e8;
  // The enlargement is taken at previousB, the latitude from the previous pass of the inverse.
  const double dA = DeltaA(previousB);
  // beta is the arc S divided by the enlarged arc length per radian; the sin(2β) series then
  // corrects it to the footpoint latitude.
  const double beta = S / ((m_dA + dA) * (1.0 - e2) * A0);
  const double K0 = (3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 +
                     11025.0 / 16384.0 * e8) / 2.0;
  const double K2 = -(63.0 / 64.0 * e4 + 277.0 / 128.0 * e6 + 58239.0 / 16384.0 * e8) / 3.0;
  const double K4 = (151.0 / 128.0 * e6 + 17121.0 / 4096.0 * e8) / 3.0;
  const double K6 = -(3291.0 / 2048.0 * e8) / 3.0;
  const double sb = std::sin(beta);
  const double s2 = sb * sb;
  return beta + std::sin(2.0 * beta) * (K0 + s2 * (K2 + s2 * (K4 + K6 * s2)));
}

xyhCoord CCoordinateProject::Proj_Gauss_BLtoxy(BLHCoord blh) const {
  const double e2 = m_Gauss.e2;
  const double B = blh.B;
  const double L0 = m_ProjectPar.CentralMeridian;
  const double k = m_ProjectPar.TK;

  const double l = blh.L - L0;
  const double sB = std::sin(B), cB = std::cos(B);  // one sincos
  // m = l·cos B is the longitude offset scaled to the parallel; the series below is in powers of
  // m, t = tan B and psi = N/M.
  const double m = l * cB;
  const double t = sB / cB;
  const double W2 = 1.0 - e2 * sB * sB;
  const double dA = DeltaA(B);
  const double W = std::sqrt(W2);
  const double N = (m_dA + dA) / W;
  const double M = (m_dA + dA) * (1.0 - e2) / (W2 * W);
  const double psi = N / M;
  const double S = MeridianArc(B, sB, cB);
  const double S0 = m_Gauss.S0;

  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi2 * psi2;
  const double m2 = m * m, m3 = m2 * m, m5 = m3 * m2, m7 = m5 * m2;

  xyhCoord r;
  r.x = m_ProjectPar.Tx + k * (S - S0) +
        k * N * sB * l *
            (m / 2.0 + m3 / 24.0 * (4.0 * psi2 + psi - t2) +
             m5 / 720.0 *
                 (8.0 * psi4 * (11.0 - 24.0 * t2) - 28.0 * psi3 * (1.0 - 6.0 * t2) +
                  psi2 * (1.0 - 32.0 * t2) - 2.0 * psi * t2 + t4) +
             m7 / 40320.0 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6));
  r.y = m_ProjectPar.Ty +
        k * N *
            (m + m3 / 6.0 * (psi - t2) +
             m5 / 120.0 *
                 (4.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (1.0 + 8.0 * t2) - 2.0 * psi * t2 + t4) +
             m7 / 5040.0 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6));
  r.h = blh.H;
  return r;
}

BLHCoord CCoordinateProject::Proj_Gauss_xytoBL(xyhCoord xyh) const {
  const double f = 1.0 / m_dRF;
  const double e2 = 2.0 * f - f * f;
  const double L0 = m_ProjectPar.CentralMeridian;
  const double k = m_ProjectPar.TK;
  const double hp = m_ProjectPar.ProjectionHeight;
  // Scale and false offsets are removed first so the series works on true distances; X counts from
  // the reference parallel, so S0 is added back before the footpoint is found.
  const double X = (xyh.x - m_ProjectPar.Tx) / k;
  const double Y = (xyh.y - m_ProjectPar.Ty) / k;

  double dA = 0.0;
  double previousB = 20.0;  // radians; only feeds the projection-height rule
  BLHCoord r;
  r.H = xyh.h;
  const double S0 = m_Gauss.S0;
  for (int pass = 1;; ++pass) {
    const double Bf = dLatitudeF(f, X + S0, previousB);
    const double t = std::tan(Bf);
    const double sBf = std::sin(Bf);
    const double W2 = 1.0 - e2 * sBf * sBf;
    // Same enlargement as DeltaA, but taken at this pass's footpoint Bf.
    if (hp > 1e-6) dA = hp * W2 / std::sqrt(1.0 - e2);
    const double N = (m_dA + dA) / std::sqrt(W2);
    const double M = (m_dA + dA) * (1.0 - e2) / std::pow(W2, 1.5);
    const double psi = N / M;
    const double u = Y / N;

    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi2 * psi2;
    const double u2 = u * u, u3 = u2 * u, u5 = u3 * u2, u7 = u5 * u2;

    r.B = Bf + (t * Y / M) *
                   (-u / 2.0 + u3 / 24.0 * (-4.0 * psi2 + 9.0 * psi * (1.0 - t2) + 12.0 * t2) -
                    u5 / 720.0 *
                        (8.0 * psi4 * (11.0 - 24.0 * t2) - 12.0 * psi3 * (21.0 - 71.0 * t2) +
                         15.0 * psi2 * (15.0 - 98.0 * t2 + 15.0 * t4) +
                         180.0 * psi * (5.0 * t2 - 3.0 * t4) + 360.0 * t4) +
                    u7 / 40320.0 * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6));
    r.L = L0 + (1.0 / std::cos(Bf)) *
                   (u - u3 / 6.0 * (psi + 2.0 * t2) +
                    u5 / 120.0 *
                        (-4.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (9.0 - 68.0 * t2) +
                         72.0 * psi * t2 + 24.0 * t4) -
                    u7 / 5040.0 * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6));
    previousB = r.B;
    // With a projection height the enlargement depends on latitude, so up to five passes refine it
    // from the last result. Only an exact hp of 0 stops after one pass; a nonzero hp at or below
    // 1e-6 runs five identical passes.
    if (pass >= 5 || hp == 0.0) break;
  }
  return r;
}

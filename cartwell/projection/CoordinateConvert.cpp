/*
 * Converts coordinates between a source geodetic datum and a projected plane grid on a destination
 * datum. Conversions between geocentric XYZ and geodetic BLH run on either ellipsoid, and a
 * seven-parameter shift moves XYZ between the datums. A CCoordinateProject member projects BLH on
 * the destination ellipsoid, and a plane chain of four-parameter, correction, height-fitting and
 * vertical-balancing steps then adjusts the projected xyh. The forward chain runs datum shift,
 * projection, plane chain and an optional geoid height in that order, and the inverse chain undoes
 * them in reverse. Setters only store parameter blocks, except that the destination ellipsoid is
 * also pushed to the projector; the geoid grid is loaded on demand and cached across calls.
 */
#include "cartwell/CoordinateConvert.h"

#include <sys/stat.h>
#include <time.h>

#include <cmath>

#include "cartwell/CoordinateCalculate_SevenParameter.h"
#include "platform/DevicePath.h"

namespace {
constexpr double kPi = 3.141592653589793;
}  // namespace

CCoordinateConvert::CCoordinateConvert() { InitializeParameter(); }

CCoordinateConvert::~CCoordinateConvert() = default;

// Resets everything to defaults but keeps the seven-parameter Mode, which decides whether shifts
// go through CCoordinateCalculate_SevenParameter or the linear form.
void CCoordinateConvert::InitializeParameter() {
  m_SourceEllipsoid = CoordinateSystem_EllipsoidParameter{u"WGS84", 6378137.0, 298.257223563};
  m_DestEllipsoid = CoordinateSystem_EllipsoidParameter{u"Beijing54", 6378245.0, 298.3};
  m_ProjectPar = CoordinateSystem_ProjectParameter{};
  const int mode = m_SevenPar.Mode;
  m_SevenPar = CoordinateSystem_SevenParameter{};
  m_SevenPar.Mode = mode;
  m_FourPar = CoordinateSystem_FourParameter{};
  m_HeightFittingPar = CoordinateSystem_HeightFittingParameter{};
  m_CorrectPar = CoordinateSystem_CorrectParameter{};
  m_VerticalPar = CoordinateSystem_VerticalBalancingParameter{};
  m_GeoidPar = CoordinateSystem_GeoidPar{};
}

// Only the numbers change and the stored name is kept; the projector is not updated, since
// projections in this class run on the destination ellipsoid.
void CCoordinateConvert::SetSouceEllipsoid(double a, double rf) {
  m_SourceEllipsoid.Axis = a;
  m_SourceEllipsoid.ReciprocalofFlatRate = rf;
}

void CCoordinateConvert::SetSouceEllipsoid(CoordinateSystem_EllipsoidParameter par) {
  m_SourceEllipsoid = par;
}

void CCoordinateConvert::SetDestinationEllipsoid(double a, double rf) {
  SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter{CString(), a, rf});
}

// The projector gets the same ellipsoid at once, so BLH2xyh and xyh2BLH match it even when called
// directly.
void CCoordinateConvert::SetDestinationEllipsoid(CoordinateSystem_EllipsoidParameter par) {
  m_DestEllipsoid = par;
  m_Project.SetEllipsoidPar(par);
}

void CCoordinateConvert::SetProjection(int Type, double Tx, double Ty, double CentralMeridian,
                                       double TK, double Parallel1, double Parallel2,
                                       double ReferenceLatitude, double ProjectionHeight) {
  CoordinateSystem_ProjectParameter par = m_ProjectPar;  // keeps ReferenceLongitude
  par.Type = Type;
  par.Tx = Tx;
  par.Ty = Ty;
  par.CentralMeridian = CentralMeridian;
  par.TK = TK;
  par.Parallel1 = Parallel1;
  par.Parallel2 = Parallel2;
  par.ReferenceLatitude = ReferenceLatitude;
  par.ProjectionHeight = ProjectionHeight;
  SetProjection(par);
}

void CCoordinateConvert::SetProjection(CoordinateSystem_ProjectParameter par) {
  m_ProjectPar = par;
  m_Project.SetProjectPar(m_ProjectPar);
}

void CCoordinateConvert::SetSevenParameter(int Use, double DX, double DY, double DZ, double RX,
                                           double RY, double RZ, double K) {
  // Mode is carried over, so new values do not switch the shift method.
  const int mode = m_SevenPar.Mode;
  m_SevenPar = CoordinateSystem_SevenParameter{Use, mode, DX, DY, DZ, RX, RY, RZ, K};
}

void CCoordinateConvert::SetFourParameter(int Use, double Cx, double Cy, double Ca, double Ck,
                                          double Orgx, double Orgy) {
  m_FourPar = CoordinateSystem_FourParameter{Use, Cx, Cy, Ca, Ck, Orgx, Orgy};
}

void CCoordinateConvert::SetVerticalBalancingPar(int Use, int Mode, double Orgx, double Orgy,
                                                 double DH, double NorthSlope, double EastSlope) {
  m_VerticalPar =
      CoordinateSystem_VerticalBalancingParameter{Use, Mode, Orgx, Orgy, DH, NorthSlope, EastSlope};
}

void CCoordinateConvert::SetHeightFittingPar(int Use, double a0, double a1, double a2, double a3,
                                             double a4, double a5, double x0, double y0) {
  m_HeightFittingPar =
      CoordinateSystem_HeightFittingParameter{Use, a0, a1, a2, a3, a4, a5, x0, y0};
}

void CCoordinateConvert::SetCorrectPar(int Use, double Dx, double Dy, double Dh) {
  m_CorrectPar = CoordinateSystem_CorrectParameter{Use, Dx, Dy, Dh};
}

void CCoordinateConvert::SetGeoidPar(int Use, int Mode, CString GeoidFile) {
  m_GeoidPar = CoordinateSystem_GeoidPar{Use, Mode, GeoidFile};
}

// Checks a geoid file with a throwaway converter and returns its result; neither m_Geoid nor
// m_GeoidPar changes, so SetGeoidPar is still needed to use the file.
int CCoordinateConvert::SetGeoidFile(CString path) {
  CGeoidFileConvert probe;
  return probe.SetGeoidFile(path);
}

// ---- ellipsoid geometry ----

void CCoordinateConvert::BLH2XYZ(double B, double L, double H, double& X, double& Y, double& Z,
                                 double a, double rf) {
  const double f = 1.0 / rf;
  const double e2 = 2.0 * f - f * f;
  const double sB = std::sin(B);
  // N is the prime-vertical radius; B = L = H = 0 gives X = a and Y = Z = 0.
  const double N = a / std::sqrt(1.0 - e2 * sB * sB);
  X = (N + H) * std::cos(B) * std::cos(L);
  Y = (N + H) * std::cos(B) * std::sin(L);
  Z = (N * (1.0 - e2) + H) * sB;
}

void CCoordinateConvert::XYZ2BLH(double X, double Y, double Z, double& B, double& L, double& H,
                                 double a, double rf) {
  const double f = 1.0 / rf;
  const double e2 = 2.0 * f - f * f;
  L = std::atan2(Y, X);
  const double r = std::sqrt(X * X + Y * Y + Z * Z);
  // The starting height is the distance from the centre minus a, which is exact for a point on the
  // equator.
  double Hp = r - a;
  const double p = std::sqrt(X * X + Y * Y);
  if (p == 0.0 && Z == 0.0) {  // the centre of the ellipsoid has no direction
    B = 0.0;
    H = -a;
    return;
  }
  // Z / p is the tangent of the geocentric direction. With p = 0 and Z ≠ 0 it is infinite and
  // atan2 gives ±π/2, so the poles need no branch of their own.
  double Bc = std::atan2(Z / p, 1.0 - e2 * a / (a + Hp));
  // Near the equatorial plane Z / sin B is 0/0; p / cos B - N is exact there.
  auto height = [&](double b, double n) {
    const double sb = std::sin(b);
    if (Z == 0.0 || std::fabs(sb) < 1e-9) return p / std::cos(b) - n;
    return Z / sb - n * (1.0 - e2);
  };
  // Converging inputs need a handful of passes; the bound only stops
  // inputs that would otherwise never settle.
  for (int pass = 0; pass < 1000; ++pass) {
    const double sB = std::sin(Bc);
    const double N = a / std::sqrt(1.0 - e2 * sB * sB);
    const double Hc = height(Bc, N);
    const double Bn = std::atan2(Z / p, 1.0 - e2 * N / (N + Hc));
    // Both latitude and height must settle. Because the test is written with ! and >, a NaN
    // difference counts as settled, so a NaN input ends after one pass instead of 1000.
    const bool settled = !(std::fabs(Bc - Bn) > 1e-11) && !(std::fabs(Hp - Hc) > 1e-5);
    Bc = Bn;
    Hp = Hc;
    if (settled) break;
  }
  B = Bc;
  const double sB = std::sin(B);
  const double N = a / std::sqrt(1.0 - e2 * sB * sB);
  H = height(B, N);
}

// ---- seven-parameter shift ----

void CCoordinateConvert::XYZ2XYZ(double& X, double& Y, double& Z) const {
  const CoordinateSystem_SevenParameter& s = m_SevenPar;
  // Use 0 leaves the point unchanged; Mode 1 hands the whole shift to
  // CCoordinateCalculate_SevenParameter.
  if (s.Use == 0) return;
  if (s.Mode == 1) {
    CCoordinateCalculate_SevenParameter seven;
    seven.SetParameter(s);
    const XYZCoord r = seven.CalculateCoordinate(XYZCoord{X, Y, Z});
    X = r.X;
    Y = r.Y;
    Z = r.Z;
    return;
  }
  // Linear small-rotation form with scale 1 + K: K = 0 keeps the size, and K = 1e-6 enlarges by
  // one part per million.
  const double k = 1.0 + s.K;
  const double x = s.DX + k * X + s.RZ * Y - s.RY * Z;
  const double y = s.DY + k * Y - s.RZ * X + s.RX * Z;
  const double z = s.DZ + k * Z + s.RY * X - s.RX * Y;
  X = x;
  Y = y;
  Z = z;
}

void CCoordinateConvert::XYZ2XYZBack(double& X, double& Y, double& Z) const {
  const CoordinateSystem_SevenParameter& s = m_SevenPar;
  if (s.Use == 0) return;
  if (s.Mode == 1) {
    CCoordinateCalculate_SevenParameter seven;
    seven.SetParameter(s);
    const XYZCoord r = seven.CalculateCoordinate_Back(XYZCoord{X, Y, Z});
    X = r.X;
    Y = r.Y;
    Z = r.Z;
    return;
  }
  // Exact inverse of the linear forward form q = T + A p:
  // A = [[k, RZ, -RY], [-RZ, k, RX], [RY, -RX, k]], p = A^-1 (q - T).
  const double k = 1.0 + s.K;
  const double A[3][3] = {{k, s.RZ, -s.RY}, {-s.RZ, k, s.RX}, {s.RY, -s.RX, k}};
  const double b[3] = {X - s.DX, Y - s.DY, Z - s.DZ};
  const double c00 = A[1][1] * A[2][2] - A[1][2] * A[2][1];
  const double c01 = A[1][2] * A[2][0] - A[1][0] * A[2][2];
  const double c02 = A[1][0] * A[2][1] - A[1][1] * A[2][0];
  const double det = A[0][0] * c00 + A[0][1] * c01 + A[0][2] * c02;
  // A singular or non-finite matrix has no inverse, so the point is set to the XYZ origin rather
  // than left half-transformed.
  if (det == 0.0 || !std::isfinite(det)) {
    X = Y = Z = 0.0;
    return;
  }
  const double inv[3][3] = {
      {c00, A[0][2] * A[2][1] - A[0][1] * A[2][2], A[0][1] * A[1][2] - A[0][2] * A[1][1]},
      {c01, A[0][0] * A[2][2] - A[0][2] * A[2][0], A[0][2] * A[1][0] - A[0][0] * A[1][2]},
      {c02, A[0][1] * A[2][0] - A[0][0] * A[2][1], A[0][0] * A[1][1] - A[0][1] * A[1][0]}};
  // Adjugate over determinant. With zero rotations det = k³, and this reduces to X = (X − DX)/k.
  X = (inv[0][0] * b[0] + inv[0][1] * b[1] + inv[0][2] * b[2]) / det;
  Y = (inv[1][0] * b[0] + inv[1][1] * b[1] + inv[1][2] * b[2]) / det;
  Z = (inv[2][0] * b[0] + inv[2][1] * b[1] + inv[2][2] * b[2]) / det;
}

// ---- plane chain ----

void CCoordinateConvert::xyh2xyh_ByFourPar(double& x, double& y, double&) const {
  const CoordinateSystem_FourParameter& f = m_FourPar;
  if (f.Use == 0) return;
  // Rotates by Ca about (Orgx, Orgy), scales by Ck, then shifts by (Cx, Cy); h is not touched.
  const double dx = x - f.Orgx, dy = y - f.Orgy;
  const double c = std::cos(f.Ca), s = std::sin(f.Ca);
  x = f.Orgx + f.Cx + f.Ck * (dx * c - dy * s);
  y = f.Orgy + f.Cy + f.Ck * (dx * s + dy * c);
}

void CCoordinateConvert::xyh2xyh_ByFourParBack(double& x, double& y, double&) const {
  const CoordinateSystem_FourParameter& f = m_FourPar;
  // A scale of 0 collapses the plane to one point: there is nothing to undo.
  if (f.Use == 0 || f.Ck == 0.0) return;
  const double u = x - f.Orgx - f.Cx, v = y - f.Orgy - f.Cy;
  const double c = std::cos(f.Ca), s = std::sin(f.Ca);
  // Removes the shift, rotates by −Ca and divides by Ck, so forward then back returns the starting
  // x and y up to rounding.
  x = f.Orgx + (u * c + v * s) / f.Ck;
  y = f.Orgy + (-u * s + v * c) / f.Ck;
}

void CCoordinateConvert::xyh2xyh_ByCorrectPar(double& x, double& y, double& h) const {
  if (m_CorrectPar.Use == 0) return;
  x += m_CorrectPar.Dx;
  y += m_CorrectPar.Dy;
  h += m_CorrectPar.Dh;
}

void CCoordinateConvert::xyh2xyh_ByCorrectParBack(double& x, double& y, double& h) const {
  if (m_CorrectPar.Use == 0) return;
  x -= m_CorrectPar.Dx;
  y -= m_CorrectPar.Dy;
  h -= m_CorrectPar.Dh;
}

double CCoordinateConvert::xyh2xyh_ByHeightFittingPar_XYtoE(double x, double y) const {
  const CoordinateSystem_HeightFittingParameter& p = m_HeightFittingPar;
  if (p.Use == 0) return 0.0;
  const double dx = x - p.x0, dy = y - p.y0;
  // A quadratic surface in the offset from (x0, y0). Use 0 gives 0, so both callers then leave h
  // unchanged.
  return p.a0 + p.a1 * dx + p.a2 * dy + p.a3 * dx * dx + p.a4 * dy * dy + p.a5 * dx * dy;
}

void CCoordinateConvert::xyh2xyh_ByHeightFittingPar(double x, double y, double& h) const {
  h -= xyh2xyh_ByHeightFittingPar_XYtoE(x, y);
}

void CCoordinateConvert::xyh2xyh_ByHeightFittingParBack(double x, double y, double& h) const {
  h += xyh2xyh_ByHeightFittingPar_XYtoE(x, y);
}

void CCoordinateConvert::xyh2xyh_ByVerticalBalancingPar(double x, double y, double& h) const {
  const CoordinateSystem_VerticalBalancingParameter& v = m_VerticalPar;
  if (v.Use == 0) return;
  // Slopes are per million: 1000 m from Orgx with NorthSlope 2 adds 0.002 m. The x offset pairs
  // with NorthSlope and the y offset with EastSlope.
  h += v.DH + (x - v.Orgx) * v.NorthSlope * 1e-6 + (y - v.Orgy) * v.EastSlope * 1e-6;
}

void CCoordinateConvert::xyh2xyh_ByVerticalBalancingParBack(double x, double y, double& h) const {
  const CoordinateSystem_VerticalBalancingParameter& v = m_VerticalPar;
  if (v.Use == 0) return;
  h -= v.DH + (x - v.Orgx) * v.NorthSlope * 1e-6 + (y - v.Orgy) * v.EastSlope * 1e-6;
}

void CCoordinateConvert::xyh2xyh(double& x, double& y, double& h) const {
  xyh2xyh_ByFourPar(x, y, h);
  xyh2xyh_ByCorrectPar(x, y, h);
  // The height steps run after the plane steps, so they see the adjusted x and y.
  xyh2xyh_ByHeightFittingPar(x, y, h);
  xyh2xyh_ByVerticalBalancingPar(x, y, h);
}

void CCoordinateConvert::xyh2xyhBack(double& x, double& y, double& h) const {
  // The reverse order removes each height step at the same x and y it was added at, before the
  // plane steps move them back.
  xyh2xyh_ByVerticalBalancingParBack(x, y, h);
  xyh2xyh_ByHeightFittingParBack(x, y, h);
  xyh2xyh_ByCorrectParBack(x, y, h);
  xyh2xyh_ByFourParBack(x, y, h);
}

namespace {
long long MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  // Coarse monotonic time in nanoseconds, used only to space out file checks; changes to the wall
  // clock cannot shift it.
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Size and modification time of a geoid file; false when it is not there.
bool GeoidFileStamp(const CString& path, long long& size, long long& modified) {
  struct stat st;
  if (stat(platform::MapDevicePath(path.str()).c_str(), &st) != 0) return false;
  size = static_cast<long long>(st.st_size);
  modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}
}  // namespace

bool CCoordinateConvert::GeoidUndulation(double B, double L, double& N) {
  if (m_GeoidPar.Use == 0) return false;
  // The grid stays loaded while the file is the same one: same path, size
  // and modification time. A changed file is loaded again, a vanished one
  // gives no undulation, as reading it on every query would.
  const long long now = MonotonicNs();
  const bool samePath = m_GeoidLoaded && m_GeoidLoadedPath == m_GeoidPar.GeoidFile;
  // While no grid is loaded, samePath is false, so every call stats the file. A loaded grid on the
  // same path is checked again only after kGeoidRecheckNs, so a replaced file is served from the
  // old grid until that interval passes.
  if (!samePath || now - m_GeoidCheckedAt >= kGeoidRecheckNs) {
    long long size = -1, modified = 0;
    const bool exists = GeoidFileStamp(m_GeoidPar.GeoidFile, size, modified);
    // Any mismatch in path, size or time reloads the grid. A missing file sets m_GeoidLoaded false
    // and records size -1, so a file that reappears is noticed at the next check.
    if (!samePath || !exists || size != m_GeoidSize || modified != m_GeoidModified) {
      m_GeoidLoaded = exists && m_Geoid.SetGeoidFile(m_GeoidPar.GeoidFile);
      m_GeoidLoadedPath = m_GeoidPar.GeoidFile;
      m_GeoidSize = size;
      m_GeoidModified = modified;
    }
    m_GeoidCheckedAt = now;
  }
  if (!m_GeoidLoaded) return false;
  double value = 0.0;
  // Mode picks the lookup variant in ResolveNewH; Resolve_Outside still delivers a value and is
  // accepted like Resolve_OK.
  const int rc = m_Geoid.ResolveNewH(B, L, &value, m_GeoidPar.Mode);
  // A lookup that delivered no value leaves the other height steps standing.
  if (rc != CGeoidFileConvert::Resolve_OK && rc != CGeoidFileConvert::Resolve_Outside) return false;
  N = value;
  return true;
}

// ---- chains ----

void CCoordinateConvert::BLHToxyh(double B, double L, double H, double& x, double& y, double& h) {
  double B1 = B, L1 = L, H1 = H;
  // With no shift in use, B1, L1 and H1 stay the input values, so the projection reads the source
  // coordinates directly.
  if (m_SevenPar.Use != 0) BLHToBLH(B, L, H, B1, L1, H1);
  // Set again on every call so the projector uses the destination ellipsoid whatever was set on it
  // before.
  m_Project.SetEllipsoidPar(m_DestEllipsoid);
  BLH2xyh(B1, L1, H1, x, y, h);
  xyh2xyh(x, y, h);
  double N = 0.0;
  // A geoid value replaces the plane chain's height with H − N, looked up at the source B and L;
  // without one, h keeps the projected and adjusted height.
  if (GeoidUndulation(B, L, N)) h = H - N;
}

void CCoordinateConvert::BLHToxyh(BLHCoord blh, xyhCoord& xyh) {
  // B and L arrive in degrees and are turned to radians; H passes through.
  BLHToxyh(blh.B * kPi / 180.0, blh.L * kPi / 180.0, blh.H, xyh.x, xyh.y, xyh.h);
}

void CCoordinateConvert::xyhToBLH(double x, double y, double h, double& B, double& L, double& H) {
  const double h0 = h;
  xyh2xyhBack(x, y, h);
  m_Project.SetEllipsoidPar(m_DestEllipsoid);
  xyh2BLH(x, y, h, B, L, H);
  // The grid point's local position is kept so datumBack can be rerun with another height from the
  // same starting point.
  const double Bl = B, Ll = L;  // local geodetic position of the grid point
  auto datumBack = [&](double Hl) {
    double X, Y, Z;
    BLH2XYZ(Bl, Ll, Hl, X, Y, Z, m_DestEllipsoid.Axis, m_DestEllipsoid.ReciprocalofFlatRate);
    XYZ2XYZBack(X, Y, Z);
    XYZ2BLH(X, Y, Z, B, L, H, m_SourceEllipsoid.Axis, m_SourceEllipsoid.ReciprocalofFlatRate);
  };
  // The first shift back uses the ellipsoidal height that the inverse projection returned.
  if (m_SevenPar.Use != 0) datumBack(H);
  double N = 0.0;
  // The lookup uses the source B and L, as the forward chain did.
  if (GeoidUndulation(B, L, N)) {
    if (m_SevenPar.Use != 0) {
      // The forward chain shifted the datum at the ellipsoidal height h0 + N,
      // not at the grid height: shift back at the local height that height
      // had, so the horizontal position inverts exactly (converges in two
      // or three passes: the height moves the position by micrometres).
      for (int pass = 0; pass < 3; ++pass) {
        double Bt, Lt, Hl;
        BLHToBLH(B, L, h0 + N, Bt, Lt, Hl);
        datumBack(Hl);
        if (!GeoidUndulation(B, L, N)) break;
      }
    }
    // The output height is based on the geoid, h0 + N, mirroring h = H − N in BLHToxyh; the
    // heights from the plane chain are dropped.
    H = h0 + N;
  }
}

void CCoordinateConvert::xyhToBLH(xyhCoord xyh, BLHCoord& blh) {
  xyhToBLH(xyh.x, xyh.y, xyh.h, blh.B, blh.L, blh.H);
  // Output is in degrees, the same units the BLHCoord form of BLHToxyh takes.
  blh.B = blh.B * 180.0 / kPi;
  blh.L = blh.L * 180.0 / kPi;
}

void CCoordinateConvert::XYZToxyh(double X, double Y, double Z, double& x, double& y, double& h) {
  double B, L, H;
  // XYZ is read on the source ellipsoid, then the full BLHToxyh chain runs, geoid step included.
  XYZ2BLH(X, Y, Z, B, L, H, m_SourceEllipsoid.Axis, m_SourceEllipsoid.ReciprocalofFlatRate);
  BLHToxyh(B, L, H, x, y, h);
}

void CCoordinateConvert::XYZToxyh(XYZCoord xyz, xyhCoord& xyh) {
  XYZToxyh(xyz.X, xyz.Y, xyz.Z, xyh.x, xyh.y, xyh.h);
}

void CCoordinateConvert::xyhToXYZ(double x, double y, double h, double& X, double& Y, double& Z) {
  double B, L, H;
  xyhToBLH(x, y, h, B, L, H);
  // The geodetic result is on the source datum, so XYZ is built on the source ellipsoid.
  BLH2XYZ(B, L, H, X, Y, Z, m_SourceEllipsoid.Axis, m_SourceEllipsoid.ReciprocalofFlatRate);
}

void CCoordinateConvert::xyhToXYZ(xyhCoord xyh, XYZCoord& xyz) {
  xyhToXYZ(xyh.x, xyh.y, xyh.h, xyz.X, xyz.Y, xyz.Z);
}

void CCoordinateConvert::XYZToBLH(double X, double Y, double Z, double& B, double& L, double& H) {
  double B0, L0, H0;
  XYZ2BLH(X, Y, Z, B0, L0, H0, m_SourceEllipsoid.Axis, m_SourceEllipsoid.ReciprocalofFlatRate);
  // The result is geodetic on the destination ellipsoid, after the seven-parameter shift.
  BLHToBLH(B0, L0, H0, B, L, H);
}

void CCoordinateConvert::XYZToBLH(XYZCoord xyz, BLHCoord& blh) {
  XYZToBLH(xyz.X, xyz.Y, xyz.Z, blh.B, blh.L, blh.H);
}

void CCoordinateConvert::BLHToXYZ(double B, double L, double H, double& X, double& Y, double& Z) {
  double B1, L1, H1;
  BLHToBLH(B, L, H, B1, L1, H1);
  // Shifts first, then builds XYZ on the destination ellipsoid.
  BLH2XYZ(B1, L1, H1, X, Y, Z, m_DestEllipsoid.Axis, m_DestEllipsoid.ReciprocalofFlatRate);
}

void CCoordinateConvert::BLHToXYZ(BLHCoord blh, XYZCoord& xyz) {
  BLHToXYZ(blh.B, blh.L, blh.H, xyz.X, xyz.Y, xyz.Z);
}

void CCoordinateConvert::BLHToBLH(double B, double L, double H, double& B2, double& L2,
                                  double& H2) {
  double X, Y, Z;
  BLH2XYZ(B, L, H, X, Y, Z, m_SourceEllipsoid.Axis, m_SourceEllipsoid.ReciprocalofFlatRate);
  XYZ2XYZ(X, Y, Z);
  XYZ2BLH(X, Y, Z, B2, L2, H2, m_DestEllipsoid.Axis, m_DestEllipsoid.ReciprocalofFlatRate);
}

void CCoordinateConvert::BLHToBLH(BLHCoord blh, BLHCoord& blh2) {
  BLHToBLH(blh.B, blh.L, blh.H, blh2.B, blh2.L, blh2.H);
}

void CCoordinateConvert::XYZToXYZ(double& X, double& Y, double& Z) { XYZ2XYZ(X, Y, Z); }

void CCoordinateConvert::XYZToXYZ(XYZCoord& xyz) { XYZ2XYZ(xyz.X, xyz.Y, xyz.Z); }

void CCoordinateConvert::xyhToxyh(double x, double y, double h, double& x2, double& y2,
                                  double& h2) {
  x2 = x;
  y2 = y;
  h2 = h;
  // Only the plane chain runs: no projection and no datum shift.
  xyh2xyh(x2, y2, h2);
}

void CCoordinateConvert::xyhToxyh(xyhCoord xyh, xyhCoord& xyh2) {
  xyhToxyh(xyh.x, xyh.y, xyh.h, xyh2.x, xyh2.y, xyh2.h);
}

bool CCoordinateConvert::BLH2xyh(double B, double L, double H, double& x, double& y, double& h) {
  return m_Project.Proj_BLHtoxyh(B, L, H, x, y, h);
}

void CCoordinateConvert::xyh2BLH(double x, double y, double h, double& B, double& L, double& H) {
  m_Project.Proj_xyhtoBLH(x, y, h, B, L, H);
}

void CCoordinateConvert::XYZToxyh_2(double X, double Y, double Z, double& x, double& y,
                                    double& h) {
  // The shift runs on the raw XYZ before BLH is formed; that BLH is read on the source ellipsoid
  // and projected on the destination one.
  XYZ2XYZ(X, Y, Z);
  double B, L, H;
  XYZ2BLH(X, Y, Z, B, L, H, m_SourceEllipsoid.Axis, m_SourceEllipsoid.ReciprocalofFlatRate);
  m_Project.SetEllipsoidPar(m_DestEllipsoid);
  m_Project.Proj_BLHtoxyh(B, L, H, x, y, h);
  xyh2xyh(x, y, h);
}

void CCoordinateConvert::XYZToxyh_2(XYZCoord xyz, xyhCoord& xyh) {
  XYZToxyh_2(xyz.X, xyz.Y, xyz.Z, xyh.x, xyh.y, xyh.h);
}

void CCoordinateConvert::xyhToXYZ_2(double x, double y, double h, double& X, double& Y,
                                    double& Z) {
  // Runs the forward plane chain and the forward seven-parameter shift on either side of an
  // inverse projection on the destination ellipsoid.
  xyh2xyh(x, y, h);
  double B, L, H;
  m_Project.SetEllipsoidPar(m_DestEllipsoid);
  m_Project.Proj_xyhtoBLH(x, y, h, B, L, H);
  BLH2XYZ(B, L, H, X, Y, Z, m_DestEllipsoid.Axis, m_DestEllipsoid.ReciprocalofFlatRate);
  XYZ2XYZ(X, Y, Z);
}

void CCoordinateConvert::xyhToXYZ_2(xyhCoord xyh, XYZCoord& xyz) {
  xyhToXYZ_2(xyh.x, xyh.y, xyh.h, xyz.X, xyz.Y, xyz.Z);
}

void CCoordinateConvert::xyhToBLH_2(double x, double y, double h, double& B, double& L,
                                    double& H) {
  double X, Y, Z;
  xyhToXYZ_2(x, y, h, X, Y, Z);
  // The resulting XYZ is read as BLH on the source ellipsoid.
  XYZ2BLH(X, Y, Z, B, L, H, m_SourceEllipsoid.Axis, m_SourceEllipsoid.ReciprocalofFlatRate);
}

void CCoordinateConvert::xyhToBLH_2(xyhCoord xyh, BLHCoord& blh) {
  xyhToBLH_2(xyh.x, xyh.y, xyh.h, blh.B, blh.L, blh.H);
}

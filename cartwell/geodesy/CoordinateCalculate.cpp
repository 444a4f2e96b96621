/*
 * Derives coordinate-system parameters from a library of control points that pair latitude,
 * longitude and altitude text with known north, east and height. Each Calculate_* entry point
 * rebuilds m_CalculateCoordinateSystem from m_CoordinateSystem and loads the shared converter
 * m_Convert for it. It then turns the points into pairs (earth-centred for seven parameters, plane
 * for four, height differences for fitting) and solves into m_SevenResult, m_PlaneResult or
 * m_HeightResult. The results are copied into the working system. On success, except in
 * Calculate_AnotherCorrectPar, Calculate_Precision converts every point again with that system and
 * stores its residuals back in m_Library.
 */
#include "cartwell/CoordinateCalculate.h"

#include <cmath>
#include <vector>

#include "cartwell/ConvertDMSAngle.h"
#include "cartwell/CoordinateMatrix.h"
#include "platform/Numbers.h"

namespace {
constexpr double kPi = 3.141592653589793;

// Least squares through the normal equations, X = -((B^T B)^-1 B^T) L.
// The normal matrix is scaled to a unit diagonal first (the same solution,
// but metres and earth-centred coordinates no longer swamp each other), and
// a system whose points do not determine every unknown (one place, one
// line) is refused: scaled, its Cholesky pivots fall to rounding level.
bool SolveLeastSquares(const CCoordinateMatrix& B, const CCoordinateMatrix& L, CCoordinateMatrix& X) {
  const CCoordinateMatrix BT = B.T();
  const CCoordinateMatrix N = BT * B;
  if (N.IsEmpty()) return false;
  const unsigned n = N.GetRow();
  // D holds 1/sqrt of each diagonal entry of N (a diagonal of 4 gives 0.5), so Ns = D N D has ones
  // on its diagonal.
  CCoordinateMatrix D(n, n);
  D = 0.0;
  for (unsigned i = 0; i < n; ++i) {
    const double v = N.GetData(i, i);
    // A zero, negative or non-finite diagonal means a column of B carries no usable weight. Such a
    // system is refused before the square root and division.
    if (!(v > 0.0) || !std::isfinite(v)) return false;
    D.SetData(i, i, 1.0 / std::sqrt(v));
  }
  const CCoordinateMatrix Ns = D * N * D;
  int flag = 0;
  const CCoordinateMatrix chol = Ns.matChole(&flag);
  if (!flag) return false;
  for (unsigned i = 0; i < n; ++i)
    if (!(chol.GetData(i, i) * chol.GetData(i, i) > 1e-12)) return false;
  const CCoordinateMatrix Nsi = ~Ns;
  if (Nsi.IsEmpty()) return false;
  // Undoes the scaling: since Ns = D N D, the inverse of N is D Ns^-1 D.
  const CCoordinateMatrix Ni = D * Nsi * D;
  // L holds source minus target, so the minus sign makes X the least-squares solution of B X ≈
  // target - source.
  X = ((Ni * BT) * L) * -1.0;
  if (X.IsEmpty() || X.GetRow() != n) return false;
  for (unsigned i = 0; i < n; ++i)
    if (!std::isfinite(X.GetData(i))) return false;
  return true;
}
}  // namespace

CCoordinateCalculate::CCoordinateCalculate() {
  InitializeCoordinateSystem(m_CoordinateSystem);
  InitializeCoordinateSystem(m_CalculateCoordinateSystem);
}

CCoordinateCalculate::~CCoordinateCalculate() = default;

void CCoordinateCalculate::InitializeCoordinateSystem(CoordinateSystem_Parameter& par) {
  par.Name = u"Beijing54";
  par.EllipsoidPar = CoordinateSystem_EllipsoidParameter{u"Beijing54", 6378245.0, 298.3};
  par.ProjectPar = CoordinateSystem_ProjectParameter{};
  const int mode = par.SevenPar.Mode;  // not written here
  // Resetting the whole struct would also reset Mode, so it is saved before and written back
  // after.
  par.SevenPar = CoordinateSystem_SevenParameter{};
  par.SevenPar.Mode = mode;
  par.FourPar = CoordinateSystem_FourParameter{};
  par.HeightFittingPar = CoordinateSystem_HeightFittingParameter{};
  par.GeoidPar = CoordinateSystem_GeoidPar{};
  par.CorrectPar = CoordinateSystem_CorrectParameter{};
  par.VerticalPar = CoordinateSystem_VerticalBalancingParameter{};
}

// The input system and the working copy start out equal.
void CCoordinateCalculate::SetCoordinateSystem(CoordinateSystem_Parameter par) {
  m_CoordinateSystem = par;
  m_CalculateCoordinateSystem = par;
}

// InitializeParameter is called first so each call starts from the converter's initial state. flag
// 0 loads only the ellipsoid and projection, giving a bare projection. Any other flag also loads
// the four-parameter, seven-parameter, height-fitting, vertical and correction parameters.
void CCoordinateCalculate::SetConvertParameter(CoordinateSystem_Parameter par, int flag) {
  m_Convert.InitializeParameter();
  m_Convert.SetDestinationEllipsoid(par.EllipsoidPar);
  m_Convert.SetProjection(par.ProjectPar);
  if (flag) {
    m_Convert.SetFourParameter(par.FourPar);
    m_Convert.SetSevenParameter(par.SevenPar);
    m_Convert.SetHeightFittingPar(par.HeightFittingPar);
    m_Convert.SetVerticalBalancingPar(par.VerticalPar);
    m_Convert.SetCorrectPar(par.CorrectPar);
  }
}

// An out-of-range index returns 0 and leaves out as it was.
int CCoordinateCalculate::ControlCoordinateLibrary_GetAt(int index,
                                                         ControlCoordinateLibraryData& out) const {
  if (index < 0 || index >= ControlCoordinateLibrary_GetSize()) return 0;
  out = m_Library.GetAt(index);
  return 1;
}

int CCoordinateCalculate::ControlCoordinateLibrary_SetAt(int index, ControlCoordinateLibraryData data) {
  if (index < 0 || index >= ControlCoordinateLibrary_GetSize()) return 0;
  m_Library.SetAt(index, data);
  return 1;
}

int CCoordinateCalculate::ControlCoordinateLibrary_Add(ControlCoordinateLibraryData data) {
  m_Library.Add(data);
  return 1;
}

// Latitude and longitude text is packed degrees.minutesseconds and is converted to radians. For
// example, "30.3" becomes 30°30', which is 0.5323 rad. The altitude is parsed as is.
void CCoordinateCalculate::ControlBLH(const ControlCoordinateLibraryData& d, double& B, double& L,
                                      double& H) {
  B = ConvertDMSAngle(_tstof(d.Latitude), 1);
  L = ConvertDMSAngle(_tstof(d.Longitude), 1);
  H = _tstof(d.Altitude);
}

// ---- seven parameters ----

int CCoordinateCalculate::Calculate_SevernPar() {
  // Only the projection is loaded, so a grid position inverts to latitude and longitude with no
  // earlier transformation applied.
  SetConvertParameter(m_CoordinateSystem, 0);
  InitializeCoordinateSystem(m_CalculateCoordinateSystem);
  m_CalculateCoordinateSystem.EllipsoidPar = m_CoordinateSystem.EllipsoidPar;
  m_CalculateCoordinateSystem.ProjectPar = m_CoordinateSystem.ProjectPar;
  m_PlaneResult.Use = 0;
  m_SevenResult.Use = 0;
  m_HeightResult.Use = 0;
  m_SevenPairs.RemoveAll();
  CCoordinateCalculate_SevenParameter seven;
  seven.Clear();

  const CoordinateSystem_EllipsoidParameter& local = m_CoordinateSystem.EllipsoidPar;
  for (int i = 0; i < ControlCoordinateLibrary_GetSize(); ++i) {
    const ControlCoordinateLibraryData& d = m_Library.GetAt(i);
    // Only points used both horizontally and vertically give a pair.
    if (!d.UseV || !d.UseH) continue;
    Calculate_SevenParameter pair;
    double B, L, H;
    ControlBLH(d, B, L, H);
    // The source is the point's WGS84 position in earth-centred coordinates. The target inverts
    // the known north and east on the local ellipsoid, then uses the known height rather than the
    // returned Hl.
    CCoordinateConvert::BLH2XYZ(B, L, H, pair.Source.X, pair.Source.Y, pair.Source.Z,
                                m_WGS84.Axis, m_WGS84.ReciprocalofFlatRate);
    m_Convert.SetDestinationEllipsoid(local);
    double Bl, Ll, Hl;
    const double height = _tstof(d.Height);
    m_Convert.xyh2BLH(_tstof(d.North), _tstof(d.East), height, Bl, Ll, Hl);
    CCoordinateConvert::BLH2XYZ(Bl, Ll, height, pair.Target.X, pair.Target.Y, pair.Target.Z,
                                local.Axis, local.ReciprocalofFlatRate);
    m_SevenPairs.Add(pair);
    seven.Add(pair);
  }

  bool solved = false;
  // Mode_SevenPar 1 uses the helper solver. Any other mode uses SevenParameter_Calculate, which
  // needs at least one pair.
  if (m_Option.Mode_SevenPar == 1) {
    if (seven.Calculate()) {
      m_CalculateCoordinateSystem.SevenPar = seven.GetParameter();
      solved = true;
    }
  } else if (m_SevenPairs.GetSize() > 0) {
    m_CalculateCoordinateSystem.SevenPar.Mode = 0;
    if (SevenParameter_Calculate()) {
      CoordinateSystem_SevenParameter& s = m_CalculateCoordinateSystem.SevenPar;
      s.Use = 1;
      s.DX = m_SevenResult.DX;
      s.DY = m_SevenResult.DY;
      s.DZ = m_SevenResult.DZ;
      s.RX = m_SevenResult.RX;
      s.RY = m_SevenResult.RY;
      s.RZ = m_SevenResult.RZ;
      s.K = m_SevenResult.K;
      solved = true;
    }
  }
  // On failure no residuals are computed, so m_Library keeps those from an earlier run.
  if (!solved) return 0;
  Calculate_Precision();
  return 1;
}

int CCoordinateCalculate::SevenParameter_Calculate() {
  const int n = static_cast<int>(m_SevenPairs.GetSize());
  if (n == 0) return 0;
  CoordinateSystem_SevenParameter& r = m_SevenResult;
  // One or two pairs cannot fix rotation and scale, so only the mean shift is kept. For example, X
  // differences of 10 and 12 give DX 11.
  if (n <= 2) {
    double dx = 0, dy = 0, dz = 0;
    for (int i = 0; i < n; ++i) {
      const Calculate_SevenParameter& p = m_SevenPairs.GetAt(i);
      dx += p.Target.X - p.Source.X;
      dy += p.Target.Y - p.Source.Y;
      dz += p.Target.Z - p.Source.Z;
    }
    r.DX = dx / n;
    r.DY = dy / n;
    r.DZ = dz / n;
    r.RX = r.RY = r.RZ = r.K = 0.0;
    return 1;
  }
  CCoordinateMatrix B, L;
  if (!B.Alloc(3u * n, 7) || !L.Alloc(3u * n, 1)) return 0;
  B = 0.0;
  for (int i = 0; i < n; ++i) {
    const Calculate_SevenParameter& p = m_SevenPairs.GetAt(i);
    const double X = p.Source.X, Y = p.Source.Y, Z = p.Source.Z;
    const unsigned r0 = 3u * i;
    // Each pair contributes three rows of the small-angle model, with columns DX, DY, DZ, K, RX,
    // RY, RZ. This is the order P is read back in below. Three pairs give a 9 x 7 system.
    const double rows[3][7] = {{1, 0, 0, X, 0, -Z, Y}, {0, 1, 0, Y, Z, 0, -X}, {0, 0, 1, Z, -Y, X, 0}};
    for (unsigned k = 0; k < 3; ++k)
      for (unsigned c = 0; c < 7; ++c) B.SetData(r0 + k, c, rows[k][c]);
    L.SetData(r0, 0, X - p.Target.X);
    L.SetData(r0 + 1, 0, Y - p.Target.Y);
    L.SetData(r0 + 2, 0, Z - p.Target.Z);
  }
  CCoordinateMatrix P;
  if (!SolveLeastSquares(B, L, P)) return 0;
  r.DX = P.GetData(0);
  r.DY = P.GetData(1);
  r.DZ = P.GetData(2);
  r.K = P.GetData(3);
  r.RX = P.GetData(4);
  r.RY = P.GetData(5);
  r.RZ = P.GetData(6);
  return 1;
}

// ---- shift corrections and residuals ----

int CCoordinateCalculate::Calculate_CorrectPar() {
  SetConvertParameter(m_CoordinateSystem, 0);
  InitializeCoordinateSystem(m_CalculateCoordinateSystem);
  m_CalculateCoordinateSystem.EllipsoidPar = m_CoordinateSystem.EllipsoidPar;
  m_CalculateCoordinateSystem.ProjectPar = m_CoordinateSystem.ProjectPar;
  m_PlaneResult.Use = 0;
  m_SevenResult.Use = 0;
  m_HeightResult.Use = 0;
  double sx = 0, sy = 0, sh = 0;
  int nh = 0, nv = 0;
  for (int i = 0; i < ControlCoordinateLibrary_GetSize(); ++i) {
    const ControlCoordinateLibraryData& d = m_Library.GetAt(i);
    double B, L, H, x, y, h;
    ControlBLH(d, B, L, H);
    m_Convert.BLHToxyh(B, L, H, x, y, h);
    // The horizontal correction is the mean of known minus projected north and east over points
    // with UseH.
    if (d.UseH) {
      sx += _tstof(d.North) - x;
      sy += _tstof(d.East) - y;
      ++nh;
    }
    if (d.UseV) {
      // The vertical correction averages known height minus the WGS84 height H, not the converted
      // h.
      sh += _tstof(d.Height) - H;
      ++nv;
    }
  }
  CoordinateSystem_CorrectParameter& c = m_CalculateCoordinateSystem.CorrectPar;
  if (nh > 0) {
    c.Use = 1;
    c.Dx = sx / nh;
    c.Dy = sy / nh;
  }
  if (nv > 0) {
    c.Use = 1;
    c.Dh = sh / nv;
  }
  // When no point is used in either direction, nothing is solved and 0 is returned.
  if (nh == 0 && nv == 0) return 0;
  Calculate_Precision();
  return 1;
}

int CCoordinateCalculate::Calculate_AnotherCorrectPar(ControlCoordinateLibraryData data) {
  // Only the correction is cleared before the full system is loaded (flag 1). The single point's
  // offsets are therefore measured against every other parameter of the current system.
  m_CoordinateSystem.CorrectPar = CoordinateSystem_CorrectParameter{};
  SetConvertParameter(m_CoordinateSystem, 1);
  m_CalculateCoordinateSystem = m_CoordinateSystem;
  double B, L, H, x, y, h;
  ControlBLH(data, B, L, H);
  m_Convert.BLHToxyh(B, L, H, x, y, h);
  CoordinateSystem_CorrectParameter& c = m_CalculateCoordinateSystem.CorrectPar;
  if (data.UseH) {
    c.Dx = _tstof(data.North) - x;
    c.Dy = _tstof(data.East) - y;
    c.Use = 1;
  }
  if (data.UseV) {
    c.Dh = _tstof(data.Height) - h;
    c.Use = 1;
  }
  // The result stays in m_CalculateCoordinateSystem only. Neither the library nor the residuals
  // are touched.
  return data.UseH || data.UseV ? 1 : 0;
}

int CCoordinateCalculate::Calculate_Precision() {
  // The converter takes the result system in full.
  SetConvertParameter(m_CalculateCoordinateSystem, 1);
  for (int i = 0; i < ControlCoordinateLibrary_GetSize(); ++i) {
    ControlCoordinateLibraryData d = m_Library.GetAt(i);
    double B, L, H;
    ControlBLH(d, B, L, H);
    xyhCoord xyh;
    // This overload takes degrees, so the radians from ControlBLH are converted back.
    m_Convert.BLHToxyh(BLHCoord{B * 180.0 / kPi, L * 180.0 / kPi, H}, xyh);
    const double dn = xyh.x - _tstof(d.North), de = xyh.y - _tstof(d.East);
    // ResidualH is the horizontal distance between converted and known positions. ResidualV is
    // signed, converted minus known.
    d.ResidualH = std::sqrt(dn * dn + de * de);
    d.ResidualV = xyh.h - _tstof(d.Height);
    m_Library.SetAt(i, d);
  }
  return 1;
}

// ---- plane and height ----

int CCoordinateCalculate::Calculate_HAndVPar(int keepSevenParameter) {
  // The reduced system keeps only the ellipsoid, projection and, when asked, the seven parameters.
  // Both members are replaced, so earlier four-parameter, fitting and correction values play no
  // part in the conversions below.
  CoordinateSystem_Parameter reduced;
  InitializeCoordinateSystem(reduced);
  reduced.EllipsoidPar = m_CoordinateSystem.EllipsoidPar;
  reduced.ProjectPar = m_CoordinateSystem.ProjectPar;
  if (keepSevenParameter) reduced.SevenPar = m_CoordinateSystem.SevenPar;
  m_CoordinateSystem = reduced;
  m_CalculateCoordinateSystem = reduced;

  SetConvertParameter(m_CoordinateSystem, 1);
  m_HeightResult.Use = 0;
  m_PlaneResult.Use = 0;
  m_PlanePairs.RemoveAll();
  m_HeightPoints.RemoveAll();
  // A point with both UseH and UseV gives a plane pair and a height point.
  for (int i = 0; i < ControlCoordinateLibrary_GetSize(); ++i) {
    const ControlCoordinateLibraryData& d = m_Library.GetAt(i);
    double B, L, H, x, y, h;
    ControlBLH(d, B, L, H);
    m_Convert.BLHToxyh(B, L, H, x, y, h);
    if (d.UseH) {
      PlanePointPair p{};
      p.Source = xyhCoord{x, y, 0.0};
      p.Target = xyhCoord{_tstof(d.North), _tstof(d.East), 0.0};
      m_PlanePairs.Add(p);
    }
    if (d.UseV) {
      HeightPoint hp;
      hp.ComputedHeight = h;
      hp.KnownHeight = _tstof(d.Height);
      hp.North = _tstof(d.North);
      hp.East = _tstof(d.East);
      m_HeightPoints.Add(hp);
    }
  }

  CoordinateSystem_Parameter& calc = m_CalculateCoordinateSystem;
  // The correction is cleared so the shifts set below start from zero.
  calc.CorrectPar = CoordinateSystem_CorrectParameter{};
  bool solved = false;

  const int m = static_cast<int>(m_PlanePairs.GetSize());
  // One plane pair gives a pure shift, two or more give four parameters, and none leaves the plane
  // unsolved.
  if (m == 1) {
    const PlanePointPair& p = m_PlanePairs.GetAt(0);
    calc.CorrectPar.Dx = p.Target.x - p.Source.x;
    calc.CorrectPar.Dy = p.Target.y - p.Source.y;
    calc.CorrectPar.Use = 1;
    solved = true;
  } else if (m >= 2 && FourParameter_Calculate()) {
    calc.FourPar = CoordinateSystem_FourParameter{1, m_PlaneResult.Cx, m_PlaneResult.Cy, m_PlaneResult.Ca,
                                                  m_PlaneResult.Ck, m_PlaneResult.Orgx, m_PlaneResult.Orgy};
    solved = true;
  }

  const int k = static_cast<int>(m_HeightPoints.GetSize());
  // One or two heights give the mean difference. Three or more use either the average
  // (HeightFittingMode 0) or fitting. A fitting result of 2 means it fell back to the average, and
  // only the mean goes into the correction.
  if (k == 1 || k == 2) {
    double s = 0.0;
    for (int i = 0; i < k; ++i) s += m_HeightPoints[i].KnownHeight - m_HeightPoints[i].ComputedHeight;
    calc.CorrectPar.Dh = s / k;
    calc.CorrectPar.Use = 1;
    solved = true;
  } else if (k >= 3) {
    if (m_Option.HeightFittingMode == 0) {
      if (HeightFittingParameter_CalculateAverage()) {
        calc.CorrectPar.Dh = m_HeightResult.a[0];
        calc.CorrectPar.Use = 1;
        solved = true;
      }
    } else {
      const int r = HeightFittingParameter_Calculate();
      if (r == 1) {
        const double* a = m_HeightResult.a;
        calc.HeightFittingPar = CoordinateSystem_HeightFittingParameter{
            1, a[0], a[1], a[2], a[3], a[4], a[5], m_HeightResult.x0, m_HeightResult.y0};
        solved = true;
      } else if (r == 2) {
        calc.CorrectPar.Dh = m_HeightResult.a[0];
        calc.CorrectPar.Use = 1;
        solved = true;
      }
    }
  }
  // The method succeeds if either the plane step or the height step solved.
  if (!solved) return 0;
  Calculate_Precision();
  return 1;
}

int CCoordinateCalculate::FourParameter_Calculate() {
  return m_Option.Mode_FourPar == 1 ? FourParameter_Calculate_DefaultMode()
                                    : FourParameter_Calculate_OriginMode();
}

// Needs at least one pair, because it divides by m. It stores centred copies on every pair. The
// closed-form similarity fit takes the rotation as atan2(a, b) and the scale as hypot(a, b) / d.
// For example, centred sources (1,0) and (-1,0) mapping to (0,2) and (0,-2) give a = 4, b = 0 and
// d = 2, so the rotation is π/2 and the scale 2.
bool CCoordinateCalculate::FourParameterSums(double& msx, double& msy, double& mtx, double& mty,
                                             double& ca, double& ck) {
  const int m = static_cast<int>(m_PlanePairs.GetSize());
  msx = msy = mtx = mty = 0.0;
  for (int i = 0; i < m; ++i) {
    const PlanePointPair& p = m_PlanePairs[i];
    msx += p.Source.x;
    msy += p.Source.y;
    mtx += p.Target.x;
    mty += p.Target.y;
  }
  msx /= m;
  msy /= m;
  mtx /= m;
  mty /= m;
  double a = 0, b = 0, d = 0;
  for (int i = 0; i < m; ++i) {
    PlanePointPair& p = m_PlanePairs[i];
    p.SourceCentred = xyhCoord{p.Source.x - msx, p.Source.y - msy, 0.0};
    p.TargetCentred = xyhCoord{p.Target.x - mtx, p.Target.y - mty, 0.0};
    const double sx = p.SourceCentred.x, sy = p.SourceCentred.y;
    const double tx = p.TargetCentred.x, ty = p.TargetCentred.y;
    a += ty * sx - sy * tx;
    b += sx * tx + sy * ty;
    d += sx * sx + sy * sy;
  }
  // Sources that are all within about a millimetre of their centroid fix no rotation or scale.
  if (d < 1e-6) return false;
  ca = std::atan2(a, b);
  ck = std::sqrt(a * a + b * b) / d;
  return true;
}

int CCoordinateCalculate::FourParameter_Calculate_DefaultMode() {
  m_PlaneResult.Use = 0;
  const int m = static_cast<int>(m_PlanePairs.GetSize());
  if (m < 2) return 0;
  double msx, msy, mtx, mty, ca = 0.0, ck = 1.0;
  PlaneResult& r = m_PlaneResult;
  if (!FourParameterSums(msx, msy, mtx, mty, ca, ck)) {
    // Coincident sources fix no rotation or scale: keep the mean shift.
    r.Cx = mtx - msx;
    r.Cy = mty - msy;
    r.Ca = 0.0;
    r.Ck = 1.0;
  } else {
    r.Ca = ca;
    r.Ck = ck;
    // Chosen so the source centroid maps onto the target centroid: target = C + kR(source).
    r.Cx = mtx - ck * std::cos(ca) * msx + ck * std::sin(ca) * msy;
    r.Cy = mty - ck * std::sin(ca) * msx - ck * std::cos(ca) * msy;
  }
  r.Orgx = r.Orgy = 0.0;
  r.Use = 1;
  return 1;
}

// Parameters are relative to an origin. It is the first source point for one or two pairs, and
// also in the undetermined case. It is the source centroid for three or more pairs. C is chosen so
// that Org + C + kR(ms - Org) equals the target centroid.
int CCoordinateCalculate::FourParameter_Calculate_OriginMode() {
  m_PlaneResult.Use = 0;
  const int m = static_cast<int>(m_PlanePairs.GetSize());
  if (m == 0) return 0;
  PlaneResult& r = m_PlaneResult;
  const PlanePointPair& first = m_PlanePairs[0];
  if (m == 1) {
    r.Cx = first.Target.x - first.Source.x;
    r.Cy = first.Target.y - first.Source.y;
    r.Orgx = first.Source.x;
    r.Orgy = first.Source.y;
    r.Ca = 0.0;
    r.Ck = 1.0;
    r.Use = 1;
    return 1;
  }
  double msx, msy, mtx, mty, ca = 0.0, ck = 1.0;
  const bool determined = FourParameterSums(msx, msy, mtx, mty, ca, ck);
  if (m == 2) {
    r.Orgx = first.Source.x;
    r.Orgy = first.Source.y;
  } else {
    r.Orgx = msx;
    r.Orgy = msy;
  }
  if (!determined) {
    r.Cx = mtx - msx;
    r.Cy = mty - msy;
    r.Orgx = first.Source.x;
    r.Orgy = first.Source.y;
    r.Ca = 0.0;
    r.Ck = 1.0;
  } else {
    r.Ca = ca;
    r.Ck = ck;
    r.Cx = mtx - ck * std::cos(ca) * (msx - r.Orgx) + ck * std::sin(ca) * (msy - r.Orgy) - r.Orgx;
    r.Cy = mty - ck * std::sin(ca) * (msx - r.Orgx) - ck * std::cos(ca) * (msy - r.Orgy) - r.Orgy;
  }
  r.Use = 1;
  return 1;
}

// Puts the mean of known minus computed height in a[0] and zeroes the other coefficients and the
// centre. With no points it returns 0.
int CCoordinateCalculate::HeightFittingParameter_CalculateAverage() {
  const int k = static_cast<int>(m_HeightPoints.GetSize());
  if (k == 0) return 0;
  double s = 0.0;
  for (int i = 0; i < k; ++i) s += m_HeightPoints[i].KnownHeight - m_HeightPoints[i].ComputedHeight;
  HeightFittingResult& r = m_HeightResult;
  for (double& a : r.a) a = 0.0;
  r.a[0] = s / k;
  r.x0 = r.y0 = 0.0;
  return 1;
}

// Returns 1 for a plane or surface fit, 2 for the averaged fallback and 0 on failure. Mode 1
// always fits a plane. Mode 2 fits a surface from 6 points and averages below that. Mode 3 fits a
// surface from 7 points and a plane from 4, so 5 points give a plane.
int CCoordinateCalculate::HeightFittingParameter_Calculate() {
  const int k = static_cast<int>(m_HeightPoints.GetSize());
  if (k == 0) return 0;
  enum { Average, Plane, Surface } kind = Average;
  switch (m_Option.HeightFittingMode) {
    case 1: kind = Plane; break;
    case 2: kind = k >= 6 ? Surface : Average; break;
    case 3: kind = k >= 7 ? Surface : (k >= 4 ? Plane : Average); break;
    default: kind = Average; break;
  }
  if (kind == Average) return HeightFittingParameter_CalculateAverage() ? 2 : 0;

  HeightFittingResult& r = m_HeightResult;
  double x0 = 0.0, y0 = 0.0;
  for (int i = 0; i < k; ++i) {
    x0 += m_HeightPoints[i].North;
    y0 += m_HeightPoints[i].East;
  }
  x0 /= k;
  y0 /= k;
  r.x0 = x0;
  r.y0 = y0;
  // The points are centred in place, so m_HeightPoints keeps coordinates relative to (x0, y0)
  // afterwards.
  for (int i = 0; i < k; ++i) {
    m_HeightPoints[i].North -= x0;
    m_HeightPoints[i].East -= y0;
  }
  const unsigned cols = kind == Plane ? 3u : 6u;
  CCoordinateMatrix B, L;
  if (!B.Alloc(static_cast<unsigned>(k), cols) || !L.Alloc(static_cast<unsigned>(k), 1)) return 0;
  for (int i = 0; i < k; ++i) {
    const HeightPoint& p = m_HeightPoints[i];
    const double dx = p.North, dy = p.East;
    // The columns are 1, dx, dy, dx², dy² and dx·dy. A plane uses the first three, and the
    // coefficients land in a[] in this order.
    const double row[6] = {1.0, dx, dy, dx * dx, dy * dy, dx * dy};
    for (unsigned c = 0; c < cols; ++c) B.SetData(static_cast<unsigned>(i), c, row[c]);
    L.SetData(static_cast<unsigned>(i), 0, p.KnownHeight - p.ComputedHeight);
  }
  CCoordinateMatrix C;
  // Points that fix no plane (all on a line) or no surface fail this part.
  if (!SolveLeastSquares(B, L, C)) return 0;
  // Coefficients the fit did not use stay zero, so a plane leaves a[3] to a[5] at 0.
  for (double& a : r.a) a = 0.0;
  for (unsigned c = 0; c < cols; ++c) r.a[c] = C.GetData(c);
  return 1;
}

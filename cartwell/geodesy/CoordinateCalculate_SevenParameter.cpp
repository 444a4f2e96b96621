#include "cartwell/CoordinateCalculate_SevenParameter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cartwell/CoordinateCalculate_Matrix.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;

struct Rotation {
  double m[3][3];
};

// R = R1(RX) R2(RY) R3(RZ), coordinate-frame convention.
Rotation MakeR(double rx, double ry, double rz) {
  const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry),
               cz = std::cos(rz), sz = std::sin(rz);
  return Rotation{{{cy * cz, cy * sz, -sy},
                   {-cx * sz + sx * sy * cz, cx * cz + sx * sy * sz, sx * cy},
                   {sx * sz + cx * sy * cz, -sx * cz + cx * sy * sz, cx * cy}}};
}

Rotation dRdX(double rx, double ry, double rz) {
  const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry),
               cz = std::cos(rz), sz = std::sin(rz);
  return Rotation{{{0, 0, 0},
                   {sx * sz + cx * sy * cz, -sx * cz + cx * sy * sz, cx * cy},
                   {cx * sz - sx * sy * cz, -cx * cz - sx * sy * sz, -sx * cy}}};
}

Rotation dRdY(double rx, double ry, double rz) {
  const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry),
               cz = std::cos(rz), sz = std::sin(rz);
  return Rotation{{{-sy * cz, -sy * sz, -cy},
                   {sx * cy * cz, sx * cy * sz, -sx * sy},
                   {cx * cy * cz, cx * cy * sz, -cx * sy}}};
}

Rotation dRdZ(double rx, double ry, double rz) {
  const double cx = std::cos(rx), sx = std::sin(rx), cy = std::cos(ry), sy = std::sin(ry),
               cz = std::cos(rz), sz = std::sin(rz);
  return Rotation{{{-cy * sz, cy * cz, 0},
                   {-cx * cz - sx * sy * sz, -cx * sz + sx * sy * cz, 0},
                   {sx * cz - cx * sy * sz, sx * sz + cx * sy * cz, 0}}};
}

double RowTimes(const Rotation& r, int k, const XYZCoord& a) {
  return r.m[k][0] * a.X + r.m[k][1] * a.Y + r.m[k][2] * a.Z;
}

// Pairs that do not fix all seven parameters (one place, a line) make the
// normal matrix singular, yet rounding rarely leaves an exact zero pivot.
// Scaled to a unit diagonal, its Cholesky pivots show the rank honestly.
bool WellDetermined(const CCoordinateCalculate_Matrix& N) {
  const int n = N.GetNumColumns();
  std::vector<double> d(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double v = N.GetElement(i, i);
    if (!(v > 0.0) || !std::isfinite(v)) return false;
    d[i] = 1.0 / std::sqrt(v);
  }
  std::vector<double> L(static_cast<size_t>(n) * n, 0.0);
  for (int j = 0; j < n; ++j) {
    double s = N.GetElement(j, j) * d[j] * d[j];
    for (int k = 0; k < j; ++k) s -= L[j * n + k] * L[j * n + k];
    if (!(s > 1e-12)) return false;
    L[j * n + j] = std::sqrt(s);
    for (int i = j + 1; i < n; ++i) {
      double t = N.GetElement(i, j) * d[i] * d[j];
      for (int k = 0; k < j; ++k) t -= L[i * n + k] * L[j * n + k];
      L[i * n + j] = t / L[j * n + j];
    }
  }
  return true;
}

double Wrap(double angle) {
  while (angle + kTwoPi < 1e-6) angle += kTwoPi;
  while (angle - kTwoPi > 1e-6) angle -= kTwoPi;
  return angle;
}

// A correction whose largest effect on the farthest point is below a tenth
// of a nanometre leaves nothing a coordinate can show.
constexpr double kConvergedMetres = 1e-10;
// Once the corrections stop shrinking below this, they are rounding.
constexpr double kRoundingMetres = 1e-7;
// Gauss-Newton on reduced coordinates converges in a handful of steps for
// any datum rotation; this many means the pairs give no solution.
constexpr int kMaxIterations = 100;

XYZCoord Minus(const XYZCoord& a, const XYZCoord& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
}  // namespace

CCoordinateCalculate_SevenParameter::CCoordinateCalculate_SevenParameter() = default;
CCoordinateCalculate_SevenParameter::~CCoordinateCalculate_SevenParameter() = default;

void CCoordinateCalculate_SevenParameter::Clear() { m_Pairs.RemoveAll(); }

void CCoordinateCalculate_SevenParameter::Add(Calculate_SevenParameter pair) { m_Pairs.Add(pair); }

int CCoordinateCalculate_SevenParameter::GetSize() const {
  return static_cast<int>(m_Pairs.GetSize());
}

Calculate_SevenParameter CCoordinateCalculate_SevenParameter::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return Calculate_SevenParameter{};
  return m_Pairs.GetAt(index);
}

int CCoordinateCalculate_SevenParameter::Calculate() {
  m_Parameter.Use = 0;
  const int n = GetSize();
  if (n == 0) return 0;
  CoordinateSystem_SevenParameter par = m_Parameter;
  par.Mode = 1;
  par.RX = par.RY = par.RZ = par.K = 0.0;
  if (n <= 2) {
    double dx = 0, dy = 0, dz = 0;
    for (int i = 0; i < n; ++i) {
      const Calculate_SevenParameter& p = m_Pairs.GetAt(i);
      dx += p.Target.X - p.Source.X;
      dy += p.Target.Y - p.Source.Y;
      dz += p.Target.Z - p.Source.Z;
    }
    par.DX = dx / n;
    par.DY = dy / n;
    par.DZ = dz / n;
  } else if (!SolveAboutCentroid(par)) {
    return 0;
  }
  par.Use = 1;
  m_Parameter = par;
  return 1;
}

// With the shifts free, the best shifts for any scale and rotation carry the
// sources' centroid onto the targets' centroid. So scale and rotations are
// adjusted on coordinates reduced to the centroids, where the normal
// equations are well conditioned; on earth-centred values (6.4e6 m) a shift
// trades for a rotation times the earth's radius and the solve loses the
// shifts to millimetres. The shifts are then carried back to the model's
// origin, the earth's centre: T = b0 - (1 + K) R a0.
bool CCoordinateCalculate_SevenParameter::SolveAboutCentroid(CoordinateSystem_SevenParameter& par) const {
  const int n = GetSize();
  XYZCoord a0{0, 0, 0}, b0{0, 0, 0};
  for (int i = 0; i < n; ++i) {
    const Calculate_SevenParameter& pr = m_Pairs.GetAt(i);
    a0 = {a0.X + pr.Source.X / n, a0.Y + pr.Source.Y / n, a0.Z + pr.Source.Z / n};
    b0 = {b0.X + pr.Target.X / n, b0.Y + pr.Target.Y / n, b0.Z + pr.Target.Z / n};
  }
  std::vector<XYZCoord> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
  double arm = 0.0;
  for (int i = 0; i < n; ++i) {
    a[i] = Minus(m_Pairs.GetAt(i).Source, a0);
    b[i] = Minus(m_Pairs.GetAt(i).Target, b0);
    arm = std::max(arm, std::sqrt(a[i].X * a[i].X + a[i].Y * a[i].Y + a[i].Z * a[i].Z));
  }
  double p[4] = {0, 0, 0, 0};  // K, RX, RY, RZ
  double previous = HUGE_VAL;
  bool converged = false;
  for (int c = 0; c < kMaxIterations && !converged; ++c) {
    const Rotation R = MakeR(p[1], p[2], p[3]);
    const Rotation Rx = dRdX(p[1], p[2], p[3]);
    const Rotation Ry = dRdY(p[1], p[2], p[3]);
    const Rotation Rz = dRdZ(p[1], p[2], p[3]);
    CCoordinateCalculate_Matrix B(3 * n, 4), L(3 * n, 1);
    for (int i = 0; i < n; ++i) {
      const double target[3] = {b[i].X, b[i].Y, b[i].Z};
      for (int k = 0; k < 3; ++k) {
        const int row = 3 * i + k;
        const double ra = RowTimes(R, k, a[i]);
        B.SetElement(row, 0, ra);
        B.SetElement(row, 1, (1.0 + p[0]) * RowTimes(Rx, k, a[i]));
        B.SetElement(row, 2, (1.0 + p[0]) * RowTimes(Ry, k, a[i]));
        B.SetElement(row, 3, (1.0 + p[0]) * RowTimes(Rz, k, a[i]));
        L.SetElement(row, 0, (1.0 + p[0]) * ra - target[k]);
      }
    }
    const CCoordinateCalculate_Matrix BT = B.Transpose();
    CCoordinateCalculate_Matrix N = BT * B;
    if (!WellDetermined(N) || !N.InvertGaussJordan()) return false;
    const CCoordinateCalculate_Matrix X = N * (BT * L);
    if (X.GetNumRows() != 4) return false;
    double step = 0.0;
    for (int k = 0; k < 4; ++k) {
      const double xk = X.GetElement(k, 0);
      if (!std::isfinite(xk)) return false;
      p[k] -= xk;
      step = std::max(step, std::fabs(xk) * arm);
    }
    for (int k = 1; k < 4; ++k) p[k] = Wrap(p[k]);
    converged = step < kConvergedMetres || (step < kRoundingMetres && step >= previous);
    previous = step;
  }
  if (!converged) return false;
  par.K = p[0];
  par.RX = p[1];
  par.RY = p[2];
  par.RZ = p[3];
  const Rotation R = MakeR(par.RX, par.RY, par.RZ);
  par.DX = b0.X - (1.0 + par.K) * RowTimes(R, 0, a0);
  par.DY = b0.Y - (1.0 + par.K) * RowTimes(R, 1, a0);
  par.DZ = b0.Z - (1.0 + par.K) * RowTimes(R, 2, a0);
  return true;
}

XYZCoord CCoordinateCalculate_SevenParameter::CalculateCoordinate(XYZCoord p) const {
  const CoordinateSystem_SevenParameter& s = m_Parameter;
  const Rotation R = MakeR(s.RX, s.RY, s.RZ);
  const double k = 1.0 + s.K;
  return XYZCoord{s.DX + k * RowTimes(R, 0, p), s.DY + k * RowTimes(R, 1, p),
                  s.DZ + k * RowTimes(R, 2, p)};
}

// R is orthonormal, so the exact inverse is p = R^T (q - T) / (1 + K); it
// needs no elimination and no divisor other than the scale.
XYZCoord CCoordinateCalculate_SevenParameter::CalculateCoordinate_Back(XYZCoord q) const {
  const CoordinateSystem_SevenParameter& s = m_Parameter;
  const Rotation R = MakeR(s.RX, s.RY, s.RZ);
  const double k = 1.0 + s.K;
  if (k == 0.0) return XYZCoord{};
  const double u = (q.X - s.DX) / k, v = (q.Y - s.DY) / k, w = (q.Z - s.DZ) / k;
  return XYZCoord{R.m[0][0] * u + R.m[1][0] * v + R.m[2][0] * w,
                  R.m[0][1] * u + R.m[1][1] * v + R.m[2][1] * w,
                  R.m[0][2] * u + R.m[1][2] * v + R.m[2][2] * w};
}

#include "cartwell/CoordinateCalculate_SevenParameter.h"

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
  } else {
    double p[7] = {0, 0, 0, 0, 0, 0, 0};  // DX, DY, DZ, K, RX, RY, RZ
    for (int c = 0;;) {
      const Rotation R = MakeR(p[4], p[5], p[6]);
      const Rotation Rx = dRdX(p[4], p[5], p[6]);
      const Rotation Ry = dRdY(p[4], p[5], p[6]);
      const Rotation Rz = dRdZ(p[4], p[5], p[6]);
      CCoordinateCalculate_Matrix B(3 * n, 7), L(3 * n, 1);
      for (int i = 0; i < n; ++i) {
        const Calculate_SevenParameter& pr = m_Pairs.GetAt(i);
        const double target[3] = {pr.Target.X, pr.Target.Y, pr.Target.Z};
        for (int k = 0; k < 3; ++k) {
          const int row = 3 * i + k;
          B.SetElement(row, k, 1.0);
          const double ra = RowTimes(R, k, pr.Source);
          B.SetElement(row, 3, ra);
          B.SetElement(row, 4, (1.0 + p[3]) * RowTimes(Rx, k, pr.Source));
          B.SetElement(row, 5, (1.0 + p[3]) * RowTimes(Ry, k, pr.Source));
          B.SetElement(row, 6, (1.0 + p[3]) * RowTimes(Rz, k, pr.Source));
          L.SetElement(row, 0, p[k] + (1.0 + p[3]) * ra - target[k]);
        }
      }
      const CCoordinateCalculate_Matrix BT = B.Transpose();
      CCoordinateCalculate_Matrix N = BT * B;
      if (!WellDetermined(N) || !N.InvertGaussJordan()) return 0;
      const CCoordinateCalculate_Matrix X = N * (BT * L);
      if (X.GetNumRows() != 7) return 0;
      double S = 0.0;
      for (int k = 0; k < 7; ++k) {
        const double xk = X.GetElement(k, 0);
        if (!std::isfinite(xk)) return 0;
        p[k] -= xk;
        S += xk * xk;
      }
      for (int k = 4; k < 7; ++k) p[k] = Wrap(p[k]);
      ++c;
      if (c > 10000) break;
      if (c > 1000 && S < 1e-6) break;
      if (!(S > 1e-10)) break;
    }
    par.DX = p[0];
    par.DY = p[1];
    par.DZ = p[2];
    par.K = p[3];
    par.RX = p[4];
    par.RY = p[5];
    par.RZ = p[6];
  }
  par.Use = 1;
  m_Parameter = par;
  return 1;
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

/*
 * Computes the correction of two magnetometers, A and B, from samples recorded in one turn in the
 * XY plane and one in the X–Z plane. The correction keeps x, replaces y with a·x + b·y and z with
 * c·x + d·y + e·z, and adds a centre x0, y0, z0. MagCorrPara alternates conic fits and line fits
 * until a pass changes nothing. Adjust runs it for A and for B, then runs
 * MagneticCoordinateOffset, which needs both results. DataFilter and MatrixFilter smooth and thin
 * a six-column matrix on their own.
 */
#include "tiltwise/InclineSensor_MagneticAdjust.h"

#include <cmath>

namespace {

constexpr double kEps = 1e-10;
constexpr int kMaxSteps = 1000;
constexpr int kMaxPasses = 1000;
constexpr double kOutlier = 1000.0;

void Warn(const char16_t* text, UINT icon = MB_ICONEXCLAMATION) {
  MessageBox(nullptr, text, _T("Warning"), MB_OK | icon);
}

// The conic's v² coefficient, residual and centre.
struct Conic {
  // p describes p0·u² + p1·uv + (1 − p0)·v² + p2·u + p3·v + p4 = 0, the form EllipseFit solves
  // for. A circle has p0 = C() = 0.5.
  double p[5] = {0, 0, 0, 0, 0};
  double C() const { return 1.0 - p[0]; }
  double Residual(double u, double v) const {
    return p[0] * u * u + p[1] * u * v + C() * v * v + p[2] * u + p[3] * v + p[4];
  }
  // Uc and Vc are the point where both partial derivatives vanish. Their shared denominator is
  // zero when 4·p0·C = p1².
  double Uc() const { return (p[1] * p[3] - 2 * C() * p[2]) / (4 * p[0] * C() - p[1] * p[1]); }
  double Vc() const { return (p[1] * p[2] - 2 * p[0] * p[3]) / (4 * p[0] * C() - p[1] * p[1]); }
};

Conic ToConic(const CSZMatrix& m) {
  Conic c;
  for (unsigned int i = 0; i < 5; ++i) c.p[i] = m.GetData(i);
  return c;
}

// Type 0 picks columns y and z, type 1 picks x and z, and any other type picks x and y.
void Columns(int type, unsigned int& cu, unsigned int& cv) {
  switch (type) {
    case 0:
      cu = 1;
      cv = 2;
      break;
    case 1:
      cu = 0;
      cv = 2;
      break;
    default:
      cu = 0;
      cv = 1;
      break;
  }
}

// Corrected components (x, a·x + b·y, c·x + d·y + e·z) of raw rows.
struct Model {
  double a = 0, b = 1, c = 0, d = 0, e = 1;
};

CSZMatrix Apply(const CSZMatrix& raw, const Model& m) {
  CSZMatrix out(raw.GetRow(), 3);
  for (unsigned int r = 0; r < raw.GetRow(); ++r) {
    double x = raw.GetData(r, 0), y = raw.GetData(r, 1), z = raw.GetData(r, 2);
    out.SetData(r, 0, x);
    out.SetData(r, 1, m.a * x + m.b * y);
    out.SetData(r, 2, m.c * x + m.d * y + m.e * z);
  }
  return out;
}

// Rows of raw whose corrected row has a small residual on the conic.
CSZMatrix Retained(const CSZMatrix& raw, const CSZMatrix& corrected, const Conic& conic, int type) {
  unsigned int cu, cv;
  Columns(type, cu, cv);
  std::vector<unsigned int> keep;
  for (unsigned int r = 0; r < corrected.GetRow(); ++r)
    if (std::fabs(conic.Residual(corrected.GetData(r, cu), corrected.GetData(r, cv))) < kOutlier) keep.push_back(r);
  // If 20 or fewer rows fall under the limit, the raw rows come back unchanged so the next fit
  // still has data. Kept rows are copied from raw, not from the corrected matrix.
  if (keep.size() <= 20) return raw;
  CSZMatrix out(static_cast<unsigned int>(keep.size()), 3);
  for (unsigned int i = 0; i < keep.size(); ++i)
    for (unsigned int j = 0; j < 3; ++j) out.SetData(i, j, raw.GetData(keep[i], j));
  return out;
}

}  // namespace

void CInclineSensor_MagneticAdjust::Horizontal_Add(const PoseSensorData* s) {
  if (s) m_HorizontalData.Add(*s);
}

int CInclineSensor_MagneticAdjust::Horizontal_Get(int index, PoseSensorData& out) const {
  if (index < 0 || index >= m_HorizontalData.GetSize()) return 0;
  out = m_HorizontalData[index];
  return 1;
}

void CInclineSensor_MagneticAdjust::Vertical_Add(const PoseSensorData* s) {
  if (s) m_VerticalData.Add(*s);
}

int CInclineSensor_MagneticAdjust::Vertical_Get(int index, PoseSensorData& out) const {
  if (index < 0 || index >= m_VerticalData.GetSize()) return 0;
  out = m_VerticalData[index];
  return 1;
}

// Solves A·p ≈ b through the normal equations (AᵀA)⁻¹Aᵀb. An empty result means AᵀA could not be
// inverted.
CSZMatrix CInclineSensor_MagneticAdjust::OverDeterminedEquationSolution(CSZMatrix& A, CSZMatrix& b) {
  if (A.GetRow() != b.GetRow()) {
    Warn(_T("两个输入矩阵必须具有相同的行!"));
    return CSZMatrix(A.GetCol(), 1);
  }
  CSZMatrix At = A.MatTran();
  CSZMatrix N = At * A;
  CSZMatrix Ninv = N.MatInv();
  if (Ninv.IsEmpty()) return CSZMatrix();
  CSZMatrix Atb = At * b;
  return Ninv * Atb;
}

int CInclineSensor_MagneticAdjust::EllipseFit(CSZMatrix& data, int type, CSZMatrix& coefficients) {
  if (data.GetCol() != 3) {
    Warn(_T("数据数组必须为3列!"), MB_ICONSTOP);
    return 0;
  }
  if (data.GetRow() < 5) {
    Warn(_T("原始数据点低于5个,不能拟合!"), MB_ICONSTOP);
    return 0;
  }
  unsigned int cu, cv;
  Columns(type, cu, cv);
  const unsigned int n = data.GetRow();
  // Putting −v² on the right fixes the v² coefficient at 1 − p0, which rules out the all-zero
  // solution.
  CSZMatrix A(n, 5), b(n, 1);
  for (unsigned int r = 0; r < n; ++r) {
    double u = data.GetData(r, cu), v = data.GetData(r, cv);
    A.SetData(r, 0, u * u - v * v);
    A.SetData(r, 1, u * v);
    A.SetData(r, 2, u);
    A.SetData(r, 3, v);
    A.SetData(r, 4, 1.0);
    b.SetData(r, -v * v);
  }
  CSZMatrix solution = OverDeterminedEquationSolution(A, b);
  // Samples on one line leave the normal equations singular: no conic.
  if (solution.IsEmpty()) return 0;
  coefficients = solution;
  double p0 = solution.GetData(0), p1 = solution.GetData(1);
  // Returns 1 only when p1² − 4·p0·(1 − p0) < 0, the ellipse condition. The coefficients are
  // written either way.
  return p1 * p1 - 4 * p0 * (1 - p0) < 0 ? 1 : 0;
}

CSZMatrix CInclineSensor_MagneticAdjust::LineFit(CSZMatrix& data, int type) {
  if (data.GetCol() != 3) {
    Warn(_T("数据数组必须为3列!"), MB_ICONSTOP);
    return CSZMatrix(2, 1);
  }
  if (data.GetRow() < 2) {
    Warn(_T("原始数据点低于2个,不能直线拟合!"), MB_ICONSTOP);
    return CSZMatrix();
  }
  // The dependent column is x for type 0, y for type 1 and z otherwise, and it is regressed on
  // each other column separately. For type 2 the result holds dz/dx, then dz/dy.
  unsigned int dep = type == 0 ? 0 : (type == 1 ? 1 : 2);
  const unsigned int n = data.GetRow();
  CSZMatrix result(2, 1);
  unsigned int slot = 0;
  for (unsigned int col = 0; col < 3; ++col) {
    if (col == dep) continue;
    CSZMatrix A(n, 2), b(n, 1);
    for (unsigned int r = 0; r < n; ++r) {
      A.SetData(r, 0, data.GetData(r, col));
      A.SetData(r, 1, 1.0);
      b.SetData(r, data.GetData(r, dep));
    }
    CSZMatrix s = OverDeterminedEquationSolution(A, b);
    if (s.IsEmpty()) return CSZMatrix();
    result.SetData(slot++, s.GetData(0));
  }
  return result;
}

int CInclineSensor_MagneticAdjust::MagCorrPara(CSZMatrix H, CSZMatrix V, Incline_MagneticCorrectParameter& result) {
  Model m;
  double x0 = 0, y0 = 0, z0 = 0;
  bool good = true;
  CSZMatrix p;

  // Bisection of one scale (b or e) so that the fitted conic's u² and v²
  // coefficients agree (a circle); returns the scale found.
  auto bisect = [&](CSZMatrix& raw, int type, double& scale, double startC) {
    double low, high;
    if (std::fabs(startC - 0.5) < kEps) {
      low = high = 1.0;
    } else if (startC < 0.5) {
      low = 0.0;
      high = 1.0;
    } else {
      low = 1.0;
      high = 2.0;
    }
    double mid = 1.0;
    bool stopped = false;
    for (int step = 0; step < kMaxSteps; ++step) {
      mid = (low + high) / 2;
      scale = mid;
      CSZMatrix W = Apply(raw, m);
      CSZMatrix q;
      if (!EllipseFit(W, type, q)) {
        stopped = true;
        break;
      }
      double C = ToConic(q).C();
      if (C < 0.5)
        high = mid;
      else if (C > 0.5)
        low = mid;
      if (std::fabs(C - 0.5) < kEps) {
        stopped = true;
        break;
      }
    }
    if (!stopped) good = false;
    scale = mid;
  };

  for (int pass = 1; pass <= kMaxPasses; ++pass) {
    // Horizontal turn: b and the cross terms c, d.
    m.b = 1.0;
    CSZMatrix F = Apply(H, m);
    if (!EllipseFit(F, 2, p)) {
      Warn(_T("椭圆拟合失败，绕Z轴数据有误!"));
      return 0;
    }
    bisect(H, 2, m.b, ToConic(p).C());
    double Sc = 0, Sd = 0;
    bool converged = false;
    for (int step = 0; step < kMaxSteps; ++step) {
      F = Apply(H, m);
      CSZMatrix k = LineFit(F, 2);
      if (k.IsEmpty()) break;
      // Subtracting e times the slopes removes z's dependence on x and y. Sc and Sd collect this
      // pass's changes for the stop test.
      double dc = -m.e * k.GetData(0), dd = -m.e * k.GetData(1);
      m.c += dc;
      Sc += dc;
      m.d += dd;
      Sd += dd;
      if (std::fabs(dc) < kEps && std::fabs(dd) < kEps) {
        converged = true;
        break;
      }
    }
    if (!converged) good = false;

    // Vertical turn: e and the cross term a.
    m.e = 1.0;
    CSZMatrix E = Apply(V, m);
    if (!EllipseFit(E, 1, p)) {
      Warn(_T("椭圆拟合失败，绕Y轴数据有误!"));
      return 0;
    }
    bisect(V, 1, m.e, ToConic(p).C());
    double Sa = 0;
    converged = false;
    for (int step = 0; step < kMaxSteps; ++step) {
      E = Apply(V, m);
      CSZMatrix k = LineFit(E, 1);
      if (k.IsEmpty()) break;
      // b times the slope of y on x is subtracted from a, which removes y's dependence on x.
      double da = -m.b * k.GetData(0);
      m.a += da;
      Sa += da;
      if (std::fabs(da) < kEps) {
        converged = true;
        break;
      }
    }
    if (!converged) good = false;

    // Centres and outliers.
    F = Apply(H, m);
    E = Apply(V, m);
    if (!EllipseFit(F, 2, p)) {
      // The final fit is no ellipse: the values found so far are not a
      // calibration.
      good = false;
      break;
    }
    Conic cf = ToConic(p);
    // H and V are replaced by their retained rows, so outlier removal builds up over the passes.
    x0 = cf.Uc();
    y0 = cf.Vc();
    H = Retained(H, F, cf, 2);
    if (!EllipseFit(E, 1, p)) {
      good = false;
      break;
    }
    Conic ce = ToConic(p);
    z0 = ce.Vc();
    V = Retained(V, E, ce, 1);

    // The loop ends on a pass whose line fits changed nothing. Reaching pass 500 marks the result
    // bad, but the passes continue.
    if (std::fabs(Sa) < kEps && std::fabs(Sc) < kEps && std::fabs(Sd) < kEps) break;
    if (pass == 500) good = false;
    if (pass == kMaxPasses) good = false;
  }
  if (!good) {
    Warn(_T("循环存在异常退出，校准参数可能有误!"));
    return 0;
  }
  result.a = m.a;
  result.b = m.b;
  result.c = m.c;
  result.d = m.d;
  result.e = m.e;
  result.x0 = x0;
  result.y0 = y0;
  result.z0 = z0;
  return 1;
}

int CInclineSensor_MagneticAdjust::MagCorrPara(CSZMatrix P, CSZMatrix Q, CSZMatrix R,
                                              Incline_MagneticCorrectParameter& result) {
  // P and Q are read in the layout of Conic, and R only by its first two entries. A negative
  // discriminant means the conic is not an ellipse, and the call fails before writing result.
  double P0 = P.GetData(0), P1 = P.GetData(1), P2 = P.GetData(2), P3 = P.GetData(3);
  double Q0 = Q.GetData(0), Q1 = Q.GetData(1), Q2 = Q.GetData(2), Q3 = Q.GetData(3);
  double R0 = R.GetData(0), R1 = R.GetData(1);
  double K = 1 - P0, K2 = 1 - Q0;
  double disc1 = 4 * P0 * K - P1 * P1;
  if (disc1 < 0) {
    Warn(_T("采集数据有误!"));
    return 0;
  }
  double a = std::sqrt(P1 * P1 / disc1);
  if (!(K / P1 > 0)) a = -a;
  double b = 2 * a * K / P1;
  CSZMatrix M(2, 2), rhs(2, 1);
  M.SetData(0, 0, 2 + 2 * a * a);
  M.SetData(0, 1, 2 * a * b);
  M.SetData(1, 0, 2 * a * b);
  M.SetData(1, 1, 2 * b * b);
  rhs.SetData(0, -P2 * (1 + a * a) / P0);
  rhs.SetData(1, -P3 * (1 + a * a) / P0);
  CSZMatrix Minv = M.MatInv();
  if (Minv.IsEmpty()) {
    Warn(_T("采集数据有误!"));
    return 0;
  }
  CSZMatrix xy = Minv * rhs;
  double x0 = xy.GetData(0), y0 = xy.GetData(1);
  double disc2 = 4 * Q0 * K2 - Q1 * Q1;
  if (disc2 < 0) {
    Warn(_T("采集数据有误!"));
    return 0;
  }
  double d = std::sqrt(Q1 * Q1 * b * b / disc2);
  if (!(K2 / Q1 > 0)) d = -d;
  double e = 2 * d * K2 / Q1;
  double c = (e * e * R1 / (1 - R0) + a * d / b) / (2 * e);
  double z0 = (c * (b * b + d * d) * (Q2 / Q0 + 2 * y0) -
               2 * (a * b + c * d) * (d * y0 + Q3 * (b * b + d * d) / (2 * e * Q0))) /
              (2 * a * b * e);
  result.a = a;
  result.b = b;
  result.c = c;
  result.d = d;
  result.e = e;
  result.x0 = x0;
  result.y0 = y0;
  result.z0 = z0;
  return 1;
}

int CInclineSensor_MagneticAdjust::MagneticCoordinateOffset(CSZMatrix HA, CSZMatrix HB,
                                                            Incline_MagneticTranslationParameter& result) {
  if (HA.GetRow() != HB.GetRow()) {
    Warn(_T("两个输入矩阵必须为同一次绕Z轴旋转所采集的数据!"));
    return 0;
  }
  // Row r of HA is paired with row r of HB, and each is corrected with its own parameters, so
  // m_MagneticA and m_MagneticB must already be set. Example: ax = 10 with bx = −12 adds 2 to the
  // dX sum.
  const unsigned int n = HA.GetRow();
  if (n == 0) return 0;
  Incline_MagneticTranslationParameter t;
  for (unsigned int r = 0; r < n; ++r) {
    double ax = HA.GetData(r, 0), ay = HA.GetData(r, 1), az = HA.GetData(r, 2);
    double bx = HB.GetData(r, 0), by = HB.GetData(r, 1), bz = HB.GetData(r, 2);
    CorrectMagnetometer(m_MagneticA, ax, ay, az);
    CorrectMagnetometer(m_MagneticB, bx, by, bz);
    t.dX += -bx - ax;
    t.dY += -by - ay;
    t.dZ += bz - az;
  }
  t.dX /= n;
  t.dY /= n;
  t.dZ /= n;
  result = t;
  return 1;
}

int CInclineSensor_MagneticAdjust::Adjust() {
  // Magnetometer A uses the Magnetic fields and B the Magnetic2 fields. An empty list gives an
  // empty matrix, which EllipseFit rejects.
  auto build = [](const CArray<PoseSensorData, PoseSensorData>& list, bool second) {
    CSZMatrix m;
    if (list.GetSize() > 0) {
      m.Alloc(static_cast<unsigned int>(list.GetSize()), 3);
      for (unsigned int r = 0; r < m.GetRow(); ++r) {
        const PoseSensorData& s = list[r];
        m.SetData(r, 0, second ? s.Magnetic2X : s.MagneticX);
        m.SetData(r, 1, second ? s.Magnetic2Y : s.MagneticY);
        m.SetData(r, 2, second ? s.Magnetic2Z : s.MagneticZ);
      }
    }
    return m;
  };
  CSZMatrix HA = build(m_HorizontalData, false), HB = build(m_HorizontalData, true);
  CSZMatrix VA = build(m_VerticalData, false), VB = build(m_VerticalData, true);
  if (!MagCorrPara(HA, VA, m_MagneticA)) {
    Warn(_T("计算磁力计A校正失败，请重新校正！"));
    return 0;
  }
  if (!MagCorrPara(HB, VB, m_MagneticB)) {
    Warn(_T("计算磁力计B校正失败，请重新校正！"));
    return 0;
  }
  if (!MagneticCoordinateOffset(HA, HB, m_CoorTrans)) {
    Warn(_T("计算磁力计系统的平移量失败，请重新校正！"));
    return 0;
  }
  return 1;
}

// A six-state Kalman filter smooths the first six columns row by row. It uses identity transition
// and observation, zero control, noise 16 and initial covariance 25 on the diagonals. Row 0 seeds
// the state and stays as it is, each later row becomes the estimate after its own update, and
// further columns are untouched.
void CInclineSensor_MagneticAdjust::DataFilter(CSZMatrix& M) {
  if (M.GetRow() == 0 || M.GetCol() < 6) return;
  CSZMatrix I(6, 6), Z(6, 6);
  I.Zeros();
  I.Diagonal(1.0);
  Z.Zeros();
  m_KFilter.SetMatrixOrder(6, 6);
  m_KFilter.SetSystemMatrix(I, Z, I, I, Z);
  CSZMatrix R = I * 16.0;
  m_KFilter.SetNoise(R, R);
  CSZMatrix x0(6, 1);
  for (unsigned int c = 0; c < 6; ++c) x0.SetData(c, M.GetData(0, c));
  CSZMatrix P0 = I * 25.0;
  m_KFilter.SetInitialData(x0, P0);
  CSZMatrix u(6, 1);
  u.Zeros();
  for (unsigned int r = 1; r < M.GetRow(); ++r) {
    CSZMatrix z(6, 1);
    for (unsigned int c = 0; c < 6; ++c) z.SetData(c, M.GetData(r, c));
    CSZMatrix x = m_KFilter.Filter(z, u, 0);
    for (unsigned int c = 0; c < 6; ++c) M.SetData(r, c, x.GetData(c));
  }
}

// Rows are kept by column 0: row 0 always, then rows that move at least 3.0 from the last kept row
// toward the next extreme. For 0, 1, 5, 9, 4, 0 the minimum is row 0 and the maximum row 3, so
// rows 0, 2, 3, 4 and 5 are kept.
void CInclineSensor_MagneticAdjust::MatrixFilter(CSZMatrix& M) {
  DataFilter(M);
  const unsigned int n = M.GetRow();
  if (n == 0) return;
  unsigned int maxRow = 0, minRow = 0;
  for (unsigned int r = 1; r < n; ++r) {
    double v = M.GetData(r, 0);
    if (v > M.GetData(maxRow, 0))
      maxRow = r;
    else if (v < M.GetData(minRow, 0))
      minRow = r;
  }
  std::vector<unsigned int> keep{0};
  auto last = [&]() { return M.GetData(keep.back(), 0); };
  auto rising = [&](double v) { return v >= last() && std::fabs(v - last()) >= 3.0; };
  auto falling = [&](double v) { return v <= last() && std::fabs(v - last()) >= 3.0; };
  // When both extremes stay at row 0, the column never changes value and only row 0 is kept.
  if (!(maxRow == 0 && minRow == 0)) {
    bool maxFirst = maxRow < minRow;
    unsigned int first = maxFirst ? maxRow : minRow, second = maxFirst ? minRow : maxRow;
    for (unsigned int r = 1; r < n; ++r) {
      double v = M.GetData(r, 0);
      bool up;
      if (r <= first)
        up = maxFirst;
      else if (r <= second)
        up = !maxFirst;
      else
        up = maxFirst;
      if (up ? rising(v) : falling(v)) keep.push_back(r);
    }
  }
  CSZMatrix out(static_cast<unsigned int>(keep.size()), M.GetCol());
  for (unsigned int i = 0; i < keep.size(); ++i)
    for (unsigned int c = 0; c < M.GetCol(); ++c) out.SetData(i, c, M.GetData(keep[i], c));
  M = out;
}

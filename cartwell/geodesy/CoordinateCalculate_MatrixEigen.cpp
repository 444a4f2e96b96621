// General matrix: singular value decomposition and generalised inverse,
// symmetric tridiagonal reduction and QL eigenvalues, Hessenberg reduction
// and double-shift QR eigenvalues, and the two Jacobi methods.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "cartwell/CoordinateCalculate_Matrix.h"

// Givens rotation: fg = (f, g) becomes (r, z), cs = (c, s).
void CCoordinateCalculate_Matrix::sss(double fg[2], double cs[2]) {
  // When both inputs are zero the rotation is the identity and r is 0.
  double r;
  if (std::fabs(fg[0]) + std::fabs(fg[1]) == 0.0) {
    cs[0] = 1.0;
    cs[1] = 0.0;
    r = 0.0;
  } else {
    r = std::sqrt(fg[0] * fg[0] + fg[1] * fg[1]);
    // r takes the sign of whichever input has the larger magnitude. On a tie g wins, since the
    // second test runs last.
    if (std::fabs(fg[0]) > std::fabs(fg[1])) r = std::copysign(std::fabs(r), fg[0]);
    if (std::fabs(fg[1]) >= std::fabs(fg[0])) r = std::copysign(std::fabs(r), fg[1]);
    cs[0] = fg[0] / r;
    cs[1] = fg[1] / r;
  }
  double z = 1.0;
  // z records the rotation compactly: s when |f| > |g|, otherwise 1/c, or 1 when c is zero.
  if (std::fabs(fg[0]) > std::fabs(fg[1])) {
    z = cs[1];
  } else if (cs[0] != 0.0) {
    z = 1.0 / cs[0];
  }
  fg[0] = r;
  fg[1] = z;
}

// Bidiagonal result into the matrix; V transposed in place.
void CCoordinateCalculate_Matrix::ppp(double a[], double e[], double s[], double v[], int m,
                                      int n) {
  // i = min(m, n). The singular values go on the diagonal of a, which SplitUV has zeroed, and the
  // leftover super-diagonal values sit just above it.
  const int i = m >= n ? n : m;
  for (int j = 1; j <= i - 1; ++j) {
    a[(j - 1) * n + j - 1] = s[j - 1];
    a[(j - 1) * n + j] = e[j - 1];
  }
  a[(i - 1) * n + i - 1] = s[i - 1];
  // When m < n the bidiagonal has one more super-diagonal entry, in the row after the last
  // diagonal value.
  if (m < n) a[(i - 1) * n + i] = e[i - 1];
  // Swaps above and below the diagonal transpose v in place, so mtxV ends up holding the
  // transposed right factor.
  for (int r = 1; r <= n - 1; ++r)
    for (int c = r + 1; c <= n; ++c) std::swap(v[(r - 1) * n + c - 1], v[(c - 1) * n + r - 1]);
}

// Singular value decomposition: the singular values replace this matrix's contents on its diagonal
// in descending order, U comes back as m by m and V, transposed, as n by n. Returns 0 when a value
// fails to split off within 60 sweeps, but the partial results are still written.
int CCoordinateCalculate_Matrix::SplitUV(CCoordinateCalculate_Matrix& mtxU,
                                         CCoordinateCalculate_Matrix& mtxV, double eps) {
  const int m = NumRows, n = NumColumns;
  // U and V are sized before the emptiness and data checks, so they come back zero-filled even
  // when there is nothing to decompose.
  if (!mtxU.Init(m, m) || !mtxV.Init(n, n)) return 0;
  if (m <= 0 || n <= 0) return 1;
  if (!Data) return 0;
  double* a = Data;
  double* u = mtxU.Data;
  double* v = mtxV.Data;
  // The work vectors hold max(m, n) + 1 entries because the bidiagonal steps read e[kk] with kk up
  // to n.
  const int ka = std::max(m, n) + 1;
  std::vector<double> sv(ka, 0.0), ev(ka, 0.0), wv(ka, 0.0);
  double* s = sv.data();
  double* e = ev.data();
  double* w = wv.data();

  // k = min(n, m-1) column reflections and l = max(0, min(m, n-2)) row reflections. Worked: m = 4
  // and n = 3 give k = 3, l = 1 and ll = 3.
  int k = n;
  if (m - 1 < n) k = m - 1;
  int l = m;
  if (n - 2 < m) l = n - 2;
  if (l < 0) l = 0;
  int ll = k > l ? k : l;
  // Householder reduction to upper bidiagonal form.
  for (int kk = 1; kk <= ll; ++kk) {
    if (kk <= k) {
      double d = 0.0;
      for (int i = kk; i <= m; ++i) {
        const double x = a[(i - 1) * n + kk - 1];
        d += x * x;
      }
      s[kk - 1] = std::sqrt(d);
      if (s[kk - 1] != 0.0) {
        const int ix = (kk - 1) * n + kk - 1;
        // The norm takes the sign of the diagonal entry, so 1 + a[ix] adds two values of like sign
        // instead of cancelling.
        if (a[ix] != 0.0) s[kk - 1] = std::copysign(std::fabs(s[kk - 1]), a[ix]);
        for (int i = kk; i <= m; ++i) a[(i - 1) * n + kk - 1] /= s[kk - 1];
        a[ix] = 1.0 + a[ix];
      }
      s[kk - 1] = -s[kk - 1];
    }
    if (n >= kk + 1) {
      for (int j = kk + 1; j <= n; ++j) {
        if (kk <= k && s[kk - 1] != 0.0) {
          double d = 0.0;
          for (int i = kk; i <= m; ++i) d += a[(i - 1) * n + kk - 1] * a[(i - 1) * n + j - 1];
          d = -d / a[(kk - 1) * n + kk - 1];
          for (int i = kk; i <= m; ++i) a[(i - 1) * n + j - 1] += d * a[(i - 1) * n + kk - 1];
        }
        // e gathers the rest of row kk, to the right of the diagonal, for the row reflection that
        // follows.
        e[j - 1] = a[(kk - 1) * n + j - 1];
      }
    }
    if (kk <= k)
      for (int i = kk; i <= m; ++i) u[(i - 1) * m + kk - 1] = a[(i - 1) * n + kk - 1];
    if (kk <= l) {
      double d = 0.0;
      for (int i = kk + 1; i <= n; ++i) d += e[i - 1] * e[i - 1];
      e[kk - 1] = std::sqrt(d);
      if (e[kk - 1] != 0.0) {
        if (e[kk] != 0.0) e[kk - 1] = std::copysign(std::fabs(e[kk - 1]), e[kk]);
        for (int i = kk + 1; i <= n; ++i) e[i - 1] /= e[kk - 1];
        e[kk] = 1.0 + e[kk];
      }
      e[kk - 1] = -e[kk - 1];
      if (kk + 1 <= m && e[kk - 1] != 0.0) {
        for (int i = kk + 1; i <= m; ++i) w[i - 1] = 0.0;
        for (int j = kk + 1; j <= n; ++j)
          for (int i = kk + 1; i <= m; ++i) w[i - 1] += e[j - 1] * a[(i - 1) * n + j - 1];
        for (int j = kk + 1; j <= n; ++j)
          for (int i = kk + 1; i <= m; ++i) a[(i - 1) * n + j - 1] -= w[i - 1] * e[j - 1] / e[kk];
      }
      for (int i = kk + 1; i <= n; ++i) v[(i - 1) * n + kk - 1] = e[i - 1];
    }
  }
  // mm = min(n, m+1) is the order of the bidiagonal form, and the entries past the last reflection
  // are copied straight from a.
  int mm = n;
  if (m + 1 < n) mm = m + 1;
  if (k < n) s[k] = a[k * n + k];
  if (m < mm) s[mm - 1] = 0.0;
  if (l + 1 < mm) e[l] = a[l * n + mm - 1];
  e[mm - 1] = 0.0;
  const int nn = m > n ? n : m;
  // The first min(m, n) columns of U from the stored reflections.
  for (int j = k + 1; j <= nn; ++j) {
    for (int i = 1; i <= m; ++i) u[(i - 1) * m + j - 1] = 0.0;
    u[(j - 1) * m + j - 1] = 1.0;
  }
  for (int lk = 1; lk <= k; ++lk) {
    const int kk = k - lk + 1;
    const int iz = (kk - 1) * m + kk - 1;
    if (s[kk - 1] != 0.0) {
      for (int j = kk + 1; j <= nn; ++j) {
        double d = 0.0;
        // Dividing by u[iz], the stored 1 + |norm| from the reduction, normalises the reflector
        // application.
        for (int i = kk; i <= m; ++i) d += u[(i - 1) * m + kk - 1] * u[(i - 1) * m + j - 1] / u[iz];
        d = -d;
        for (int i = kk; i <= m; ++i) u[(i - 1) * m + j - 1] += d * u[(i - 1) * m + kk - 1];
      }
      for (int i = kk; i <= m; ++i) u[(i - 1) * m + kk - 1] = -u[(i - 1) * m + kk - 1];
      u[iz] = 1.0 + u[iz];
      for (int i = 1; i <= kk - 1; ++i) u[(i - 1) * m + kk - 1] = 0.0;
    } else {
      for (int i = 1; i <= m; ++i) u[(i - 1) * m + kk - 1] = 0.0;
      u[(kk - 1) * m + kk - 1] = 1.0;
    }
  }
  // All n columns of V.
  for (int lk = 1; lk <= n; ++lk) {
    // iz indexes v(kk+1, kk), the first stored component of row reflection kk, and iz - n is the
    // diagonal v(kk, kk). After the reflection reaches the later columns, column kk becomes a unit
    // vector.
    const int kk = n - lk + 1;
    const int iz = kk * n + kk - 1;
    if (kk <= l && e[kk - 1] != 0.0) {
      for (int j = kk + 1; j <= n; ++j) {
        double d = 0.0;
        for (int i = kk + 1; i <= n; ++i) d += v[(i - 1) * n + kk - 1] * v[(i - 1) * n + j - 1] / v[iz];
        d = -d;
        for (int i = kk + 1; i <= n; ++i) v[(i - 1) * n + j - 1] += d * v[(i - 1) * n + kk - 1];
      }
    }
    for (int i = 1; i <= n; ++i) v[(i - 1) * n + kk - 1] = 0.0;
    v[iz - n] = 1.0;
  }
  // a is cleared here, and ppp writes the final diagonal and super-diagonal back into it.
  for (int i = 0; i < m * n; ++i) a[i] = 0.0;

  // Implicit-shift QR sweeps on the bidiagonal form.
  const int m1 = mm;
  // Each singular value gets 60 sweeps, and the counter resets whenever a value splits off.
  int it = 60;
  double fg[2], cs[2];
  for (;;) {
    if (mm == 0) {
      ppp(a, e, s, v, m, n);
      return 1;
    }
    if (it == 0) {
      ppp(a, e, s, v, m, n);
      return 0;
    }
    int kk = mm - 1;
    // This scans upward from the bottom for a super-diagonal entry small against its two
    // neighbouring diagonal values, and sets such an entry to zero so that it splits the problem.
    while (kk != 0 && std::fabs(e[kk - 1]) != 0.0) {
      const double d = std::fabs(s[kk - 1]) + std::fabs(s[kk]);
      const double dd = std::fabs(e[kk - 1]);
      if (dd > eps * d) {
        kk = kk - 1;
      } else {
        e[kk - 1] = 0.0;
      }
    }
    if (kk == mm - 1) {
      // The bottom value has split off.
      kk = kk + 1;
      // A split-off value is made non-negative by flipping the matching V column, then bubbled
      // down with swaps of U and V columns to keep the values descending.
      if (s[kk - 1] < 0.0) {
        s[kk - 1] = -s[kk - 1];
        for (int i = 1; i <= n; ++i) v[(i - 1) * n + kk - 1] = -v[(i - 1) * n + kk - 1];
      }
      while (kk != m1 && s[kk - 1] < s[kk]) {
        std::swap(s[kk - 1], s[kk]);
        if (kk < n)
          for (int i = 1; i <= n; ++i) std::swap(v[(i - 1) * n + kk - 1], v[(i - 1) * n + kk]);
        if (kk < m)
          for (int i = 1; i <= m; ++i) std::swap(u[(i - 1) * m + kk - 1], u[(i - 1) * m + kk]);
        kk = kk + 1;
      }
      it = 60;
      mm = mm - 1;
      continue;
    }
    int ks = mm;
    // This looks for a diagonal value that is negligible against its neighbouring super-diagonal
    // entries inside the active block.
    while (ks > kk && std::fabs(s[ks - 1]) != 0.0) {
      double d = 0.0;
      if (ks != mm) d += std::fabs(e[ks - 1]);
      if (ks != kk + 1) d += std::fabs(e[ks - 2]);
      const double dd = std::fabs(s[ks - 1]);
      if (dd > eps * d) {
        ks = ks - 1;
      } else {
        s[ks - 1] = 0.0;
      }
    }
    if (ks == kk) {
      // One QR sweep over the block with the shift from its trailing values.
      kk = kk + 1;
      // Scaling by the largest trailing value keeps the squares below from overflowing. shh is the
      // shift taken from the trailing 2x2 of B^T B.
      double d = std::fabs(s[mm - 1]);
      d = std::max(d, std::fabs(s[mm - 2]));
      d = std::max(d, std::fabs(e[mm - 2]));
      d = std::max(d, std::fabs(s[kk - 1]));
      d = std::max(d, std::fabs(e[kk - 1]));
      const double sm = s[mm - 1] / d, sm1 = s[mm - 2] / d, em1 = e[mm - 2] / d;
      const double sk = s[kk - 1] / d, ek = e[kk - 1] / d;
      const double b = ((sm1 + sm) * (sm1 - sm) + em1 * em1) / 2.0;
      double c = sm * em1;
      c = c * c;
      double shh = 0.0;
      if (b != 0.0 || c != 0.0) {
        shh = std::sqrt(b * b + c);
        if (b < 0.0) shh = -shh;
        shh = c / (b + shh);
      }
      fg[0] = (sk + sm) * (sk - sm) - shh;
      fg[1] = sk * ek;
      // Alternating right and left rotations chase the bulge down the block. The right rotations
      // update V's columns and the left ones U's.
      for (int i = kk; i <= mm - 1; ++i) {
        sss(fg, cs);
        if (i != kk) e[i - 2] = fg[0];
        fg[0] = cs[0] * s[i - 1] + cs[1] * e[i - 1];
        e[i - 1] = cs[0] * e[i - 1] - cs[1] * s[i - 1];
        fg[1] = cs[1] * s[i];
        s[i] = cs[0] * s[i];
        if (cs[0] != 1.0 || cs[1] != 0.0)
          for (int j = 1; j <= n; ++j) {
            const int ix = (j - 1) * n + i - 1, iy = (j - 1) * n + i;
            const double t = cs[0] * v[ix] + cs[1] * v[iy];
            v[iy] = -cs[1] * v[ix] + cs[0] * v[iy];
            v[ix] = t;
          }
        sss(fg, cs);
        s[i - 1] = fg[0];
        fg[0] = cs[0] * e[i - 1] + cs[1] * s[i];
        s[i] = -cs[1] * e[i - 1] + cs[0] * s[i];
        fg[1] = cs[1] * e[i];
        e[i] = cs[0] * e[i];
        if (i < m && (cs[0] != 1.0 || cs[1] != 0.0))
          for (int j = 1; j <= m; ++j) {
            const int ix = (j - 1) * m + i - 1, iy = (j - 1) * m + i;
            const double t = cs[0] * u[ix] + cs[1] * u[iy];
            u[iy] = -cs[1] * u[ix] + cs[0] * u[iy];
            u[ix] = t;
          }
      }
      e[mm - 2] = fg[0];
      it = it - 1;
    } else if (ks == mm) {
      // A negligible value at the bottom: chase the last super-diagonal
      // element out with rotations on V.
      kk = kk + 1;
      fg[1] = e[mm - 2];
      e[mm - 2] = 0.0;
      for (int lk = kk; lk <= mm - 1; ++lk) {
        const int i = mm + kk - lk - 1;
        fg[0] = s[i - 1];
        sss(fg, cs);
        s[i - 1] = fg[0];
        if (i != kk) {
          fg[1] = -cs[1] * e[i - 2];
          e[i - 2] = cs[0] * e[i - 2];
        }
        if (cs[0] != 1.0 || cs[1] != 0.0)
          for (int j = 1; j <= n; ++j) {
            const int ix = (j - 1) * n + i - 1, iy = (j - 1) * n + mm - 1;
            const double t = cs[0] * v[ix] + cs[1] * v[iy];
            v[iy] = -cs[1] * v[ix] + cs[0] * v[iy];
            v[ix] = t;
          }
      }
    } else {
      // A negligible value inside: chase the element to its right out with
      // rotations on U.
      kk = ks + 1;
      fg[1] = e[kk - 2];
      e[kk - 2] = 0.0;
      for (int i = kk; i <= mm; ++i) {
        fg[0] = s[i - 1];
        sss(fg, cs);
        s[i - 1] = fg[0];
        fg[1] = -cs[1] * e[i - 1];
        e[i - 1] = cs[0] * e[i - 1];
        if (cs[0] != 1.0 || cs[1] != 0.0)
          for (int j = 1; j <= m; ++j) {
            const int ix = (j - 1) * m + i - 1, iy = (j - 1) * m + kk - 2;
            const double t = cs[0] * u[ix] + cs[1] * u[iy];
            u[iy] = -cs[1] * u[ix] + cs[0] * u[iy];
            u[ix] = t;
          }
      }
    }
  }
}

// Generalised inverse as V S^+ U^T, written to mtxAP as n by m. SplitUV overwrites this matrix
// with its singular values first, so the original contents are lost.
int CCoordinateCalculate_Matrix::GInvertUV(CCoordinateCalculate_Matrix& mtxAP,
                                           CCoordinateCalculate_Matrix& mtxU,
                                           CCoordinateCalculate_Matrix& mtxV, double eps) {
  const int m = NumRows, n = NumColumns;
  if (!SplitUV(mtxU, mtxV, eps)) return 0;
  if (!mtxAP.Init(n, m)) return 0;
  if (m <= 0 || n <= 0) return 1;
  const int lim = std::min(m, n);
  int r = 0;
  while (r < lim && Data[r * n + r] != 0.0) ++r;
  const double* u = mtxU.Data;
  const double* v = mtxV.Data;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      double sum = 0.0;
      // Since mtxV holds V transposed, v[l*n+i] is V(i, l), while u[j*m+l] is U(j, l).
      for (int l = 0; l < r; ++l) sum += v[l * n + i] * u[j * m + l] / Data[l * n + l];
      mtxAP.Data[i * m + j] = sum;
    }
  return 1;
}

// Householder tridiagonalisation of a symmetric matrix (lower triangle read).
int CCoordinateCalculate_Matrix::MakeSymTri(CCoordinateCalculate_Matrix& mtxQ,
                                            CCoordinateCalculate_Matrix& mtxT, double dblB[],
                                            double dblC[]) {
  const int n = NumColumns;
  if (!mtxQ.Init(n, n) || !mtxT.Init(n, n) || !dblB || !dblC) return 0;
  if (n <= 0) return 1;
  if (!Data || NumRows < n) return 0;
  double* q = mtxQ.Data;
  double* b = dblB;
  double* c = dblC;
  for (int i = 0; i < n * n; ++i) q[i] = Data[i];
  // Rows are reduced from the last one upward. h is the squared norm of the part of row i left of
  // the diagonal, and it is only summed when i > 1.
  for (int i = n - 1; i >= 1; --i) {
    double h = 0.0;
    if (i > 1)
      for (int k = 0; k <= i - 1; ++k) h += q[i * n + k] * q[i * n + k];
    if (h == 0.0) {
      // With nothing to annihilate, the sub-diagonal entry is the element itself when i == 1, and
      // zero otherwise.
      c[i] = (i == 1) ? q[i * n + i - 1] : 0.0;
      b[i] = 0.0;
    } else {
      c[i] = std::sqrt(h);
      const int u = i * n + i - 1;
      // The norm takes the sign opposite to q[u], so the subtraction below adds magnitudes and
      // does not cancel.
      if (q[u] > 0.0) c[i] = -c[i];
      h = h - q[u] * c[i];
      q[u] = q[u] - c[i];
      double f = 0.0;
      for (int j = 0; j <= i - 1; ++j) {
        // The scaled Householder vector is stored above the diagonal, and c[j] temporarily holds
        // the product A u / h.
        q[j * n + i] = q[i * n + j] / h;
        double g = 0.0;
        for (int k = 0; k <= j; ++k) g += q[j * n + k] * q[i * n + k];
        for (int k = j + 1; k <= i - 1; ++k) g += q[k * n + j] * q[i * n + k];
        c[j] = g / h;
        f += g * q[j * n + i];
      }
      const double h2 = f / (h + h);
      for (int j = 0; j <= i - 1; ++j) {
        const double ff = q[i * n + j];
        const double g = c[j] - h2 * ff;
        c[j] = g;
        for (int k = 0; k <= j; ++k) q[j * n + k] -= ff * c[k] + g * q[i * n + k];
      }
      b[i] = h;
    }
  }
  // The shift moves each sub-diagonal entry so that c[i] couples i and i+1.
  for (int i = 0; i <= n - 2; ++i) c[i] = c[i + 1];
  c[n - 1] = 0.0;
  b[0] = 0.0;
  // Accumulating the stored reflections turns q into the orthogonal Q, and its diagonal values are
  // gathered into b before q becomes identity-like in the leading rows and columns.
  for (int i = 0; i < n; ++i) {
    if (b[i] != 0.0 && i >= 1)
      for (int j = 0; j <= i - 1; ++j) {
        double g = 0.0;
        for (int k = 0; k <= i - 1; ++k) g += q[i * n + k] * q[k * n + j];
        for (int k = 0; k <= i - 1; ++k) q[k * n + j] -= g * q[k * n + i];
      }
    b[i] = q[i * n + i];
    q[i * n + i] = 1.0;
    for (int j = 0; j <= i - 1; ++j) {
      q[i * n + j] = 0.0;
      q[j * n + i] = 0.0;
    }
  }
  double* t = mtxT.Data;
  for (int i = 0; i < n * n; ++i) t[i] = 0.0;
  for (int i = 0; i < n; ++i) t[i * n + i] = b[i];
  for (int j = 0; j + 1 < n; ++j) {
    t[(j + 1) * n + j] = c[j];
    t[j * n + j + 1] = c[j];
  }
  return 1;
}

// QL with implicit shifts on the tridiagonal (b, c); Q accumulates.
int CCoordinateCalculate_Matrix::SymTriEigenv(double dblB[], double dblC[],
                                              CCoordinateCalculate_Matrix& mtxQ, int nMaxIt,
                                              double eps) {
  const int n = mtxQ.NumColumns;
  if (n <= 0) return 1;
  if (!dblB || !dblC || !mtxQ.Data || mtxQ.NumRows < n) return 0;
  double* b = dblB;
  double* c = dblC;
  double* q = mtxQ.Data;
  c[n - 1] = 0.0;
  double d = 0.0, f = 0.0;
  for (int j = 0; j < n; ++j) {
    int it = 0;
    // d is a running maximum of eps * (|b| + |c|), used as the test for a negligible sub-diagonal
    // entry.
    d = std::max(d, eps * (std::fabs(b[j]) + std::fabs(c[j])));
    int m = j;
    while (m <= n - 1 && std::fabs(c[m]) > d) ++m;
    if (m == n) m = n - 1;  // c(n-1) = 0 always ends the search
    if (m != j) {
      do {
        if (it == nMaxIt) return 0;
        ++it;
        double g = b[j];
        // The shift comes from the leading 2x2 of the unreduced block and is subtracted from all
        // later diagonal values. f accumulates these shifts, and they are added back to b[j] once
        // it converges.
        double p = (b[j + 1] - g) / (2.0 * c[j]);
        double r = std::sqrt(p * p + 1.0);
        b[j] = p >= 0.0 ? c[j] / (p + r) : c[j] / (p - r);
        double h = g - b[j];
        for (int i = j + 1; i < n; ++i) b[i] -= h;
        f += h;
        p = b[m];
        double e = 1.0, s = 0.0;
        for (int i = m - 1; i >= j; --i) {
          g = e * c[i];
          h = e * p;
          // Dividing by whichever of p and c[i] is larger keeps the rotation's square root from
          // overflowing.
          if (std::fabs(p) >= std::fabs(c[i])) {
            e = c[i] / p;
            r = std::sqrt(e * e + 1.0);
            c[i + 1] = s * p * r;
            s = e / r;
            e = 1.0 / r;
          } else {
            e = p / c[i];
            r = std::sqrt(e * e + 1.0);
            c[i + 1] = s * c[i] * r;
            s = 1.0 / r;
            e = e / r;
          }
          p = e * b[i] - s * g;
          b[i + 1] = h + s * (e * g + s * b[i]);
          // Each rotation is applied to columns i and i+1 of Q.
          for (int k = 0; k < n; ++k) {
            const int u = k * n + i + 1, v = u - 1;
            h = q[u];
            q[u] = s * q[v] + e * h;
            q[v] = e * q[v] - s * h;
          }
        }
        c[j] = s * p;
        b[j] = e * p;
      } while (std::fabs(c[j]) > d);
    }
    b[j] += f;
  }
  // Ascending order; on ties the last index holding the smallest.
  for (int i = 0; i < n - 1; ++i) {
    int k = i;
    double p = b[i];
    // Worked: b = {3, 1, 1} picks index 2 for i = 0 because ties use <=, giving {1, 1, 3} with
    // columns 0 and 2 of Q swapped.
    for (int j = i + 1; j < n; ++j)
      if (b[j] <= p) {
        k = j;
        p = b[j];
      }
    if (k != i) {
      b[k] = b[i];
      b[i] = p;
      for (int j = 0; j < n; ++j) std::swap(q[j * n + i], q[j * n + k]);
    }
  }
  return 1;
}

// Reduction to upper Hessenberg form by stabilised elementary similarity
// transformations.
void CCoordinateCalculate_Matrix::MakeHberg() {
  // The matrix is overwritten with a similar upper Hessenberg matrix, and the transformations are
  // not kept.
  const int n = NumColumns;
  if (!Data || NumRows < n) return;
  double* a = Data;
  for (int k = 1; k <= n - 2; ++k) {
    double d = 0.0;
    int piv = k;
    // The pivot is the entry of largest magnitude in column k-1 at or below row k. A column that
    // is already zero there is skipped.
    for (int j = k; j < n; ++j) {
      const double t = a[j * n + k - 1];
      if (std::fabs(t) > std::fabs(d)) {
        d = t;
        piv = j;
      }
    }
    if (d == 0.0) continue;
    // Swapping rows and the matching columns keeps the matrix similar to the original.
    if (piv != k) {
      for (int j = k - 1; j < n; ++j) std::swap(a[piv * n + j], a[k * n + j]);
      for (int j = 0; j < n; ++j) std::swap(a[j * n + piv], a[j * n + k]);
    }
    for (int i = k + 1; i < n; ++i) {
      const double t = a[i * n + k - 1] / d;
      a[i * n + k - 1] = 0.0;
      for (int j = k; j < n; ++j) a[i * n + j] -= t * a[k * n + j];
      // Adding t times column i to column k undoes the row operation above, so the eigenvalues are
      // preserved.
      for (int j = 0; j < n; ++j) a[j * n + k] += t * a[j * n + i];
    }
  }
}

// Francis double-shift QR on an upper Hessenberg matrix.
int CCoordinateCalculate_Matrix::HBergEigenv(double dblU[], double dblV[], int nMaxIt,
                                             double eps) {
  const int n = NumColumns;
  if (n <= 0) return 1;
  if (!Data || !dblU || !dblV || NumRows < n) return 0;
  double* a = Data;
  double* u = dblU;
  double* v = dblV;
  int it = 0, m = n;
  while (m != 0) {
    int l = m - 1;
    // l moves up until a sub-diagonal entry is negligible against its two diagonal neighbours,
    // which marks the top of the active block.
    while (l > 0 && std::fabs(a[l * n + l - 1]) >
                        eps * (std::fabs(a[(l - 1) * n + l - 1]) + std::fabs(a[l * n + l])))
      l = l - 1;
    if (l == m - 1) {
      u[m - 1] = a[(m - 1) * n + m - 1];
      v[m - 1] = 0.0;
      m = m - 1;
      it = 0;
      continue;
    }
    int ii = (m - 1) * n + m - 1, jj = (m - 1) * n + m - 2;
    int kk = (m - 2) * n + m - 1, ll = (m - 2) * n + m - 2;
    // A 2x2 block has eigenvalues that are roots of x^2 + b x + c, with b = -trace and c = det.
    // Worked: trace 5 and det 6 give w = 1, one root (5+1)/2 = 3, and the other 6/3 = 2. For w <=
    // 0 the result is the pair -b/2 ± i y/2.
    if (l == m - 2) {
      const double b = -(a[ii] + a[ll]);
      const double c = a[ii] * a[ll] - a[jj] * a[kk];
      const double w = b * b - 4.0 * c;
      const double y = std::sqrt(std::fabs(w));
      if (w > 0.0) {
        const double xy = b < 0.0 ? -1.0 : 1.0;
        u[m - 1] = (-b - xy * y) / 2.0;
        u[m - 2] = c / u[m - 1];
        v[m - 1] = 0.0;
        v[m - 2] = 0.0;
      } else {
        u[m - 1] = -b / 2.0;
        u[m - 2] = u[m - 1];
        v[m - 1] = y / 2.0;
        v[m - 2] = -v[m - 1];
      }
      m = m - 2;
      it = 0;
      continue;
    }
    if (it >= nMaxIt) return 0;
    ++it;
    // The entries two and three below the diagonal are cleared because the bulge of each sweep
    // uses them.
    for (int j = l + 2; j <= m - 1; ++j) a[j * n + j - 2] = 0.0;
    for (int j = l + 3; j <= m - 1; ++j) a[j * n + j - 3] = 0.0;
    for (int k = l; k <= m - 2; ++k) {
      double p, q, r, x, y;
      if (k != l) {
        p = a[k * n + k - 1];
        q = a[(k + 1) * n + k - 1];
        r = 0.0;
        if (k != m - 2) r = a[(k + 2) * n + k - 1];
      } else {
        // The first step builds the start of the first column of (H - s1)(H - s2), using the trace
        // x and determinant y of the trailing 2x2. Later steps take the bulge left by the previous
        // reflection.
        x = a[ii] + a[ll];
        y = a[ll] * a[ii] - a[kk] * a[jj];
        ii = l * n + l;
        jj = l * n + l + 1;
        kk = (l + 1) * n + l;
        ll = (l + 1) * n + l + 1;
        p = a[ii] * (a[ii] - x) + a[jj] * a[kk] + y;
        q = a[kk] * (a[ii] + a[ll] - x);
        r = a[kk] * a[(l + 2) * n + l + 1];
      }
      if (std::fabs(p) + std::fabs(q) + std::fabs(r) != 0.0) {
        const double xy = p < 0.0 ? -1.0 : 1.0;
        // s gets p's sign so that p + s never cancels. The reflector has order 3, or 2 on the last
        // step.
        const double s = xy * std::sqrt(p * p + q * q + r * r);
        if (k != l) a[k * n + k - 1] = -s;
        const double e = -q / s, f = -r / s;
        x = -p / s;
        y = -x - f * r / (p + s);
        const double g = e * r / (p + s);
        const double z = -x - e * q / (p + s);
        for (int j = k; j <= m - 1; ++j) {
          const int i1 = k * n + j, i2 = (k + 1) * n + j;
          p = x * a[i1] + e * a[i2];
          q = e * a[i1] + y * a[i2];
          r = f * a[i1] + g * a[i2];
          if (k != m - 2) {
            const int i3 = (k + 2) * n + j;
            p += f * a[i3];
            q += g * a[i3];
            r += z * a[i3];
            a[i3] = r;
          }
          a[i2] = q;
          a[i1] = p;
        }
        // Rows stop at min(k+3, m-1) because entries further down in these columns are zero in the
        // Hessenberg form.
        int jmax = k + 3;
        if (jmax >= m - 1) jmax = m - 1;
        for (int i = l; i <= jmax; ++i) {
          const int i1 = i * n + k, i2 = i * n + k + 1;
          p = x * a[i1] + e * a[i2];
          q = e * a[i1] + y * a[i2];
          r = f * a[i1] + g * a[i2];
          if (k != m - 2) {
            const int i3 = i * n + k + 2;
            p += f * a[i3];
            q += g * a[i3];
            r += z * a[i3];
            a[i3] = r;
          }
          a[i2] = q;
          a[i1] = p;
        }
      }
    }
  }
  return 1;
}

namespace {

// One Jacobi rotation eliminating a(p, q), p > q; E accumulates.
void JacobiRotate(double* a, double* v, int n, int p, int q) {
  // x = -a(p,q) and y = (a(q,q) - a(p,p)) / 2 give the rotation's sine sn and cosine cn.
  const int u = p * n + q, w = p * n + p, t = q * n + p, s = q * n + q;
  const double x = -a[u], y = (a[s] - a[w]) / 2.0;
  double omega = x / std::sqrt(x * x + y * y);
  if (y < 0.0) omega = -omega;
  double sn = 1.0 + std::sqrt(1.0 - omega * omega);
  sn = omega / std::sqrt(2.0 * sn);
  const double cn = std::sqrt(1.0 - sn * sn);
  const double fm = a[w];
  // The two diagonal entries are updated in closed form, and the eliminated pair is set to exactly
  // zero rather than computed.
  a[w] = fm * cn * cn + a[s] * sn * sn + a[u] * omega;
  a[s] = fm * sn * sn + a[s] * cn * cn - a[u] * omega;
  a[u] = 0.0;
  a[t] = 0.0;
  // Row and then column updates of p and q keep a symmetric, and the final loop rotates the same
  // columns of v to accumulate eigenvectors.
  for (int j = 0; j < n; ++j)
    if (j != p && j != q) {
      const int i1 = p * n + j, i2 = q * n + j;
      const double f = a[i1];
      a[i1] = f * cn + a[i2] * sn;
      a[i2] = -f * sn + a[i2] * cn;
    }
  for (int i = 0; i < n; ++i)
    if (i != p && i != q) {
      const int i1 = i * n + p, i2 = i * n + q;
      const double f = a[i1];
      a[i1] = f * cn + a[i2] * sn;
      a[i2] = -f * sn + a[i2] * cn;
    }
  for (int i = 0; i < n; ++i) {
    const int i1 = i * n + p, i2 = i * n + q;
    const double f = v[i1];
    v[i1] = f * cn + v[i2] * sn;
    v[i2] = -f * sn + v[i2] * cn;
  }
}

}  // namespace

// Classic Jacobi method for a symmetric matrix: each step rotates away the largest entry below the
// diagonal until every one is under eps. It allows at most nMaxIt rotations, because count starts
// at 1. The eigenvalues end on the diagonal of Data, and mtxEigenVector starts as the identity.
int CCoordinateCalculate_Matrix::JacobiEigenv(double dblEigenValue[],
                                              CCoordinateCalculate_Matrix& mtxEigenVector,
                                              int nMaxIt, double eps) {
  const int n = NumColumns;
  if (!mtxEigenVector.MakeUnitMatrix(n)) return 0;
  if (n <= 0) return 1;
  if (!Data || !dblEigenValue || NumRows < n) return 0;
  double* a = Data;
  int count = 1;
  for (;;) {
    double fm = 0.0;
    int p = 0, q = 0;
    for (int i = 1; i < n; ++i)
      for (int j = 0; j < i; ++j) {
        const double d = std::fabs(a[i * n + j]);
        if (d > fm) {
          fm = d;
          p = i;
          q = j;
        }
      }
    if (fm < eps) {
      for (int i = 0; i < n; ++i) dblEigenValue[i] = a[i * n + i];
      return 1;
    }
    if (count > nMaxIt) return 0;
    ++count;
    JacobiRotate(a, mtxEigenVector.Data, n, p, q);
  }
}

// Threshold Jacobi: a fixed threshold removes every below-diagonal entry that exceeds it,
// rescanning from the start after each rotation. The threshold then shrinks by a factor n, and the
// process stops once it falls below eps.
int CCoordinateCalculate_Matrix::JacobiEigenv2(double dblEigenValue[],
                                               CCoordinateCalculate_Matrix& mtxEigenVector,
                                               double eps) {
  const int n = NumColumns;
  if (!mtxEigenVector.MakeUnitMatrix(n)) return 0;
  if (n <= 0) return 1;
  if (!Data || !dblEigenValue || NumRows < n) return 0;
  double* a = Data;
  // A NaN or infinite element has no eigenvalues to find.
  for (int i = 0; i < n * n; ++i)
    if (!std::isfinite(a[i])) return 0;
  double theta = 0.0;
  for (int i = 1; i < n; ++i)
    for (int j = 0; j < i; ++j) theta += a[i * n + j] * a[i * n + j];
  // The starting threshold is the norm of all off-diagonal entries, with the lower triangle
  // counted twice, before the first division by n. Worked: n = 3 and a norm of 6 give thresholds
  // 2, 0.667 and so on.
  theta = std::sqrt(2.0 * theta);
  // An eps <= 0 never meets the threshold test: the number of threshold
  // passes and of rotations is bounded.
  const long maxRotations = 1000L + 200L * n * n;
  long rotations = 0;
  for (int pass = 0; pass < 4000; ++pass) {
    theta = theta / n;
    for (;;) {
      int p = -1, q = -1;
      for (int i = 1; i < n && p < 0; ++i)
        for (int j = 0; j < i; ++j)
          if (std::fabs(a[i * n + j]) > theta) {
            p = i;
            q = j;
            break;
          }
      if (p < 0) break;
      if (++rotations > maxRotations) return 0;
      JacobiRotate(a, mtxEigenVector.Data, n, p, q);
    }
    if (theta < eps) {
      for (int i = 0; i < n; ++i) dblEigenValue[i] = a[i * n + i];
      return 1;
    }
  }
  return 0;
}

// General matrix: special inverses, determinants, rank and the LU and QR
// factorisations, all in place on the row-major storage.
#include <cmath>
#include <utility>
#include <vector>

#include "cartwell/CoordinateCalculate_Matrix.h"

// Gauss-Jordan inversion of a symmetric positive definite matrix with cyclic
// renumbering; reads the lower triangle and the diagonal.
int CCoordinateCalculate_Matrix::InvertSsgj() {
  // The matrix is taken as square of order NumColumns, and each pass pivots on the top-left
  // element a[0].
  const int n = NumColumns;
  if (n <= 0) return 1;
  if (!Data) return 0;
  double* a = Data;
  std::vector<double> t(n, 0.0);
  for (int k = 0; k < n; ++k) {
    const double w = a[0];
    if (w == 0.0) return 0;
    const int m = n - k - 1;
    for (int i = 1; i < n; ++i) {
      const double g = a[i * n];
      t[i] = g / w;
      if (i <= m) t[i] = -t[i];
      // Each pass moves the lower triangle up and left by one row and column. This puts the next
      // pivot at a[0], so after n passes every index is back in its place.
      for (int j = 1; j <= i; ++j) a[(i - 1) * n + j - 1] = a[i * n + j] + g * t[j];
    }
    // The reciprocal pivot goes to the freed bottom-right corner. For n = 1 with a = [4], a single
    // pass leaves 0.25.
    a[n * n - 1] = 1.0 / w;
    for (int i = 1; i < n; ++i) a[(n - 1) * n + i - 1] = t[i];
  }
  // Only the lower triangle was updated, so mirroring it upward restores the full symmetric
  // inverse.
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j) a[i * n + j] = a[j * n + i];
  return 1;
}

// Trench's algorithm; reads the first row and the first column only and
// writes nothing unless the inverse exists.
int CCoordinateCalculate_Matrix::InvertTrench() {
  const int n = NumColumns;
  if (n <= 0) return 1;
  if (!Data || NumRows < n) return 0;
  std::vector<double> t(n), tt(n), c(n, 0.0), r(n, 0.0), p(n, 0.0);
  for (int j = 0; j < n; ++j) {
    t[j] = GetElement(0, j);
    tt[j] = GetElement(j, 0);
  }
  if (t[0] == 0.0) return 0;
  // Working in the scratch array b leaves Data untouched on every early return.
  std::vector<double> b(static_cast<size_t>(n) * n, 0.0);
  double lambda = t[0];
  if (n > 1) {
    c[0] = tt[1] / t[0];
    r[0] = t[1] / t[0];
    lambda = t[0] - t[1] * c[0];
    if (lambda == 0.0) return 0;
    // Each pass grows the forward and backward solutions c and r by one order, with lambda as the
    // running prediction error.
    for (int k = 0; k <= n - 3; ++k) {
      double s = 0.0;
      for (int j = 1; j <= k + 1; ++j) s += c[k + 1 - j] * tt[j];
      s = (s - tt[k + 2]) / lambda;
      for (int i = 0; i <= k; ++i) p[i] = c[i] + s * r[k - i];
      c[k + 1] = -s;
      s = 0.0;
      for (int j = 1; j <= k + 1; ++j) s += r[k + 1 - j] * t[j];
      s = (s - t[k + 2]) / lambda;
      for (int i = 0; i <= k; ++i) {
        r[i] = r[i] + s * c[k - i];
        c[k - i] = p[k - i];
      }
      r[k + 1] = -s;
      double sum = 0.0;
      for (int j = 1; j <= k + 2; ++j) sum += t[j] * c[j - 1];
      lambda = t[0] - sum;
      if (lambda == 0.0) return 0;
    }
  }
  // The first row and first column of the inverse come straight from r, c and lambda.
  b[0] = 1.0 / lambda;
  for (int i = 0; i <= n - 2; ++i) {
    b[i + 1] = -r[i] / lambda;
    b[static_cast<size_t>(i + 1) * n] = -c[i] / lambda;
  }
  // Each interior element is its upper-left neighbour plus two products of c with border values.
  for (int i = 0; i <= n - 2; ++i)
    for (int j = 0; j <= n - 2; ++j)
      b[static_cast<size_t>(i + 1) * n + j + 1] =
          b[static_cast<size_t>(i) * n + j] - c[i] * b[j + 1] + c[n - j - 2] * b[n - i - 1];
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) Data[i * NumColumns + j] = b[static_cast<size_t>(i) * n + j];
  return 1;
}

// Gaussian elimination with full pivoting.
double CCoordinateCalculate_Matrix::DetGauss() {
  const int n = NumColumns;
  if (n <= 0) return 1.0;
  if (!Data) return 0.0;
  double* a = Data;
  double f = 1.0, det = 1.0;
  // Only n-1 pivots are eliminated here; the last diagonal entry is multiplied in at the return.
  for (int k = 0; k <= n - 2; ++k) {
    double q = 0.0;
    int is = k, js = k;
    for (int i = k; i < n; ++i)
      for (int j = k; j < n; ++j) {
        const double d = std::fabs(a[i * n + j]);
        if (d > q) {
          q = d;
          is = i;
          js = j;
        }
      }
    // There is no tolerance, so only an exactly zero remaining block gives determinant zero.
    if (q == 0.0) return 0.0;
    if (is != k) {
      // Each row or column swap flips the sign. With [[1,2],[3,4]], both swaps bring 4 to the
      // corner, the sign stays positive, 4 * (1 - 0.5*3) = -2.
      f = -f;
      for (int j = k; j < n; ++j) std::swap(a[k * n + j], a[is * n + j]);
    }
    if (js != k) {
      f = -f;
      for (int i = k; i < n; ++i) std::swap(a[i * n + js], a[i * n + k]);
    }
    const double piv = a[k * n + k];
    det *= piv;
    for (int i = k + 1; i < n; ++i) {
      const double d = a[i * n + k] / piv;
      for (int j = k + 1; j < n; ++j) a[i * n + j] -= d * a[k * n + j];
    }
  }
  return f * det * a[n * n - 1];
}

// Rank by Gaussian elimination with full pivoting; no tolerance.
int CCoordinateCalculate_Matrix::RankGauss() {
  const int m = NumRows, n = NumColumns;
  if (m <= 0 || n <= 0 || !Data) return 0;
  double* a = Data;
  // The rank can be at most min(m, n). Data is destroyed, and row and column swaps need no sign
  // bookkeeping here.
  const int nn = m < n ? m : n;
  int count = 0;
  for (int l = 0; l < nn; ++l) {
    double q = 0.0;
    int is = l, js = l;
    for (int i = l; i < m; ++i)
      for (int j = l; j < n; ++j) {
        const double d = std::fabs(a[i * n + j]);
        if (d > q) {
          q = d;
          is = i;
          js = j;
        }
      }
    // The count stops at the first remaining block that is exactly zero, so rounding residue still
    // counts towards the rank.
    if (q == 0.0) return count;
    ++count;
    if (is != l)
      for (int j = l; j < n; ++j) std::swap(a[l * n + j], a[is * n + j]);
    if (js != l)
      for (int i = l; i < m; ++i) std::swap(a[i * n + js], a[i * n + l]);
    for (int i = l + 1; i < m; ++i) {
      const double d = a[i * n + l] / a[l * n + l];
      for (int j = l + 1; j < n; ++j) a[i * n + j] -= d * a[l * n + j];
    }
  }
  return count;
}

// Cholesky factor A = L L^T (lower triangle), and det A.
int CCoordinateCalculate_Matrix::DetCholesky(double* dblDet) {
  const int n = NumColumns;
  if (n <= 0) {
    if (dblDet) *dblDet = 1.0;
    return 1;
  }
  if (!Data || !dblDet) return 0;
  double* a = Data;
  if (a[0] <= 0.0) return 0;
  a[0] = std::sqrt(a[0]);
  // d gathers the product of L's diagonal, and det A is its square. With [[4,2],[2,5]]: L =
  // [[2,0],[1,2]], d = 4, det = 16.
  double d = a[0];
  for (int i = 1; i < n; ++i) a[i * n] /= a[0];
  for (int j = 1; j < n; ++j) {
    double& ajj = a[j * n + j];
    for (int k = 0; k < j; ++k) ajj -= a[j * n + k] * a[j * n + k];
    // The negated test also rejects NaN as well as zero or negative values.
    if (!(ajj > 0.0)) return 0;
    ajj = std::sqrt(ajj);
    d *= ajj;
    for (int i = j + 1; i < n; ++i) {
      double& aij = a[i * n + j];
      for (int k = 0; k < j; ++k) aij -= a[i * n + k] * a[j * n + k];
      aij /= ajj;
    }
  }
  *dblDet = d * d;
  // Clearing the upper triangle leaves Data holding L alone.
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j) a[i * n + j] = 0.0;
  return 1;
}

// Doolittle LU without pivoting.
int CCoordinateCalculate_Matrix::SplitLU(CCoordinateCalculate_Matrix& mtxL,
                                         CCoordinateCalculate_Matrix& mtxU) {
  const int n = NumColumns;
  // Both outputs are sized before this matrix is checked.
  if (!mtxL.Init(n, n) || !mtxU.Init(n, n)) return 0;
  if (n <= 0) return 1;
  if (!Data) return 0;
  double* a = Data;
  for (int k = 0; k <= n - 2; ++k) {
    const double piv = a[k * n + k];
    // With no pivoting, a zero leading element fails even when the matrix is invertible, for
    // example [[0,1],[1,0]].
    if (piv == 0.0) return 0;
    // Multipliers are kept below the diagonal, U on and above it; L's unit diagonal is implied.
    for (int i = k + 1; i < n; ++i) a[i * n + k] /= piv;
    for (int i = k + 1; i < n; ++i)
      for (int j = k + 1; j < n; ++j) a[i * n + j] -= a[i * n + k] * a[k * n + j];
  }
  double* l = mtxL.Data;
  double* u = mtxU.Data;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) {
      l[i * n + j] = a[i * n + j];
      u[i * n + j] = 0.0;
    }
    l[i * n + i] = 1.0;
    u[i * n + i] = a[i * n + i];
    for (int j = i + 1; j < n; ++j) {
      l[i * n + j] = 0.0;
      u[i * n + j] = a[i * n + j];
    }
  }
  return 1;
}

// Householder QR: this matrix becomes R, Q the orthogonal factor.
int CCoordinateCalculate_Matrix::SplitQR(CCoordinateCalculate_Matrix& mtxQ) {
  const int m = NumRows, n = NumColumns;
  if (m < n) return 0;
  if (!mtxQ.MakeUnitMatrix(m)) return 0;
  if (m <= 0 || n <= 0) return 1;
  if (!Data) return 0;
  double* a = Data;
  double* q = mtxQ.Data;
  // A square matrix has nothing below its last diagonal element, so its final column needs no
  // reflector.
  const int nn = (m == n) ? m - 1 : n;
  for (int k = 0; k < nn; ++k) {
    double u = 0.0;
    // Scaling by the largest magnitude keeps the sum of squares from overflowing.
    for (int i = k; i < m; ++i) {
      const double w = std::fabs(a[i * n + k]);
      if (w > u) u = w;
    }
    if (u == 0.0) return 0;
    double alpha = 0.0;
    for (int i = k; i < m; ++i) {
      const double t = a[i * n + k] / u;
      alpha += t * t;
    }
    const int l = k * n + k;
    // Giving alpha the sign opposite a[l] avoids cancellation in alpha - a[l].
    if (a[l] > 0.0) u = -u;
    alpha = u * std::sqrt(alpha);
    // u is the length of x - alpha e1, so dividing by it yields a unit Householder vector stored
    // in column k.
    u = std::sqrt(2.0 * alpha * (alpha - a[l]));
    if (u + 1.0 != 1.0) {
      a[l] = (a[l] - alpha) / u;
      for (int i = k + 1; i < m; ++i) a[i * n + k] /= u;
      // The same reflection is applied to Q, which gathers H_k ... H_1.
      for (int j = 0; j < m; ++j) {
        double t = 0.0;
        for (int jj = k; jj < m; ++jj) t += a[jj * n + k] * q[jj * m + j];
        for (int i = k; i < m; ++i) q[i * m + j] -= 2.0 * t * a[i * n + k];
      }
      for (int j = k + 1; j < n; ++j) {
        double t = 0.0;
        for (int jj = k; jj < m; ++jj) t += a[jj * n + k] * a[jj * n + j];
        for (int i = k; i < m; ++i) a[i * n + j] -= 2.0 * t * a[i * n + k];
      }
      a[l] = alpha;
      for (int i = k + 1; i < m; ++i) a[i * n + k] = 0.0;
    }
  }
  // The transpose turns that product into Q, so that the original matrix equals Q R.
  for (int i = 0; i < m - 1; ++i)
    for (int j = i + 1; j < m; ++j) std::swap(q[i * m + j], q[j * m + i]);
  return 1;
}

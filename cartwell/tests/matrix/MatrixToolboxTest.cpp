// Determinants, rank, special inverses, factorisations, singular values and
// eigenvalues of the general matrix against numpy/scipy, on random matrices
// and small worked ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "cartwell/CoordinateCalculate_Matrix.h"
#include "geodesy_support/Peers.h"

using Matrix = CCoordinateCalculate_Matrix;

namespace {

// Fails the test, rather than skipping it, when the Python interpreter cannot import scipy.linalg;
// stderr is discarded, and st starts at -1 so that a status RunCommand leaves unset also counts as
// failure.
#define REQUIRE_SCIPY()                                                                         \
  do {                                                                                          \
    int st = -1;                                                                                \
    platform::testing::RunCommand(geotest::Python() + " -c 'import scipy.linalg' 2>/dev/null", \
                                  &st);                                                         \
    if (st != 0) FAIL() << "python3-scipy is missing: run scripts/install-deps.sh";            \
  } while (0)

// Fills an m by n matrix row by row from a Mersenne Twister seeded with seed, uniform in [lo, hi);
// the same seed always gives the same matrix, so each test's reference run sees the same input as
// the code under test.
Matrix Random(int m, int n, unsigned seed, double lo = -5, double hi = 5) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(lo, hi);
  Matrix a(m, n);
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < n; ++j) a.SetElement(i, j, d(gen));
  return a;
}

// B Bᵀ is symmetric and positive semi-definite; adding n to every diagonal element makes it
// positive definite, which the Cholesky and symmetric-inverse tests rely on.
Matrix Spd(int n, unsigned seed) {
  Matrix b = Random(n, n, seed);
  Matrix a = b * b.Transpose();
  for (int i = 0; i < n; ++i) a.SetElement(i, i, a.GetElement(i, i) + n);
  return a;
}

// Writes a numpy literal with each element passed through geotest::Num, leaving trailing commas,
// in the form np.array([[a,b,],[c,d,],]).
std::string Py(const Matrix& a) {
  std::string s = "np.array([";
  for (int i = 0; i < a.GetNumRows(); ++i) {
    s += "[";
    for (int j = 0; j < a.GetNumColumns(); ++j) s += geotest::Num(a.GetElement(i, j)) + ",";
    s += "],";
  }
  return s + "])";
}

// Runs numpy/scipy on the script body; returns the printed rows.
std::vector<std::vector<double>> Scipy(const std::string& body) {
  // The script defines out(x), which prints x as 2-D, one row per line of space-separated repr
  // floats; RunPython hands back those lines as rows, so out on an n by n matrix adds n rows and
  // on a vector or list one. A nonzero exit fails the test with the script shown, but the rows are
  // still returned.
  const std::string script =
      "import numpy as np, scipy.linalg as sl\nnp.set_printoptions(precision=17)\n"
      "def out(x):\n    x = np.atleast_2d(np.asarray(x, dtype=float))\n    for r in x: print(' '.join(repr(float(v)) for v in r))\n" +
      body;
  int st = -1;
  auto rows = geotest::RunPython(script, &st);
  EXPECT_EQ(st, 0) << script;
  return rows;
}

// Largest absolute elementwise difference between a and the reference rows starting at row0, which
// picks one printed matrix out of several; at() throws if the reference has too few rows or
// columns.
double MaxDiff(const Matrix& a, const std::vector<std::vector<double>>& b, int row0 = 0) {
  double w = 0;
  for (int i = 0; i < a.GetNumRows(); ++i)
    for (int j = 0; j < a.GetNumColumns(); ++j)
      w = std::max(w, std::fabs(a.GetElement(i, j) - b.at(row0 + i).at(j)));
  return w;
}

// Same difference against another matrix, walking a's shape only.
double MaxDiff(const Matrix& a, const Matrix& b) {
  double w = 0;
  for (int i = 0; i < a.GetNumRows(); ++i)
    for (int j = 0; j < a.GetNumColumns(); ++j) w = std::max(w, std::fabs(a.GetElement(i, j) - b.GetElement(i, j)));
  return w;
}

// Values are row-major: FromRows(2, 2, {1, 2, 3, 4}) has 1, 2 in row 0 and 3, 4 in row 1, so its
// determinant is 1*4 - 2*3 = -2.
Matrix FromRows(int m, int n, std::initializer_list<double> v) {
  std::vector<double> d(v);
  return Matrix(m, n, d.data());
}

}  // namespace

// ---- determinants and rank ----------------------------------------------------

TEST(MatrixToolbox, DeterminantsAndRankMatchNumpy) {
  REQUIRE_SCIPY();
  for (int n : {1, 2, 3, 5, 8}) {
    const Matrix a = Random(n, n, 100 + n);
    const Matrix spd = Spd(n, 200 + n);
    // Reference rows: the first holds both determinants, the next n numpy's lower Cholesky factor,
    // so 1 + n rows in all.
    const auto ref = Scipy("a=" + Py(a) + "\ns=" + Py(spd) + "\nout([np.linalg.det(a), np.linalg.det(s)])\nout(np.linalg.cholesky(s))\n");
    ASSERT_EQ(ref.size(), static_cast<size_t>(1 + n));
    Matrix g = a;
    // Relative tolerance, with an absolute floor of 1e-11 when the determinant is below 1 in size.
    EXPECT_NEAR(g.DetGauss(), ref[0][0], 1e-11 * std::max(1.0, std::fabs(ref[0][0]))) << n;
    Matrix c = spd;
    double det = 0;
    // DetCholesky overwrites c with its lower factor, which is compared with reference rows 1 to
    // n.
    ASSERT_EQ(c.DetCholesky(&det), 1);
    EXPECT_NEAR(det, ref[0][1], 1e-11 * std::fabs(ref[0][1])) << n;
    // The tolerance grows with n: for n = 8 it is 1e-12 * 64 * 10 = 6.4e-10.
    EXPECT_LE(MaxDiff(c, ref, 1), 1e-12 * n * n * 10);
  }
  for (auto shape : {std::pair{3, 5}, std::pair{6, 2}, std::pair{4, 4}}) {
    Matrix a = Random(shape.first, shape.second, 7);
    const auto ref = Scipy("print(np.linalg.matrix_rank(" + Py(a) + "))\n");
    ASSERT_EQ(ref.size(), 1u);
    EXPECT_EQ(a.RankGauss(), static_cast<int>(ref[0][0]));
  }
}

TEST(MatrixToolbox, DeterminantsAndRankWorkedCases) {
  Matrix a = FromRows(2, 2, {1, 2, 3, 4});
  // Exact results: 1*4 - 2*3 = -2, and a zero row gives 0.
  EXPECT_EQ(a.DetGauss(), -2.0);
  Matrix z = FromRows(3, 3, {1, 2, 3, 0, 0, 0, 4, 5, 6});
  EXPECT_EQ(z.DetGauss(), 0.0);
  Matrix one = FromRows(1, 1, {5});
  EXPECT_EQ(one.DetGauss(), 5.0);
  Matrix r1 = FromRows(3, 2, {1, 1, 1, 1, 1, 1});
  EXPECT_EQ(r1.RankGauss(), 1);
  Matrix r2 = FromRows(2, 3, {1, 0, 0, 0, 1, 0});
  EXPECT_EQ(r2.RankGauss(), 2);
  Matrix r0(3, 4);
  EXPECT_EQ(r0.RankGauss(), 0);
  // [[4, 2], [2, 3]] = L Lᵀ with L = [[2, 0], [1, √2]], so det = (2 * √2)² = 8, and the upper
  // triangle of the result is 0.
  Matrix ch = FromRows(2, 2, {4, 2, 2, 3});
  double det = 0;
  ASSERT_EQ(ch.DetCholesky(&det), 1);
  EXPECT_NEAR(det, 8.0, 1e-14);
  EXPECT_EQ(ch.GetElement(0, 0), 2.0);
  EXPECT_EQ(ch.GetElement(0, 1), 0.0);
  EXPECT_EQ(ch.GetElement(1, 0), 1.0);
  EXPECT_DOUBLE_EQ(ch.GetElement(1, 1), std::sqrt(2.0));
  // [[1, 2], [2, 1]] has eigenvalue -1 and is not positive definite: DetCholesky returns 0 and
  // leaves det at 99.
  Matrix notPd = FromRows(2, 2, {1, 2, 2, 1});
  det = 99;
  EXPECT_EQ(notPd.DetCholesky(&det), 0);
  EXPECT_EQ(det, 99);
}

// ---- special inverses ----------------------------------------------------------

TEST(MatrixToolbox, SpecialInversesMatchScipy) {
  REQUIRE_SCIPY();
  for (int n : {1, 2, 4, 7}) {
    Matrix spd = Spd(n, 300 + n);
    std::mt19937 gen(400 + n);
    std::uniform_real_distribution<double> d(-1, 1);
    std::vector<double> col(n), row(n);
    for (int i = 0; i < n; ++i) {
      col[i] = d(gen);
      row[i] = d(gen);
    }
    // With 4 on the diagonal and off-diagonal entries in (-1, 1), the Toeplitz matrix is built so
    // that element (i, j) is col[i - j] on and below the diagonal and row[j - i] above it, the
    // same layout as scipy's toeplitz(c, r).
    col[0] = row[0] = 4.0;
    Matrix toe(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) toe.SetElement(i, j, i >= j ? col[i - j] : row[j - i]);
    std::string c = "[", r = "[";
    for (int i = 0; i < n; ++i) {
      c += geotest::Num(col[i]) + ",";
      r += geotest::Num(row[i]) + ",";
    }
    // Reference rows: n rows of inv(spd), then n rows of the Toeplitz inverse, read below with
    // row0 0 and n.
    const auto ref = Scipy("out(np.linalg.inv(" + Py(spd) + "))\nout(np.linalg.inv(sl.toeplitz(" + c + "]," + r + "])))\n");
    ASSERT_EQ(ref.size(), static_cast<size_t>(2 * n));
    Matrix s = spd;
    ASSERT_EQ(s.InvertSsgj(), 1);
    EXPECT_LE(MaxDiff(s, ref, 0), 1e-13) << n;
    Matrix t = toe;
    ASSERT_EQ(t.InvertTrench(), 1);
    EXPECT_LE(MaxDiff(t, ref, n), 1e-12) << n;
  }
}

TEST(MatrixToolbox, SpecialInversesWorkedCases) {
  Matrix d = FromRows(2, 2, {4, 0, 0, 9});
  ASSERT_EQ(d.InvertSsgj(), 1);
  EXPECT_EQ(d.GetElement(0, 0), 0.25);
  EXPECT_DOUBLE_EQ(d.GetElement(1, 1), 1.0 / 9);
  // InvertSsgj returns 0 on this matrix, whose leading element is 0 though its determinant is -1.
  Matrix z = FromRows(2, 2, {0, 1, 1, 2});
  EXPECT_EQ(z.InvertSsgj(), 0);
  // [[2, 1], [1, 2]] has determinant 3, so its inverse is (1/3) * [[2, -1], [-1, 2]].
  Matrix t = FromRows(2, 2, {2, 1, 1, 2});
  ASSERT_EQ(t.InvertTrench(), 1);
  EXPECT_DOUBLE_EQ(t.GetElement(0, 0), 2.0 / 3);
  EXPECT_DOUBLE_EQ(t.GetElement(0, 1), -1.0 / 3);
  EXPECT_DOUBLE_EQ(t.GetElement(1, 0), -1.0 / 3);
  EXPECT_DOUBLE_EQ(t.GetElement(1, 1), 2.0 / 3);
  Matrix t1 = FromRows(1, 1, {4});
  ASSERT_EQ(t1.InvertTrench(), 1);
  EXPECT_EQ(t1.GetElement(0, 0), 0.25);
  // A singular Toeplitz matrix: InvertTrench returns 0 and leaves the elements as they were.
  Matrix sing = FromRows(2, 2, {1, 1, 1, 1});
  EXPECT_EQ(sing.InvertTrench(), 0);
  EXPECT_EQ(sing.GetElement(0, 0), 1.0);  // unchanged
  // First row 3, 1, 0.5 and first column 3, -1, 2.
  Matrix ns = FromRows(3, 3, {3, 1, 0.5, -1, 3, 1, 2, -1, 3});
  Matrix inv = ns;
  ASSERT_EQ(inv.InvertTrench(), 1);
  Matrix id = ns * inv;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(id.GetElement(i, j), i == j ? 1.0 : 0.0, 1e-15);
}

// ---- LU and QR --------------------------------------------------------------------

TEST(MatrixToolbox, FactorisationsMatchScipy) {
  REQUIRE_SCIPY();
  for (int n : {1, 3, 6}) {
    // Columns dominated by their diagonal: partial pivoting would not pivot.
    Matrix a = Random(n, n, 500 + n);
    // Every diagonal element is at least 10 while off-diagonal ones are below 5 in size, so each
    // column's largest element is on the diagonal and scipy's L and U need no row swaps to compare
    // with SplitLU's.
    for (int j = 0; j < n; ++j) a.SetElement(j, j, 10.0 * n + std::fabs(a.GetElement(j, j)));
    // Reference rows: P in 0 to n-1, L in n to 2n-1, U in 2n to 3n-1.
    const auto ref = Scipy("p,l,u=sl.lu(" + Py(a) + ")\nout(p)\nout(l)\nout(u)\n");
    ASSERT_EQ(ref.size(), static_cast<size_t>(3 * n));
    // A diagonal of ones in P means scipy kept every row in place.
    for (int i = 0; i < n; ++i) ASSERT_EQ(ref[i][i], 1.0) << "scipy pivoted";
    Matrix w = a, L, U;
    ASSERT_EQ(w.SplitLU(L, U), 1);
    EXPECT_LE(MaxDiff(L, ref, n), 1e-14);
    EXPECT_LE(MaxDiff(U, ref, 2 * n), 1e-12);
  }
  for (auto shape : {std::pair{4, 4}, std::pair{6, 3}, std::pair{5, 1}}) {
    const int m = shape.first, n = shape.second;
    const Matrix a = Random(m, n, 600 + m);
    const auto ref = Scipy("q,r=np.linalg.qr(" + Py(a) + ",mode='complete')\nout(np.abs(np.diag(r)))\n");
    ASSERT_EQ(ref.size(), 1u);
    Matrix r = a, q;
    // SplitQR leaves R in r and the m by m factor Q in q.
    ASSERT_EQ(r.SplitQR(q), 1);
    // Signs of the columns of Q may differ from numpy's: compare Q R and |diag R|.
    EXPECT_LE(MaxDiff(q * r, a), 1e-13);
    // Q Qᵀ against an m by m unit matrix checks that Q is orthogonal.
    EXPECT_LE(MaxDiff(q * q.Transpose(), [&] { Matrix i; i.MakeUnitMatrix(m); return i; }()), 1e-14);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(std::fabs(r.GetElement(i, i)), ref[0][i], 1e-12);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < std::min(i, n); ++j) EXPECT_EQ(r.GetElement(i, j), 0.0);
  }
}

TEST(MatrixToolbox, FactorisationWorkedCases) {
  Matrix ex = FromRows(2, 2, {0, 1, 1, 0}), L, U, Q;
  // SplitLU returns 0 on the exchange matrix, whose leading element is 0; SplitQR returns 0 for a
  // wide matrix and for one whose first column is all zero.
  EXPECT_EQ(ex.SplitLU(L, U), 0);
  Matrix wide(2, 3);
  EXPECT_EQ(wide.SplitQR(Q), 0);
  Matrix zeroCol = FromRows(3, 2, {0, 1, 0, 2, 0, 3});
  EXPECT_EQ(zeroCol.SplitQR(Q), 0);
}

// ---- singular values and generalised inverse ---------------------------------------

TEST(MatrixToolbox, SingularValuesMatchNumpy) {
  REQUIRE_SCIPY();
  for (auto shape : {std::pair{4, 4}, std::pair{6, 3}, std::pair{3, 6}, std::pair{1, 1}, std::pair{7, 5}}) {
    const int m = shape.first, n = shape.second;
    SCOPED_TRACE(std::to_string(m) + "x" + std::to_string(n));
    const Matrix a = Random(m, n, 700 + m * 10 + n);
    // Reference rows: row 0 holds the min(m, n) singular values in descending order; pinv is n by
    // m, so n more rows follow, 1 + n in all.
    const auto ref = Scipy("a=" + Py(a) + "\nout(np.linalg.svd(a, compute_uv=False))\nout(np.linalg.pinv(a))\n");
    ASSERT_EQ(ref.size(), static_cast<size_t>(1 + n));
    Matrix s = a, U, V;
    // SplitUV turns s into the diagonal factor so that U * s * V gives back a, with V used as
    // returned and not transposed; its diagonal is matched index by index with numpy's descending
    // list.
    ASSERT_EQ(s.SplitUV(U, V, 1e-15), 1);
    for (int i = 0; i < std::min(m, n); ++i) EXPECT_NEAR(s.GetElement(i, i), ref[0][i], 1e-12);
    EXPECT_LE(MaxDiff(U * s * V, a), 1e-12);
    Matrix g = a, AP, U2, V2;
    // The generalised inverse in AP is compared with pinv in reference rows 1 to n.
    ASSERT_EQ(g.GInvertUV(AP, U2, V2, 1e-15), 1);
    EXPECT_LE(MaxDiff(AP, ref, 1), 1e-12);
  }
}

TEST(MatrixToolbox, SingularValueWorkedCases) {
  Matrix U, V;
  Matrix d = FromRows(2, 2, {-3, 0, 0, 2});
  ASSERT_EQ(d.SplitUV(U, V, 1e-15), 1);
  // Signs move into U or V: a diagonal of -3 and 2 gives singular values 3 and 2.
  EXPECT_EQ(d.GetElement(0, 0), 3.0);
  EXPECT_EQ(d.GetElement(1, 1), 2.0);
  EXPECT_LE(MaxDiff(U * d * V, FromRows(2, 2, {-3, 0, 0, 2})), 1e-15);
  Matrix one = FromRows(1, 1, {-5});
  ASSERT_EQ(one.SplitUV(U, V, 1e-15), 1);
  EXPECT_EQ(one.GetElement(0, 0), 5.0);
  Matrix tall = FromRows(3, 2, {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(tall.SplitUV(U, V, 1e-15), 1);
  // For this 3 by 2 matrix, the third column of U comes out all zero.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(U.GetElement(i, 2), 0.0);
  EXPECT_GT(tall.GetElement(0, 0), tall.GetElement(1, 1));
  // [[1, 2], [2, 4]] is [1, 2]ᵀ[1, 2], so one singular value is 1² + 2² = 5 and the other is 0.
  Matrix rank1 = FromRows(2, 2, {1, 2, 2, 4});
  ASSERT_EQ(rank1.SplitUV(U, V, 1e-15), 1);
  EXPECT_NEAR(rank1.GetElement(0, 0), 5.0, 1e-14);
  EXPECT_NEAR(rank1.GetElement(1, 1), 0.0, 1e-14);
  Matrix AP;
  // The pseudo-inverse of the column (3, 4) is (3, 4) / 25 = (0.12, 0.16).
  Matrix col = FromRows(2, 1, {3, 4});
  ASSERT_EQ(col.GInvertUV(AP, U, V, 1e-15), 1);
  EXPECT_NEAR(AP.GetElement(0, 0), 0.12, 1e-15);
  EXPECT_NEAR(AP.GetElement(0, 1), 0.16, 1e-15);
}

// ---- eigenvalues ------------------------------------------------------------------------

TEST(MatrixToolbox, SymmetricEigenvaluesMatchEigh) {
  REQUIRE_SCIPY();
  for (int n : {2, 3, 6}) {
    SCOPED_TRACE(n);
    Matrix b = Random(n, n, 800 + n);
    const Matrix a = b + b.Transpose();
    // eigh lists the eigenvalues in ascending order, so one reference row.
    const auto ref = Scipy("out(np.linalg.eigh(" + Py(a) + ")[0])\n");
    ASSERT_EQ(ref.size(), 1u);
    // Householder tridiagonal form and QL.
    Matrix w = a, Q, T;
    std::vector<double> bd(n), cd(n);
    // MakeSymTri gives Q and a tridiagonal T with Q T Qᵀ = a, the diagonal in bd and the
    // sub-diagonal in cd; SymTriEigenv then overwrites bd with eigenvalues, matched unsorted
    // against eigh's ascending list, and Q with eigenvectors.
    ASSERT_EQ(w.MakeSymTri(Q, T, bd.data(), cd.data()), 1);
    EXPECT_LE(MaxDiff(Q * T * Q.Transpose(), a), 1e-12);
    ASSERT_EQ(w.SymTriEigenv(bd.data(), cd.data(), Q, 60, 1e-15), 1);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(bd[i], ref[0][i], 1e-12);
    Matrix D(n, n);
    for (int i = 0; i < n; ++i) D.SetElement(i, i, bd[i]);
    // a Q = Q D checks that each column of Q is an eigenvector for the matching entry of bd.
    EXPECT_LE(MaxDiff(a * Q, Q * D), 1e-12);
    // Both Jacobi methods.
    for (int method : {1, 2}) {
      Matrix j = a, E;
      std::vector<double> ev(n);
      // JacobiEigenv takes an extra 1000 argument that JacobiEigenv2 does not; its eigenvalues
      // come out in no set order, so ev is sorted before comparing.
      ASSERT_EQ(method == 1 ? j.JacobiEigenv(ev.data(), E, 1000, 1e-14) : j.JacobiEigenv2(ev.data(), E, 1e-14), 1);
      Matrix De(n, n);
      for (int i = 0; i < n; ++i) De.SetElement(i, i, ev[i]);
      EXPECT_LE(MaxDiff(a * E, E * De), 1e-12) << method;
      std::sort(ev.begin(), ev.end());
      for (int i = 0; i < n; ++i) EXPECT_NEAR(ev[i], ref[0][i], 1e-12) << method;
    }
  }
}

TEST(MatrixToolbox, GeneralEigenvaluesMatchEig) {
  REQUIRE_SCIPY();
  for (int n : {3, 5, 8}) {
    SCOPED_TRACE(n);
    const Matrix a = Random(n, n, 900 + n);
    Matrix h = a;
    // MakeHberg must leave every element below the first sub-diagonal exactly zero.
    h.MakeHberg();
    for (int i = 2; i < n; ++i)
      for (int j = 0; j < i - 1; ++j) EXPECT_EQ(h.GetElement(i, j), 0.0);
    // Reference rows: real and imaginary parts of a's eigenvalues sorted by real then imaginary
    // part (rows 0 and 1), the same for scipy's Hessenberg form (rows 2 and 3), then scipy's trace
    // and ours on one line (row 4).
    const auto ref = Scipy("w=np.linalg.eigvals(" + Py(a) + ")\nw=w[np.lexsort((w.imag,w.real))]\nout(w.real)\nout(w.imag)\n"
                           "h=sl.hessenberg(" + Py(a) + ")\nv=np.linalg.eigvals(" + Py(h) + ")\nv=v[np.lexsort((v.imag,v.real))]\nout(v.real)\nout(v.imag)\n"
                           "print(np.trace(h), np.trace(" + Py(h) + "))\n");
    ASSERT_EQ(ref.size(), 5u);
    // Our Hessenberg form and scipy's are similar to the input: same spectrum and trace.
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(ref[2][i], ref[0][i], 1e-10);
      EXPECT_NEAR(ref[3][i], ref[1][i], 1e-10);
    }
    EXPECT_NEAR(ref[4][0], ref[4][1], 1e-11);
    std::vector<double> u(n), v(n);
    ASSERT_EQ(h.HBergEigenv(u.data(), v.data(), 60, 1e-15), 1);
    std::vector<std::complex<double>> z;
    for (int i = 0; i < n; ++i) z.emplace_back(u[i], v[i]);
    // Sorted the same way as numpy's lexsort above, real part first, then imaginary.
    std::sort(z.begin(), z.end(), [](auto x, auto y) { return x.real() != y.real() ? x.real() < y.real() : x.imag() < y.imag(); });
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(z[i].real(), ref[0][i], 1e-10);
      EXPECT_NEAR(z[i].imag(), ref[1][i], 1e-10);
    }
  }
}

TEST(MatrixToolbox, EigenvalueWorkedCasesAndLimits) {
  Matrix a = FromRows(2, 2, {2, 1, 1, 2}), Q, T;
  double b[2], c[2];
  ASSERT_EQ(a.MakeSymTri(Q, T, b, c), 1);
  ASSERT_EQ(a.SymTriEigenv(b, c, Q, 30, 1e-15), 1);
  EXPECT_NEAR(b[0], 1.0, 1e-15);
  EXPECT_NEAR(b[1], 3.0, 1e-15);
  ASSERT_EQ(a.MakeSymTri(Q, T, b, c), 1);
  EXPECT_EQ(a.SymTriEigenv(b, c, Q, 0, 1e-15), 0);
  // A quarter turn has eigenvalues ±i: real parts go to u and imaginary parts to v, with -i first.
  Matrix rot = FromRows(2, 2, {0, -1, 1, 0});
  rot.MakeHberg();
  double u[2], v[2];
  ASSERT_EQ(rot.HBergEigenv(u, v, 30, 1e-15), 1);
  EXPECT_EQ(u[0], 0.0);
  EXPECT_EQ(u[1], 0.0);
  EXPECT_EQ(v[0], -1.0);
  EXPECT_EQ(v[1], 1.0);
  Matrix E;
  double ev[2] = {7, 7};
  Matrix j = FromRows(2, 2, {2, 1, 1, 2});
  // Given 0 as its second count, JacobiEigenv fails on a matrix with off-diagonal 1 and leaves ev
  // alone, yet succeeds on an already diagonal one, giving the diagonal as it stands and an E
  // whose first row is 1, 0.
  EXPECT_EQ(j.JacobiEigenv(ev, E, 0, 1e-12), 0);
  EXPECT_EQ(ev[0], 7);
  Matrix diag = FromRows(2, 2, {5, 0, 0, -1});
  ASSERT_EQ(diag.JacobiEigenv(ev, E, 0, 1e-12), 1);
  EXPECT_EQ(ev[0], 5);
  EXPECT_EQ(ev[1], -1);
  EXPECT_EQ(E.GetElement(0, 0), 1.0);
  EXPECT_EQ(E.GetElement(0, 1), 0.0);
  Matrix j2 = FromRows(2, 2, {2, 1, 1, 2});
  ASSERT_EQ(j2.JacobiEigenv2(ev, E, 1e-14), 1);
  std::sort(ev, ev + 2);
  EXPECT_NEAR(ev[0], 1.0, 1e-14);
  EXPECT_NEAR(ev[1], 3.0, 1e-14);
  // Each eigenvector column of E has unit length.
  for (int k = 0; k < 2; ++k) EXPECT_NEAR(std::hypot(E.GetElement(0, k), E.GetElement(1, k)), 1.0, 1e-15);
}

TEST(MatrixToolbox, ThresholdJacobiStopsOnNanAndNonPositiveEps) {
  // Either case never meets the threshold test; the method must stop and fail.
  double ev[3] = {7, 7, 7};
  Matrix E;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Matrix nanOff = FromRows(3, 3, {1, nan, 0, nan, 5, 1, 0, 1, 3});
  EXPECT_EQ(nanOff.JacobiEigenv2(ev, E, 1e-12), 0);
  Matrix nanDiag = FromRows(3, 3, {1, 2, 0, 2, nan, 1, 0, 1, 3});
  EXPECT_EQ(nanDiag.JacobiEigenv2(ev, E, 1e-12), 0);
  EXPECT_EQ(ev[0], 7);
  Matrix ok = FromRows(3, 3, {1, 2, 0, 2, 5, 1, 0, 1, 3});
  // A well-formed matrix with eps 0 or below must also end with 0 rather than run on.
  EXPECT_EQ(ok.JacobiEigenv2(ev, E, 0.0), 0);
  Matrix ok2 = FromRows(3, 3, {1, 2, 0, 2, 5, 1, 0, 1, 3});
  EXPECT_EQ(ok2.JacobiEigenv2(ev, E, -1.0), 0);
}

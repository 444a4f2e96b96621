// Both matrix classes against numpy, and their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "cartwell/CoordinateCalculate_Matrix.h"
#include "cartwell/CoordinateMatrix.h"
#include "geodesy_support/Peers.h"
#include "platform/testing/MessageBoxRecorder.h"

using geotest::Num;
using Matrix = CCoordinateCalculate_Matrix;

namespace {

// Draws n values uniformly from [-10, 10) with a Mersenne Twister seeded by seed, so every run
// gives the same operands. numpy and the C++ classes see exactly the same numbers.
std::vector<double> RandomValues(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-10.0, 10.0);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = d(gen);
  return v;
}

// Builds numpy source for a row-major array, with each value printed to 17 significant digits by
// Num so the doubles survive the text round trip. For example, {1,2,3,4} with rows 2 and cols 2
// gives np.array([1,2,3,4,]).reshape(2,2); the trailing comma is valid Python.
std::string PyArray(const std::vector<double>& v, int rows, int cols) {
  std::ostringstream s;
  s << "np.array([";
  for (double x : v) s << Num(x) << ",";
  s << "]).reshape(" << rows << "," << cols << ")";
  return s.str();
}

// Joins parsed output rows into one vector in row order, so each printed value gets one running
// index whatever the line held.
std::vector<double> Flat(const std::vector<std::vector<double>>& rows) {
  std::vector<double> v;
  for (const auto& r : rows) v.insert(v.end(), r.begin(), r.end());
  return v;
}

// Expands to a bare if statement, so it must stand alone at the top of a test body; FAIL returns
// from the test when numpy cannot be imported.
#define REQUIRE_NUMPY() \
  if (!geotest::HaveNumpy()) FAIL() << "python3 with numpy is missing: run scripts/install-deps.sh"

}  // namespace

TEST(GeneralMatrix, InverseProductAndComplexInverseMatchNumpy) {
  REQUIRE_NUMPY();
  // Seeds are offset by n, so A, B and C differ from each other and from the operands of other
  // sizes.
  for (int n : {1, 2, 3, 5, 7, 12}) {
    const auto a = RandomValues(n * n, 100 + n), b = RandomValues(n * n, 200 + n),
               c = RandomValues(n * 3, 300 + n);
    std::ostringstream py;
    // The script prints inv(A), then A@C, then the inverse of the complex A+iB, one element per
    // line as real and imaginary parts. Real results print an imaginary part of 0, so ref[k][0] is
    // always the real part.
    py << "import numpy as np\nnp.set_printoptions(precision=17)\n"
       << "A=" << PyArray(a, n, n) << "\nB=" << PyArray(b, n, n) << "\nC=" << PyArray(c, n, 3) << "\n"
       << "for M in (np.linalg.inv(A), A@C, np.linalg.inv(A+1j*B)):\n"
       << "    for z in np.asarray(M).flatten():\n"
       << "        print('%.17g %.17g' % (np.real(z), np.imag(z)))\n";
    const auto ref = geotest::RunPython(py.str());
    // For n = 3 that is 9 + 9 + 9 = 27 lines; a short count means the script failed, and the loops
    // below would index past ref.
    ASSERT_EQ(ref.size(), static_cast<size_t>(n * n + n * 3 + n * n));
    // The one-size constructor builds an n by n matrix and the two-size one an n by 3 matrix, both
    // filled row-major as PyArray lays them out.
    Matrix A(n, a.data()), B(n, b.data()), C(n, 3, c.data());
    Matrix inv(A);
    // InvertGaussJordan works in place and returns 1 on success, so the inverse is taken on a copy
    // and A stays intact for A * C.
    ASSERT_EQ(inv.InvertGaussJordan(), 1);
    const Matrix AC = A * C;
    // The complex form keeps the real part in the object and takes the imaginary part as its
    // argument, overwriting both.
    Matrix re(A), im(B);
    ASSERT_EQ(re.InvertGaussJordan(im), 1);
    // k runs on through the three result blocks in the order the script printed them and is never
    // reset.
    size_t k = 0;
    for (int i = 0; i < n * n; ++i, ++k)
      EXPECT_NEAR(inv.GetData()[i], ref[k][0], 1e-9 * (1 + std::fabs(ref[k][0])));
    for (int i = 0; i < n * 3; ++i, ++k) EXPECT_NEAR(AC.GetData()[i], ref[k][0], 1e-11);
    for (int i = 0; i < n * n; ++i, ++k) {
      EXPECT_NEAR(re.GetData()[i], ref[k][0], 1e-9 * (1 + std::fabs(ref[k][0])));
      EXPECT_NEAR(im.GetData()[i], ref[k][1], 1e-9 * (1 + std::fabs(ref[k][1])));
    }
  }
}

TEST(GeneralMatrix, EdgeCases) {
  // A default matrix is 1 by 1 and holds 0.
  Matrix d;
  EXPECT_EQ(d.GetNumRows(), 1);
  EXPECT_EQ(d.GetNumColumns(), 1);
  EXPECT_EQ(d.GetElement(0, 0), 0.0);

  Matrix m;
  // Zero rows are accepted and print as an empty string, while a negative row count is refused
  // with 0.
  EXPECT_EQ(m.Init(0, 5), 1);
  EXPECT_EQ(m.GetNumColumns(), 5);
  EXPECT_EQ(m.ToString(u",", 1), CString());
  EXPECT_EQ(m.Init(-1, 3), 0);
  EXPECT_EQ(m.SetElement(0, 0, 1.0), 0);
  // 70000 squared is 4.9e9 elements, more than a 32-bit count holds.
  EXPECT_EQ(m.Init(70000, 70000), 0);  // beyond the element limit, no overflow

  const double v[] = {1, 2, 3, 4};
  Matrix a(2, 2, v);
  // Row 2 is one past the end of a 2 by 2 matrix, so SetElement returns 0.
  EXPECT_EQ(a.SetElement(2, 0, 9.0), 0);
  // With flag 1, rows are separated by CR LF; with flag 0, every element goes on one line. Values
  // print with six decimals.
  EXPECT_EQ(a.ToString(u",", 1), CString(u"1.000000,2.000000\r\n3.000000,4.000000"));
  EXPECT_EQ(a.ToString(u",", 0), CString(u"1.000000,2.000000,3.000000,4.000000"));
  EXPECT_EQ(a.RowToString(1, u","), CString(u"3.000000,4.000000"));
  EXPECT_EQ(a.RowToString(2, u","), CString());
  EXPECT_EQ(a.ColToString(0, u";"), CString(u"1.000000;3.000000"));
  double row[2] = {0, 0};
  // GetRowVector returns the number of values copied, which is the column count, 2.
  EXPECT_EQ(a.GetRowVector(1, row), 2);
  EXPECT_EQ(row[1], 4.0);

  Matrix b(a);
  EXPECT_TRUE(a == b);
  // A one-ulp change makes the matrices unequal, so == compares exactly, with no tolerance.
  b.SetElement(1, 1, std::nextafter(4.0, 5.0));
  EXPECT_TRUE(a != b);
  // Six elements on each side, but the shapes differ, so the matrices are unequal.
  EXPECT_FALSE(Matrix(2, 3) == Matrix(3, 2));

  EXPECT_EQ((Matrix(3, 7) * Matrix(7, 3)).GetNumRows(), 3);
  EXPECT_EQ(Matrix(3, 7).Transpose().GetNumRows(), 7);
  // Shapes that do not fit give the empty matrix, never a read past an operand.
  EXPECT_EQ((Matrix(2, 3) * Matrix(2, 2)).GetNumRows(), 0);
  EXPECT_EQ((Matrix(2, 3) + Matrix(3, 3)).GetNumRows(), 0);

  Matrix cr, ci;
  const double ar[] = {1}, ai[] = {2}, br[] = {3}, bi[] = {4};
  // CMul takes complex matrices as separate real and imaginary parts: (1+2i)(3+4i) = (3-8) +
  // (4+6)i = -5 + 10i.
  EXPECT_EQ(a.CMul(Matrix(1, ar), Matrix(1, ai), Matrix(1, br), Matrix(1, bi), cr, ci), 1);
  EXPECT_EQ(cr.GetElement(0, 0), -5.0);
  EXPECT_EQ(ci.GetElement(0, 0), 10.0);
  // A 1 by 2 matrix times a 1 by 2 matrix does not conform, so CMul returns 0.
  EXPECT_EQ(a.CMul(Matrix(1, 2), Matrix(1, 2), Matrix(1, 2), Matrix(1, 2), cr, ci), 0);

  const double dg[] = {2, 0, 0, 4}, ex[] = {0, 1, 1, 0};
  Matrix dm(2, dg), em(2, ex), zero(3), empty(0);
  ASSERT_EQ(dm.InvertGaussJordan(), 1);
  // diag(2, 4) inverts exactly to diag(0.5, 0.25), because both are powers of two.
  EXPECT_EQ(dm.GetElement(0, 0), 0.5);
  EXPECT_EQ(dm.GetElement(1, 1), 0.25);
  // The exchange matrix has 0 at (0,0), so the first pivot needs a row swap; the matrix is its own
  // inverse.
  ASSERT_EQ(em.InvertGaussJordan(), 1);
  EXPECT_TRUE(em == Matrix(2, ex));
  // The 3 by 3 Matrix(3) is expected to be singular and refused, while the matrix with no rows
  // inverts with result 1.
  EXPECT_EQ(zero.InvertGaussJordan(), 0);
  EXPECT_EQ(empty.InvertGaussJordan(), 1);
  // 1/(0+2i) = -0.5i: the real part is 0 and the imaginary part -0.5, which also exercises a zero
  // real pivot with a nonzero imaginary part.
  const double r0[] = {0}, i2[] = {2};
  Matrix cre(1, r0), cim(1, i2);
  ASSERT_EQ(cre.InvertGaussJordan(cim), 1);
  EXPECT_EQ(cre.GetElement(0, 0), 0.0);
  EXPECT_EQ(cim.GetElement(0, 0), -0.5);
}

TEST(LeastSquaresMatrix, InverseReverseAndCholeskyMatchNumpy) {
  REQUIRE_NUMPY();
  for (unsigned n : {1u, 3u, 4u, 7u}) {
    const auto g = RandomValues(static_cast<int>(n * n), 500 + n);
    // G is filled row-major from g, matching the array given to numpy.
    CCoordinateMatrix G(n, n);
    for (unsigned i = 0; i < n; ++i)
      for (unsigned j = 0; j < n; ++j) G.SetData(i, j, g[i * n + j]);
    CCoordinateMatrix S = G.T() * G + 0.5;  // symmetric positive definite (almost surely)
    // Raising each diagonal element by 1 keeps S well away from singular, so Cholesky and both
    // inverses are well conditioned.
    for (unsigned i = 0; i < n; ++i) S.SetData(i, i, S.GetData(i, i) + 1.0);
    // S is copied out row by row, so numpy works on the exact doubles the C++ side holds.
    std::vector<double> s;
    for (unsigned i = 0; i < n; ++i)
      for (unsigned j = 0; j < n; ++j) s.push_back(S.GetData(i, j));
    std::ostringstream py;
    py << "import numpy as np\nG=" << PyArray(g, n, n) << "\nS=" << PyArray(s, n, n) << "\n"
       << "for M in (np.linalg.inv(G), np.linalg.inv(S), np.linalg.cholesky(S)):\n"
       << "    for z in M.flatten(): print('%.17g' % z)\n";
    // Each line holds one value, so ref holds three blocks of n*n values: inv(G), inv(S) and the
    // Cholesky factor.
    const auto ref = Flat(geotest::RunPython(py.str()));
    ASSERT_EQ(ref.size(), 3 * n * n);
    // G goes through operator~ and the symmetric S through Reverse.
    const CCoordinateMatrix gi = ~G, si = S.Reverse();
    // flag starts at -1, so a matChole that never writes it fails the check below.
    int flag = -1;
    // numpy returns the lower factor L with S = L L^T, so the zero upper triangle is compared as
    // well.
    const CCoordinateMatrix L = S.matChole(&flag);
    EXPECT_EQ(flag, 1);
    ASSERT_FALSE(gi.IsEmpty());
    ASSERT_FALSE(si.IsEmpty());
    size_t k = 0;
    for (const CCoordinateMatrix* m : {&gi, &si, &L})
      for (unsigned i = 0; i < n; ++i)
        for (unsigned j = 0; j < n; ++j, ++k)
          EXPECT_NEAR(m->GetData(i, j), ref[k], 1e-9 * (1 + std::fabs(ref[k]))) << n << " " << i << j;
  }
}

TEST(LeastSquaresMatrix, EdgeCasesAndFailures) {
  // Records message boxes shown during the test instead of showing them, so the expected failures
  // can be counted and read.
  platform::testing::MessageBoxRecorder boxes;
  CCoordinateMatrix a(2, 2);
  a.SetData(0, 0, 4), a.SetData(0, 1, 7), a.SetData(1, 0, 2), a.SetData(1, 1, 6);
  // det = 4*6 - 7*2 = 10, so the inverse is [6 -7; -2 4] / 10 = [0.6 -0.7; -0.2 0.4].
  const CCoordinateMatrix ai = ~a;
  EXPECT_NEAR(ai.GetData(0, 0), 0.6, 1e-15);
  EXPECT_NEAR(ai.GetData(0, 1), -0.7, 1e-15);
  EXPECT_NEAR(ai.GetData(1, 0), -0.2, 1e-15);
  EXPECT_NEAR(ai.GetData(1, 1), 0.4, 1e-15);

  CCoordinateMatrix tiny(1u, 1u), small(1u, 1u);
  // 1e-17 is expected to be refused as singular, while 1e-15 still inverts, to 1e15.
  tiny.SetData(0, 1e-17);
  small.SetData(0, 1e-15);
  EXPECT_TRUE((~tiny).IsEmpty());
  // A refused inverse shows exactly one message box; its caption and text are checked against
  // fixed strings.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].caption, CString(u"矩阵运算提示"));
  EXPECT_EQ(boxes.Shown()[0].text, CString(u"错误，不能正确计算该矩阵的逆阵!"));
  EXPECT_NEAR((~small).GetData(0), 1e15, 1.0);
  // A failed inverse times anything stays empty: no stale operand comes back.
  CCoordinateMatrix rhs(1u, 3u);
  rhs = 2.0;
  EXPECT_TRUE(((~tiny) * rhs).IsEmpty());

  CCoordinateMatrix c(2, 2);
  // For c = [4 2; 2 3]: L00 = sqrt(4) = 2, L10 = 2/2 = 1 and L11 = sqrt(3 - 1*1) = sqrt(2).
  c.SetData(0, 0, 4), c.SetData(0, 1, 2), c.SetData(1, 0, 2), c.SetData(1, 1, 3);
  int flag = -1;
  CCoordinateMatrix L = c.matChole(&flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(L.GetData(0, 0), 2.0);
  EXPECT_EQ(L.GetData(0, 1), 0.0);
  EXPECT_EQ(L.GetData(1, 0), 1.0);
  EXPECT_NEAR(L.GetData(1, 1), std::sqrt(2.0), 1e-15);
  CCoordinateMatrix nd(2, 2);
  // [1 2; 2 1] is not positive definite, since the second pivot would be 1 - 2*2 = -3. flag is 0,
  // and the returned factor keeps L00 = 1 with 0 below it.
  nd.SetData(0, 0, 1), nd.SetData(0, 1, 2), nd.SetData(1, 0, 2), nd.SetData(1, 1, 1);
  L = nd.matChole(&flag);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(L.GetData(0, 0), 1.0);
  EXPECT_EQ(L.GetData(1, 0), 0.0);
  // Not square: a failure and a message, and the process goes on.
  boxes.Clear();
  // A temporary 2 by 3 matrix is not square.
  L = CCoordinateMatrix(2, 3).matChole(&flag);
  EXPECT_EQ(flag, 0);
  EXPECT_TRUE(L.IsEmpty());
  EXPECT_EQ(boxes.Shown().size(), 1u);

  EXPECT_TRUE((CCoordinateMatrix(2, 3) * c).IsEmpty());
  EXPECT_TRUE((CCoordinateMatrix(2, 3) + c).IsEmpty());
  CCoordinateMatrix s3(3, 3);
  s3 = 1.0;
  s3.SetData(1, 1, 5.0);
  // Summation gives 7 for this 3 by 3 matrix and 0 for a non-square one.
  EXPECT_EQ(s3.Summation(), 7.0);
  EXPECT_EQ(CCoordinateMatrix(2, 3).Summation(), 0.0);
  EXPECT_EQ(c.SetData(2, 0, 1.0), 0);
  // Zero rows are refused, and the refused Alloc leaves the old 2 by 2 data readable.
  EXPECT_EQ(c.Alloc(0, 5), 0);
  EXPECT_EQ(c.GetData(1, 1), 3.0);
  EXPECT_EQ(c.Alloc(65536, 65536), 0);  // 2^32 elements: refused, no wrap-around
  // The refused Alloc keeps the row count at 2 and the data unchanged.
  EXPECT_EQ(c.GetRow(), 2u);
  EXPECT_EQ(c.GetData(1, 1), 3.0);
  // A single count builds a column of 3, and T turns it into a 1 by 3 row.
  CCoordinateMatrix col(3u);
  col.SetData(0, 1.0), col.SetData(1, 2.0), col.SetData(2, 3.0);
  const CCoordinateMatrix row = col.T();
  EXPECT_EQ(row.GetRow(), 1u);
  EXPECT_EQ(row.GetCol(), 3u);
  EXPECT_EQ(row.GetData(0, 2), 3.0);
  // Reverse ignores the lower triangle.
  CCoordinateMatrix up(c);
  // Reverse reads only the upper triangle, so 99 below the diagonal does not change the result,
  // which must equal the general inverse of c.
  up.SetData(1, 0, 99.0);
  const CCoordinateMatrix r1 = up.Reverse(), r2 = ~c;
  for (unsigned i = 0; i < 2; ++i)
    for (unsigned j = 0; j < 2; ++j) EXPECT_NEAR(r1.GetData(i, j), r2.GetData(i, j), 1e-15);
  CCoordinateMatrix sym(up);
  // Symmetry copies the upper triangle into the lower one, restoring (1,0) to 2 from (0,1), and
  // returns 1.
  EXPECT_EQ(sym.Symmetry(), 1);
  EXPECT_EQ(sym.GetData(1, 0), 2.0);
}

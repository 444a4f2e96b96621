/*
 * Checks CSZMatrix's shapes, element access, arithmetic, diagonal fill, slicing and text output,
 * then its two inverses (MatInv and Reverse) and its Cholesky factor (matChole). Hand-worked
 * values cover the small cases, including singular, non-square and shape-mismatched input. The
 * last test builds random matrices, has python3 with NumPy compute the same inverses and factor,
 * and compares each element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "platform/testing/Paths.h"
#include "tiltwise/SZMatrix.h"

namespace {

// Fills the matrix row-major from a flat list: element i goes to row i/c, column i%c, so in
// Make(2, 3, {1..6}) the 4 lands at (1, 0).
CSZMatrix Make(unsigned int r, unsigned int c, std::initializer_list<double> v) {
  CSZMatrix m(r, c);
  unsigned int i = 0;
  for (double x : v) {
    m.SetData(i / c, i % c, x);
    ++i;
  }
  return m;
}

// The shape is asserted first, so the element loop never reads outside the expected shape; values
// are compared in row-major order.
void ExpectMatrix(const CSZMatrix& m, unsigned int r, unsigned int c, std::initializer_list<double> v,
                  double tol = 1e-12) {
  ASSERT_EQ(m.GetRow(), r);
  ASSERT_EQ(m.GetCol(), c);
  unsigned int i = 0;
  for (double x : v) {
    EXPECT_NEAR(m.GetData(i / c, i % c), x, tol) << "element " << i;
    ++i;
  }
}

TEST(SZMatrix, ShapesAndAccess) {
  CSZMatrix v(3);
  EXPECT_EQ(v.GetRow(), 3u);
  EXPECT_EQ(v.GetCol(), 1u);
  EXPECT_EQ(v.SetData(2, 5.0), 1);
  EXPECT_EQ(v.GetData(2), 5.0);
  // Index 3 is past the last row of a 3-row vector, so SetData reports 0.
  EXPECT_EQ(v.SetData(3, 1.0), 0);
  EXPECT_EQ(CSZMatrix(0, 4).GetRow(), 0u);

  CSZMatrix a(2, 2), b(3, 3);
  b = 7.0;
  CSZMatrix sum = a + b;  // shape mismatch: a copy of the right operand
  ExpectMatrix(sum, 3, 3, {7, 7, 7, 7, 7, 7, 7, 7, 7});

  CSZMatrix p = Make(2, 3, {1, 2, 3, 4, 5, 6});
  CSZMatrix q = Make(3, 4, {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1});
  // Row 1 of p is (4, 5, 6) and column 3 of q is (1, 1, 1), giving 15 in the last element.
  ExpectMatrix(p * q, 2, 4, {1, 2, 3, 6, 4, 5, 6, 15});
  CSZMatrix wrong = Make(2, 4, {1, 2, 3, 4, 5, 6, 7, 8});
  // Inner sizes 3 and 2 differ, so, as with +, the result is a copy of the right operand.
  ExpectMatrix(p * wrong, 2, 4, {1, 2, 3, 4, 5, 6, 7, 8});

  CSZMatrix d(4, 4);
  d.Diagonal(25);
  ExpectMatrix(d, 4, 4, {25, 0, 0, 0, 0, 25, 0, 0, 0, 0, 25, 0, 0, 0, 0, 25});
  // The bounds are inclusive: rows 0..1 and columns 0..2 give a 2×3 block.
  CSZMatrix s = Make(2, 4, {1, 2, 3, 4, 5, 6, 7, 8}).Slice(0, 0, 1, 2);
  ExpectMatrix(s, 2, 3, {1, 2, 3, 5, 6, 7});
  EXPECT_EQ(Make(1, 2, {1, 2}).Output(), CString(u"     1.000     2.000,\r\n\r\n"));
}

TEST(SZMatrix, InversesAndCholesky) {
  ExpectMatrix(Make(2, 2, {2, 0, 0, 4}).MatInv(), 2, 2, {0.5, 0, 0, 0.25});
  // The determinant is 1·4 − 2·2 = 0, so the inverse comes back with no rows.
  EXPECT_EQ(Make(2, 2, {1, 2, 2, 4}).MatInv().GetRow(), 0u);
  // The zero at (0, 0) cannot serve as a pivot, so this case needs a row exchange.
  ExpectMatrix(Make(2, 2, {0, 1, 1, 0}).MatInv(), 2, 2, {0, 1, 1, 0});
  // The determinant is 8, so the inverse is [[3, −2], [−2, 4]] / 8.
  ExpectMatrix(Make(2, 2, {4, 2, 2, 3}).Reverse(), 2, 2, {0.375, -0.25, -0.25, 0.5});
  CSZMatrix m3 = Make(3, 3, {4, 2, 0, 2, 3, 1, 0, 1, 2});
  CSZMatrix r = m3.Reverse(), inv = m3.MatInv();
  for (unsigned int i = 0; i < 3; ++i)
    for (unsigned int j = 0; j < 3; ++j) EXPECT_NEAR(r.GetData(i, j), inv.GetData(i, j), 1e-14);
  // The cofactor of (0, 0) is 3·2 − 1·1 = 5 and the determinant is 4·5 − 2·4 = 12.
  EXPECT_NEAR(inv.GetData(0, 0), 5.0 / 12, 1e-14);

  int ok = -1;
  // L·Lᵀ gives back the input: 2·2 = 4, 1·2 = 2 and 1 + 2 = 3.
  ExpectMatrix(Make(2, 2, {4, 2, 2, 3}).matChole(&ok), 2, 2, {2, 0, 1, std::sqrt(2.0)});
  EXPECT_EQ(ok, 1);
  // The determinant is −3, so the matrix is not positive definite and the flag drops to 0.
  ExpectMatrix(Make(2, 2, {1, 2, 2, 1}).matChole(&ok), 2, 2, {1, 0, 0, 1});
  EXPECT_EQ(ok, 0);
  // A non-square matrix is reported, the process goes on.
  ok = -1;
  EXPECT_EQ(Make(2, 3, {1, 2, 3, 4, 5, 6}).matChole(&ok).GetRow(), 0u);
  EXPECT_EQ(ok, 0);
}

// Inverses and factors agree with numpy on random matrices.
TEST(SZMatrix, AgreesWithNumpy) {
  ASSERT_TRUE(platform::testing::HaveProgram("python3")) << "python3 is missing";
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-5, 5);
  for (unsigned int n : {3u, 5u, 8u}) {
    CSZMatrix g(n, n);
    std::ostringstream list;
    // Seventeen significant digits let Python read back exactly the doubles stored in g.
    list.precision(17);
    list << "[";
    for (unsigned int i = 0; i < n; ++i) {
      list << "[";
      for (unsigned int j = 0; j < n; ++j) {
        double x = u(rng);
        g.SetData(i, j, x);
        list << x << (j + 1 < n ? "," : "");
      }
      list << "]" << (i + 1 < n ? "," : "");
    }
    list << "]";
    // Prints three lines, each row-major: inv(a), then the inverse of a·aᵀ + I, then its Cholesky
    // factor; they are read in the order inv, rev, chol.
    std::string cmd = "python3 -c \"import numpy as np; a=np.array(" + list.str() +
                      "); s=a@a.T+np.eye(len(a)); "
                      "print(' '.join(repr(v) for v in np.linalg.inv(a).ravel())); "
                      "print(' '.join(repr(v) for v in np.linalg.inv(s).ravel())); "
                      "print(' '.join(repr(v) for v in np.linalg.cholesky(s).ravel()))\"";
    int status = 0;
    std::istringstream out(platform::testing::RunCommand(cmd, &status));
    ASSERT_EQ(status, 0);
    CSZMatrix inv = g.MatInv();
    CSZMatrix gt = g.MatTran();
    CSZMatrix spd = g * gt;
    CSZMatrix eye(n, n);
    eye.Diagonal(1.0);
    // Adding the identity to g·gᵀ makes the matrix symmetric positive definite, so the
    // factorisation must succeed.
    spd += eye;
    CSZMatrix rev = spd.Reverse();
    int ok = 0;
    CSZMatrix chol = spd.matChole(&ok);
    ASSERT_EQ(ok, 1);
    for (const CSZMatrix* m : {&inv, &rev, &chol})
      for (unsigned int i = 0; i < n * n; ++i) {
        double ref;
        out >> ref;
        // The tolerance is relative to the reference, with 1e-9 as its floor near zero.
        EXPECT_NEAR(m->GetData(i / n, i % n), ref, 1e-9 * (1 + std::fabs(ref))) << "n=" << n;
      }
  }
}

}  // namespace

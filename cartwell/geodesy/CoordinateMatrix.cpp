/*
 * Keeps a heap-allocated matrix of doubles with its row and column counts and gives it copying,
 * element-wise and scalar arithmetic, matrix product, transpose and three factorisation routines:
 * general inversion by Gauss-Jordan elimination with full pivoting, inversion of a symmetric
 * positive definite matrix through Cholesky factors, and a lower Cholesky factor. Every buffer
 * comes from Allocate, which refuses empty or oversized shapes. Alloc and operator= obtain the new
 * buffer before releasing the old one, so a failed allocation leaves the matrix as it was.
 * Operations that cannot proceed return an empty matrix or 0 rather than throwing.
 */
#include "cartwell/CoordinateMatrix.h"

#include <cmath>
#include <new>
#include <utility>
#include <vector>

#include "platform/Notifier.h"

namespace {
// Beyond this the byte size of the array no longer fits in 32 bits.
constexpr uint64_t kMaxElements = 536870911u;

double* Allocate(unsigned rows, unsigned cols) {
  // The count is formed in 64 bits so a product such as 70000 × 70000 = 4,900,000,000 neither
  // wraps in unsigned arithmetic nor slips under the limit; 536870911 elements of 8 bytes are
  // 4,294,967,288 bytes, the largest whole count below 2^32 bytes.
  const uint64_t n = static_cast<uint64_t>(rows) * cols;
  if (n == 0 || n > kMaxElements) return nullptr;
  // nothrow new returns null instead of throwing, and the doubles are left uninitialised, so
  // callers must fill a new buffer before reading it.
  return new (std::nothrow) double[n];
}
}  // namespace

CCoordinateMatrix::CCoordinateMatrix() = default;

// A single count gives n rows and one column.
CCoordinateMatrix::CCoordinateMatrix(unsigned n) { Alloc(n, 1); }

CCoordinateMatrix::CCoordinateMatrix(unsigned rows, unsigned cols) { Alloc(rows, cols); }

CCoordinateMatrix::CCoordinateMatrix(const CCoordinateMatrix& other) { *this = other; }

CCoordinateMatrix::~CCoordinateMatrix() { Release(); }

// Frees the buffer and zeroes both counts, so shape checks and element loops against a released
// matrix see 0×0.
void CCoordinateMatrix::Release() {
  delete[] m_pData;
  m_pData = nullptr;
  m_nRow = m_nCol = 0;
}

// Returns 1 on success and 0 when either count is zero or the product exceeds the limit; in both
// failing cases the existing data and shape are kept. A new buffer's contents are uninitialised.
int CCoordinateMatrix::Alloc(unsigned rows, unsigned cols) {
  if (rows == 0 || cols == 0) return 0;
  double* p = Allocate(rows, cols);
  if (!p) return 0;  // too large: the matrix stays as it was
  Release();
  m_pData = p;
  m_nRow = rows;
  m_nCol = cols;
  return 1;
}

// Bounds-checked write: returns 0 and changes nothing for a matrix without data or an index
// outside the shape.
int CCoordinateMatrix::SetData(unsigned row, unsigned col, double value) {
  if (!m_pData || row >= m_nRow || col >= m_nCol) return 0;
  At(row, col) = value;
  return 1;
}

// Returns 1 on success and 0 when a buffer for the source's shape cannot be allocated, in which
// case this matrix is unchanged. Assigning from a matrix with no data empties this one.
int CCoordinateMatrix::operator=(const CCoordinateMatrix& other) {
  if (this == &other) return 1;
  if (!other.m_pData) {
    Release();
    return 1;
  }
  // An existing buffer of the same shape is reused, so repeated assignment between equal shapes
  // does not reallocate.
  if (!m_pData || !SameShape(other)) {
    double* p = Allocate(other.m_nRow, other.m_nCol);
    if (!p) return 0;
    Release();
    m_pData = p;
    m_nRow = other.m_nRow;
    m_nCol = other.m_nCol;
  }
  const size_t n = static_cast<size_t>(m_nRow) * m_nCol;
  for (size_t i = 0; i < n; ++i) m_pData[i] = other.m_pData[i];
  return 1;
}

// After Release both counts are zero, so on a matrix without data the loop writes nothing.
void CCoordinateMatrix::operator=(double value) {
  const size_t n = static_cast<size_t>(m_nRow) * m_nCol;
  for (size_t i = 0; i < n; ++i) m_pData[i] = value;
}

// Adds element-wise into a copy; a matrix with no data or a different shape gives an empty result.
CCoordinateMatrix CCoordinateMatrix::operator+(const CCoordinateMatrix& other) const {
  if (!m_pData || !SameShape(other)) return CCoordinateMatrix();
  CCoordinateMatrix r(*this);
  r += other;
  return r;
}

CCoordinateMatrix CCoordinateMatrix::operator-(const CCoordinateMatrix& other) const {
  if (!m_pData || !SameShape(other)) return CCoordinateMatrix();
  CCoordinateMatrix r(*this);
  r -= other;
  return r;
}

// An r×k matrix times a k×c matrix gives r×c, each entry the sum of k products: 2×3 times 3×4
// gives 2×4 with three products per entry. Mismatched inner sizes give an empty result.
CCoordinateMatrix CCoordinateMatrix::operator*(const CCoordinateMatrix& other) const {
  if (!m_pData || !other.m_pData || m_nCol != other.m_nRow) return CCoordinateMatrix();
  CCoordinateMatrix r(m_nRow, other.m_nCol);
  // The product can exceed the element limit even when both operands fit, e.g. 100000×1 times
  // 1×100000 is 10^10 elements, so the result may lack a buffer.
  if (r.IsEmpty()) return r;
  for (unsigned i = 0; i < m_nRow; ++i)
    for (unsigned j = 0; j < other.m_nCol; ++j) {
      double s = 0.0;
      for (unsigned k = 0; k < m_nCol; ++k) s += At(i, k) * other.At(k, j);
      r.At(i, j) = s;
    }
  return r;
}

CCoordinateMatrix CCoordinateMatrix::operator+(double value) const {
  CCoordinateMatrix r(*this);
  r += value;
  return r;
}

CCoordinateMatrix CCoordinateMatrix::operator-(double value) const {
  CCoordinateMatrix r(*this);
  r -= value;
  return r;
}

CCoordinateMatrix CCoordinateMatrix::operator*(double value) const {
  CCoordinateMatrix r(*this);
  const size_t n = static_cast<size_t>(r.m_nRow) * r.m_nCol;
  for (size_t i = 0; i < n; ++i) r.m_pData[i] *= value;
  return r;
}

// Returns 0 without changing anything when the shapes differ.
int CCoordinateMatrix::operator+=(const CCoordinateMatrix& other) {
  if (!SameShape(other)) return 0;
  const size_t n = static_cast<size_t>(m_nRow) * m_nCol;
  for (size_t i = 0; i < n; ++i) m_pData[i] += other.m_pData[i];
  return 1;
}

int CCoordinateMatrix::operator-=(const CCoordinateMatrix& other) {
  if (!SameShape(other)) return 0;
  const size_t n = static_cast<size_t>(m_nRow) * m_nCol;
  for (size_t i = 0; i < n; ++i) m_pData[i] -= other.m_pData[i];
  return 1;
}

// The scalar forms return 1 in every case.
int CCoordinateMatrix::operator+=(double value) {
  const size_t n = static_cast<size_t>(m_nRow) * m_nCol;
  for (size_t i = 0; i < n; ++i) m_pData[i] += value;
  return 1;
}

int CCoordinateMatrix::operator-=(double value) {
  const size_t n = static_cast<size_t>(m_nRow) * m_nCol;
  for (size_t i = 0; i < n; ++i) m_pData[i] -= value;
  return 1;
}

// Works on a copy: at step k the largest remaining element in magnitude becomes the pivot, its row
// and column are swapped into position k and recorded in is and js, and row and column k are
// updated so that W ends holding the inverse of the permuted matrix.
CCoordinateMatrix CCoordinateMatrix::operator~() const {
  if (!m_pData || m_nRow != m_nCol) return CCoordinateMatrix();
  const unsigned n = m_nRow;
  CCoordinateMatrix W(*this);
  std::vector<unsigned> is(n), js(n);
  for (unsigned k = 0; k < n; ++k) {
    double d = 0.0;
    for (unsigned i = k; i < n; ++i)
      for (unsigned j = k; j < n; ++j)
        if (std::fabs(W.At(i, j)) > d) {
          d = std::fabs(W.At(i, j));
          is[k] = i;
          js[k] = j;
        }
    // The test is absolute: a pivot below about 1.1e-16 makes 1.0 + d round to 1.0 and counts as
    // zero whatever the scale of the matrix; an infinite pivot is rejected too. The user sees a
    // message box and gets an empty matrix.
    if (d + 1.0 == 1.0 || !std::isfinite(d)) {
      MessageBox(nullptr, u"错误，不能正确计算该矩阵的逆阵!", u"矩阵运算提示",
                 MB_ICONINFORMATION | MB_OK);
      return CCoordinateMatrix();
    }
    if (is[k] != k)
      for (unsigned j = 0; j < n; ++j) std::swap(W.At(k, j), W.At(is[k], j));
    if (js[k] != k)
      for (unsigned i = 0; i < n; ++i) std::swap(W.At(i, k), W.At(i, js[k]));
    // Order matters: row k is scaled before the other rows are reduced with it, and column k is
    // overwritten last because the reduction still reads its old values.
    W.At(k, k) = 1.0 / W.At(k, k);
    for (unsigned j = 0; j < n; ++j)
      if (j != k) W.At(k, j) *= W.At(k, k);
    for (unsigned i = 0; i < n; ++i)
      if (i != k)
        for (unsigned j = 0; j < n; ++j)
          if (j != k) W.At(i, j) -= W.At(i, k) * W.At(k, j);
    for (unsigned i = 0; i < n; ++i)
      if (i != k) W.At(i, k) = -W.At(i, k) * W.At(k, k);
  }
  // Swaps are undone in reverse order with rows and columns exchanged, since a row swap of the
  // matrix becomes a column swap of its inverse; so js drives the row swaps here and is the column
  // swaps.
  for (unsigned k = n; k-- > 0;) {
    if (js[k] != k)
      for (unsigned j = 0; j < n; ++j) std::swap(W.At(k, j), W.At(js[k], j));
    if (is[k] != k)
      for (unsigned i = 0; i < n; ++i) std::swap(W.At(i, k), W.At(i, is[k]));
  }
  return W;
}

// The result has the same element count as this matrix, so its allocation cannot hit the limit.
CCoordinateMatrix CCoordinateMatrix::T() const {
  if (!m_pData) return CCoordinateMatrix();
  CCoordinateMatrix r(m_nCol, m_nRow);
  for (unsigned i = 0; i < m_nRow; ++i)
    for (unsigned j = 0; j < m_nCol; ++j) r.At(j, i) = At(i, j);
  return r;
}

// Reads only the upper triangle and does not pivot: it builds the upper factor U with A = UᵀU in
// place, inverts U in place, forms the inverse as U⁻¹U⁻ᵀ and mirrors it into the lower triangle. A
// diagonal term that is not positive gives an empty result.
CCoordinateMatrix CCoordinateMatrix::Reverse() const {
  if (!m_pData || m_nRow != m_nCol) return CCoordinateMatrix();
  const unsigned n = m_nRow;
  CCoordinateMatrix M(*this);
  for (unsigned p = 0; p < n; ++p)
    for (unsigned j = p; j < n; ++j) {
      for (unsigned i = 0; i < p; ++i) M.At(p, j) -= M.At(i, p) * M.At(i, j);
      if (j == p) {
        if (!(M.At(p, p) > 0.0)) return CCoordinateMatrix();  // not positive definite
        M.At(p, p) = std::sqrt(M.At(p, p));
      } else {
        M.At(p, j) /= M.At(p, p);
      }
    }
  for (unsigned p = 0; p < n; ++p) {
    M.At(p, p) = 1.0 / M.At(p, p);
    for (unsigned j = p + 1; j < n; ++j) {
      double s = 0.0;
      for (unsigned i = p; i < j; ++i) s -= M.At(p, i) * M.At(i, j);
      M.At(p, j) = s / M.At(j, j);
    }
  }
  // Entry (p,j) of U⁻¹U⁻ᵀ sums over columns i ≥ j; writing it in place works because later j in
  // the same row read only columns beyond it, and rows below p are not yet changed.
  for (unsigned p = 0; p < n; ++p)
    for (unsigned j = p; j < n; ++j) {
      double s = 0.0;
      for (unsigned i = j; i < n; ++i) s += M.At(p, i) * M.At(j, i);
      M.At(p, j) = s;
    }
  for (unsigned p = 0; p < n; ++p)
    for (unsigned j = p + 1; j < n; ++j) M.At(j, p) = M.At(p, j);
  return M;
}

// Builds the lower factor L with A = LLᵀ from the upper triangle. flag, when given, ends at 1 on
// success and 0 on failure; a non-square or empty matrix gives a message box and an empty result,
// while a diagonal term that is not positive gives the identity of the same size.
CCoordinateMatrix CCoordinateMatrix::matChole(int* flag) const {
  if (flag) *flag = 1;
  if (!m_pData || m_nRow != m_nCol) {
    // A programming error of the caller: say so, fail, and keep running.
    AfxMessageBox(u"\n CCoordinateMatrix can't be converted!", MB_OK);
    if (flag) *flag = 0;
    return CCoordinateMatrix();
  }
  const unsigned n = m_nRow;
  CCoordinateMatrix L(n, n);
  // Zeroing is needed because new storage is uninitialised and the loop writes only the lower
  // triangle and diagonal.
  L = 0.0;
  for (unsigned i = 0; i < n; ++i)
    for (unsigned j = i; j < n; ++j) {
      double s = At(i, j);
      // Runs k from i−1 down to 0; testing before the decrement lets an unsigned counter stop at 0
      // without wrapping.
      for (unsigned k = i; k-- > 0;) s -= L.At(i, k) * L.At(j, k);
      if (j == i) {
        if (!(s > 0.0)) {
          if (flag) *flag = 0;
          CCoordinateMatrix I(n, n);
          I = 0.0;
          for (unsigned d = 0; d < n; ++d) I.At(d, d) = 1.0;
          return I;
        }
        L.At(i, i) = std::sqrt(s);
      } else {
        L.At(j, i) = s / L.At(i, i);
      }
    }
  return L;
}

// Copies the upper triangle onto the lower; returns 0 for a non-square matrix.
int CCoordinateMatrix::Symmetry() {
  if (m_nRow != m_nCol) return 0;
  for (unsigned i = 0; i < m_nRow; ++i)
    for (unsigned j = i + 1; j < m_nCol; ++j) At(j, i) = At(i, j);
  return 1;
}

// Returns the trace; a non-square matrix gives 0.0, the same value as a square one whose diagonal
// sums to zero.
double CCoordinateMatrix::Summation() const {
  if (m_nRow != m_nCol) return 0.0;
  double s = 0.0;
  for (unsigned i = 0; i < m_nRow; ++i) s += At(i, i);
  return s;
}

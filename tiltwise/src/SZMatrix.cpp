/*
 * Dense matrix of doubles in a vector, with rows_, cols_ and a status_ flag. Binary operators
 * return new matrices; on a shape mismatch they set the left operand's status_ to 0 and return the
 * right operand, so callers check shapes first. MatInv inverts any square matrix, Reverse inverts
 * through a Cholesky factor, and matChole returns the lower factor itself.
 */
#include "tiltwise/SZMatrix.h"

#include <cmath>
#include <limits>
#include <utility>

CSZMatrix::CSZMatrix(unsigned int n) : CSZMatrix(n, 1) {}

// A zero dimension leaves the default state with no storage.
CSZMatrix::CSZMatrix(unsigned int rows, unsigned int cols) {
  if (rows == 0 || cols == 0) return;
  Alloc(rows, cols);
}

CSZMatrix::CSZMatrix(const CSZMatrix& other)
    : data_(other.data_), rows_(other.rows_), cols_(other.cols_), status_(other.IsEmpty() ? 0 : 1) {}

int CSZMatrix::Alloc(unsigned int rows, unsigned int cols) {
  if (rows == 0 || cols == 0) return 0;
  // The element count must fit the index arithmetic; refuse absurd shapes.
  if (static_cast<unsigned long long>(rows) * cols > (1ull << 31)) {
    Clear();
    status_ = 0;
    return 0;
  }
  // Any previous contents are discarded, and every element starts at 0.
  data_.assign(static_cast<size_t>(rows) * cols, 0.0);
  rows_ = rows;
  cols_ = cols;
  status_ = 1;
  return 1;
}

int CSZMatrix::SetData(unsigned int row, unsigned int col, double value) {
  if (row >= rows_ || col >= cols_) return 0;
  At(row, col) = value;
  return 1;
}

// Out of range returns 0.0, the same as a stored zero.
double CSZMatrix::GetData(unsigned int row, unsigned int col) const {
  if (row >= rows_ || col >= cols_) return 0.0;
  return At(row, col);
}

void CSZMatrix::operator=(double x) {
  for (auto& v : data_) v = x;
}

// status_ is not copied.
int CSZMatrix::operator=(const CSZMatrix& other) {
  if (this == &other) return 1;
  data_ = other.data_;
  rows_ = other.rows_;
  cols_ = other.cols_;
  return 1;
}

CSZMatrix CSZMatrix::operator+(const CSZMatrix& other) {
  if (rows_ != other.rows_ || cols_ != other.cols_) {
    status_ = 0;
    return other;
  }
  CSZMatrix r(*this);
  for (size_t i = 0; i < r.data_.size(); ++i) r.data_[i] += other.data_[i];
  status_ = 1;
  return r;
}

CSZMatrix CSZMatrix::operator-(const CSZMatrix& other) {
  if (rows_ != other.rows_ || cols_ != other.cols_) {
    status_ = 0;
    return other;
  }
  CSZMatrix r(*this);
  for (size_t i = 0; i < r.data_.size(); ++i) r.data_[i] -= other.data_[i];
  status_ = 1;
  return r;
}

CSZMatrix CSZMatrix::operator*(const CSZMatrix& other) {
  status_ = 0;
  // Empty operands or inner sizes that do not match return the right operand.
  if (cols_ != other.rows_ || IsEmpty() || other.IsEmpty()) return other;
  // Each element of the result is the dot product of row i of this matrix with column j of other.
  CSZMatrix r(rows_, other.cols_);
  for (unsigned int i = 0; i < rows_; ++i)
    for (unsigned int j = 0; j < other.cols_; ++j) {
      double s = 0.0;
      for (unsigned int k = 0; k < cols_; ++k) s += At(i, k) * other.At(k, j);
      r.At(i, j) = s;
    }
  return r;
}

CSZMatrix CSZMatrix::operator+(double x) {
  CSZMatrix r(*this);
  for (auto& v : r.data_) v += x;
  status_ = 1;
  return r;
}

CSZMatrix CSZMatrix::operator-(double x) {
  CSZMatrix r(*this);
  for (auto& v : r.data_) v -= x;
  status_ = 1;
  return r;
}

CSZMatrix CSZMatrix::operator*(double x) {
  CSZMatrix r(*this);
  for (auto& v : r.data_) v *= x;
  status_ = 1;
  return r;
}

int CSZMatrix::operator+=(const CSZMatrix& other) {
  if (rows_ != other.rows_ || cols_ != other.cols_) return 0;
  for (size_t i = 0; i < data_.size(); ++i) data_[i] += other.data_[i];
  return 1;
}

int CSZMatrix::operator-=(const CSZMatrix& other) {
  if (rows_ != other.rows_ || cols_ != other.cols_) return 0;
  for (size_t i = 0; i < data_.size(); ++i) data_[i] -= other.data_[i];
  return 1;
}

int CSZMatrix::operator+=(double x) {
  for (auto& v : data_) v += x;
  return 1;
}

int CSZMatrix::operator-=(double x) {
  for (auto& v : data_) v -= x;
  return 1;
}

CSZMatrix CSZMatrix::MatTran() {
  CSZMatrix r;
  if (IsEmpty()) return r;
  r.Alloc(cols_, rows_);
  for (unsigned int i = 0; i < rows_; ++i)
    for (unsigned int j = 0; j < cols_; ++j) r.At(j, i) = At(i, j);
  status_ = 1;
  return r;
}

// Gauss-Jordan elimination with complete pivoting, in place on a copy.
CSZMatrix CSZMatrix::MatInv() {
  // Empty or singular input gives an empty matrix; non-square input gives a zero matrix of the
  // same shape.
  status_ = 0;
  if (IsEmpty()) return CSZMatrix();
  if (rows_ != cols_) return CSZMatrix(rows_, cols_);
  const unsigned int n = rows_;
  CSZMatrix w(*this);
  std::vector<unsigned int> rowPivot(n), colPivot(n);
  for (unsigned int k = 0; k < n; ++k) {
    double maximum = 0.0;
    rowPivot[k] = colPivot[k] = k;
    for (unsigned int i = k; i < n; ++i)
      for (unsigned int j = k; j < n; ++j) {
        double a = std::fabs(w.At(i, j));
        if (a > maximum) {
          maximum = a;
          rowPivot[k] = i;
          colPivot[k] = j;
        }
      }
    // Also catches NaN elements: no pivot was ever taken.
    if (!(maximum + 1.0 != 1.0)) return CSZMatrix();
    if (rowPivot[k] != k)
      for (unsigned int j = 0; j < n; ++j) std::swap(w.At(k, j), w.At(rowPivot[k], j));
    if (colPivot[k] != k)
      for (unsigned int i = 0; i < n; ++i) std::swap(w.At(i, k), w.At(i, colPivot[k]));
    // The pivot is replaced by its reciprocal, its row is scaled, the other entries are
    // eliminated, and its column is negated and scaled, all in w.
    w.At(k, k) = 1.0 / w.At(k, k);
    for (unsigned int j = 0; j < n; ++j)
      if (j != k) w.At(k, j) *= w.At(k, k);
    for (unsigned int i = 0; i < n; ++i)
      if (i != k)
        for (unsigned int j = 0; j < n; ++j)
          if (j != k) w.At(i, j) -= w.At(i, k) * w.At(k, j);
    for (unsigned int i = 0; i < n; ++i)
      if (i != k) w.At(i, k) = -w.At(i, k) * w.At(k, k);
  }
  // Swaps are undone in reverse order, with rows and columns exchanged, because a column swap on
  // the input is a row swap on the inverse.
  for (int k = static_cast<int>(n) - 1; k >= 0; --k) {
    unsigned int uk = static_cast<unsigned int>(k);
    if (colPivot[uk] != uk)
      for (unsigned int j = 0; j < n; ++j) std::swap(w.At(uk, j), w.At(colPivot[uk], j));
    if (rowPivot[uk] != uk)
      for (unsigned int i = 0; i < n; ++i) std::swap(w.At(i, uk), w.At(i, rowPivot[uk]));
  }
  return w;
}

// Inverse of a symmetric positive definite matrix through its Cholesky factor.
CSZMatrix CSZMatrix::Reverse() {
  // The 1×1 and 2×2 cases use closed forms and read the whole matrix. From 3×3 up, only the upper
  // triangle is read.
  if (IsEmpty()) return CSZMatrix();
  if (rows_ != cols_) {
    status_ = 0;
    return CSZMatrix(rows_, cols_);
  }
  status_ = 1;
  const unsigned int n = rows_;
  CSZMatrix b(*this);
  if (n == 1) {
    b.At(0, 0) = 1.0 / At(0, 0);
    return b;
  }
  if (n == 2) {
    double det = At(0, 0) * At(1, 1) - At(0, 1) * At(1, 0);
    b.At(0, 0) = At(1, 1) / det;
    b.At(0, 1) = -At(0, 1) / det;
    b.At(1, 0) = -At(1, 0) / det;
    b.At(1, 1) = At(0, 0) / det;
    return b;
  }
  // Builds the upper factor U with A = U'·U in the upper triangle of b.
  for (unsigned int p = 0; p < n; ++p)
    for (unsigned int j = p; j < n; ++j) {
      double s = b.At(p, j);
      for (unsigned int i = 0; i < p; ++i) s -= b.At(i, p) * b.At(i, j);
      b.At(p, j) = s;
      if (j == p)
        b.At(p, p) = std::sqrt(b.At(p, p));
      else
        b.At(p, j) = b.At(p, j) / b.At(p, p);
    }
  // Inverts U in place.
  for (unsigned int p = 0; p < n; ++p) {
    b.At(p, p) = 1.0 / b.At(p, p);
    for (unsigned int j = p + 1; j < n; ++j) {
      double s = 0.0;
      for (unsigned int i = p; i < j; ++i) s -= b.At(p, i) * b.At(i, j);
      b.At(p, j) = s / b.At(j, j);
    }
  }
  // Forms U⁻¹·U⁻ᵀ in the upper triangle; the next loop mirrors it into the lower triangle.
  for (unsigned int p = 0; p < n; ++p)
    for (unsigned int j = p; j < n; ++j) {
      double s = 0.0;
      for (unsigned int i = j; i < n; ++i) s += b.At(p, i) * b.At(j, i);
      b.At(p, j) = s;
    }
  for (unsigned int p = 0; p < n; ++p)
    for (unsigned int j = p + 1; j < n; ++j) b.At(j, p) = b.At(p, j);
  return b;
}

// Returns the lower L with A = L·L' and reads only the upper triangle. Example: [[4,2],[2,3]]
// gives L00 = 2, L10 = 1 and L11 = sqrt(2).
CSZMatrix CSZMatrix::matChole(int* ok) {
  // A non-square matrix has no factor: report it instead of ending the process.
  if (IsEmpty() || rows_ != cols_) {
    if (ok) *ok = 0;
    return CSZMatrix();
  }
  const unsigned int n = rows_;
  CSZMatrix l(n, n);
  l.Zeros();
  for (unsigned int i = 0; i < n; ++i)
    for (unsigned int j = i; j < n; ++j) {
      double sum = At(i, j);
      for (int k = static_cast<int>(i) - 1; k >= 0; --k)
        sum -= l.At(i, static_cast<unsigned int>(k)) * l.At(j, static_cast<unsigned int>(k));
      if (j == i) {
        // Also fails on a NaN sum; the identity is returned so the result is still a usable
        // matrix.
        if (!(sum > 0.0)) {
          if (ok) *ok = 0;
          CSZMatrix id(n, n);
          id.Zeros();
          id.Diagonal(1.0);
          return id;
        }
        l.At(i, i) = std::sqrt(sum);
      } else {
        l.At(j, i) = sum / l.At(i, i);
      }
    }
  if (ok) *ok = 1;
  return l;
}

// Bounds are inclusive, and positions past the end read as 0. Slice(0,0,1,1) of a 3×3 matrix gives
// its top-left 2×2 block.
CSZMatrix CSZMatrix::Slice(int firstRow, int firstCol, int lastRow, int lastCol) const {
  if (IsEmpty() || lastRow < firstRow || lastCol < firstCol || firstRow < 0 || firstCol < 0) return CSZMatrix();
  CSZMatrix r(static_cast<unsigned int>(lastRow - firstRow + 1), static_cast<unsigned int>(lastCol - firstCol + 1));
  for (int i = firstRow; i <= lastRow; ++i)
    for (int j = firstCol; j <= lastCol; ++j)
      r.At(static_cast<unsigned int>(i - firstRow), static_cast<unsigned int>(j - firstCol)) =
          GetData(static_cast<unsigned int>(i), static_cast<unsigned int>(j));
  return r;
}

int CSZMatrix::Symmetry() {
  if (rows_ != cols_) return 0;
  for (unsigned int i = 0; i < rows_; ++i)
    for (unsigned int j = i + 1; j < cols_; ++j) At(j, i) = At(i, j);
  return 1;
}

double CSZMatrix::Trace() {
  if (rows_ != cols_) {
    status_ = 0;
    return 0.0;
  }
  double s = 0.0;
  for (unsigned int i = 0; i < rows_; ++i) s += At(i, i);
  status_ = 1;
  return s;
}

int CSZMatrix::Diagonal(double x) {
  if (IsEmpty()) return 0;
  // Only the leading square block is set, so for a non-square matrix the other columns or rows
  // keep their values.
  unsigned int m = rows_ < cols_ ? rows_ : cols_;
  for (unsigned int i = 0; i < m; ++i)
    for (unsigned int j = 0; j < m; ++j) At(i, j) = i == j ? x : 0.0;
  return 1;
}

int CSZMatrix::Zeros() {
  if (IsEmpty()) return 0;
  for (auto& v : data_) v = 0.0;
  return 1;
}

CString CSZMatrix::Output() const {
  CString out;
  for (unsigned int i = 0; i < rows_; ++i) {
    // Each row ends with ",\r\n", and one blank line ends the output.
    for (unsigned int j = 0; j < cols_; ++j) out.AppendFormat(_T("%10.3f"), At(i, j));
    out += _T(",\r\n");
  }
  out += _T("\r\n");
  return out;
}

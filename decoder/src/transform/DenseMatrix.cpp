/*
 * Row-major matrix of doubles whose constructor, element access and product report failures by
 * throwing the int codes the header lists; the product reads and writes through the bounds-checked
 * At.
 */
#include "transform/DenseMatrix.h"

#include <cstddef>
#include <new>

namespace decoder {

DenseMatrix::DenseMatrix(int rows, int columns) : rows_(rows), columns_(columns) {
  // Negative sizes throw -1, the same code as failed allocation.
  if (rows < 0 || columns < 0) throw -1;
  try {
    elements_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0);
  } catch (const std::bad_alloc&) {
    throw -1;
  }
}

double& DenseMatrix::At(int row, int column) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) throw -2;
  // Element (r, c) sits at r * columns + c: in a 2x3 matrix, (1, 2) is at 5.
  return elements_[static_cast<std::size_t>(row) * columns_ + column];
}

double DenseMatrix::At(int row, int column) const {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) throw -2;
  return elements_[static_cast<std::size_t>(row) * columns_ + column];
}

DenseMatrix DenseMatrix::operator*(const DenseMatrix& other) const {
  if (other.rows_ != columns_) throw -5;
  DenseMatrix result(rows_, other.columns_);
  for (int i = 0; i < rows_; ++i)
    for (int j = 0; j < other.columns_; ++j) {
      double sum = 0.0;
      for (int k = 0; k < columns_; ++k) sum += At(i, k) * other.At(k, j);
      result.At(i, j) = sum;
    }
  return result;
}

}  // namespace decoder

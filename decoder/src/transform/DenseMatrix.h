// Small row-major matrix for the strict seven-parameter formula. Failures
// are thrown as ints: -1 no memory, -2 index outside, -5 mismatched product.
#pragma once

#include <vector>

namespace decoder {

class DenseMatrix {
 public:
  DenseMatrix(int rows, int columns);
  virtual ~DenseMatrix() = default;
  DenseMatrix(const DenseMatrix&) = default;
  DenseMatrix& operator=(const DenseMatrix&) = default;

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  double& At(int row, int column);
  double At(int row, int column) const;
  DenseMatrix operator*(const DenseMatrix& other) const;

 private:
  int rows_;
  int columns_;
  std::vector<double> elements_;
};

}  // namespace decoder

// Dense double matrix of the tilt library: the fits of the magnetometer
// calibration and the Kalman filter's state and covariance.
#pragma once

#include <vector>

#include "platform/afx.h"

// Values sit in one vector in row-major order, so At(r, c) reads element r·cols + c; a 3×2 matrix
// keeps (1,0) at index 2. IsEmpty is true when either size is zero, and the adjustment code treats
// an empty result from MatInv as failure.
class CSZMatrix {
 public:
  CSZMatrix() = default;
  explicit CSZMatrix(unsigned int n);
  CSZMatrix(unsigned int rows, unsigned int cols);
  CSZMatrix(const CSZMatrix& other);
  virtual ~CSZMatrix() = default;

  int Alloc(unsigned int rows, unsigned int cols);
  // A single count gives an n×1 column vector. The one-index SetData and GetData then address
  // column 0.
  int Alloc(unsigned int n) { return Alloc(n, 1); }
  unsigned int GetRow() const { return rows_; }
  unsigned int GetCol() const { return cols_; }
  bool IsEmpty() const { return rows_ == 0 || cols_ == 0; }
  int GetStatus() const { return status_; }

  int SetData(unsigned int row, unsigned int col, double value);
  int SetData(unsigned int row, double value) { return SetData(row, 0, value); }
  // Out-of-range indices read 0.0 rather than past the storage.
  double GetData(unsigned int row, unsigned int col) const;
  double GetData(unsigned int row) const { return GetData(row, 0); }

  void operator=(double x);
  int operator=(const CSZMatrix& other);
  CSZMatrix operator+(const CSZMatrix& other);
  CSZMatrix operator-(const CSZMatrix& other);
  CSZMatrix operator*(const CSZMatrix& other);
  CSZMatrix operator+(double x);
  CSZMatrix operator-(double x);
  CSZMatrix operator*(double x);
  int operator+=(const CSZMatrix& other);
  int operator-=(const CSZMatrix& other);
  int operator+=(double x);
  int operator-=(double x);
  CSZMatrix operator~() { return MatInv(); }

  CSZMatrix T() { return MatTran(); }
  CSZMatrix MatTran();
  CSZMatrix MatInv();
  CSZMatrix Reverse();
  CSZMatrix matChole(int* ok);
  CSZMatrix Slice(int firstRow, int firstCol, int lastRow, int lastCol) const;
  int Symmetry();
  double Trace();
  // Summation returns the same value as Trace.
  double Summation() { return Trace(); }
  int Diagonal(double x);
  int Zeros();
  CString Output() const;

 private:
  // At does no bounds check, unlike the public GetData.
  double& At(unsigned int r, unsigned int c) { return data_[static_cast<size_t>(r) * cols_ + c]; }
  double At(unsigned int r, unsigned int c) const { return data_[static_cast<size_t>(r) * cols_ + c]; }
  // Dropping the storage and zeroing both sizes makes IsEmpty true.
  void Clear() {
    data_.clear();
    rows_ = cols_ = 0;
  }

  std::vector<double> data_;
  unsigned int rows_ = 0;
  unsigned int cols_ = 0;
  int status_ = 0;
};

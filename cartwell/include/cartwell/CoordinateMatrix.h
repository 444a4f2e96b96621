// Small dense matrix of doubles for the least-squares solutions of the
// localisation: row by row, value semantics. A failed operation (singular
// inverse, unsuitable shapes) gives the empty matrix, which the callers test.
#pragma once

#include <cstddef>
#include <cstdint>

class CCoordinateMatrix {
 public:
  CCoordinateMatrix();
  explicit CCoordinateMatrix(unsigned n);
  CCoordinateMatrix(unsigned rows, unsigned cols);
  CCoordinateMatrix(const CCoordinateMatrix& other);
  virtual ~CCoordinateMatrix();

  int Alloc(unsigned rows, unsigned cols);
  int Alloc(unsigned n) { return Alloc(n, 1); }
  unsigned GetRow() const { return m_nRow; }
  unsigned GetCol() const { return m_nCol; }
  bool IsEmpty() const { return m_pData == nullptr; }
  int SetData(unsigned row, unsigned col, double value);
  int SetData(unsigned row, double value) { return SetData(row, 0, value); }
  double GetData(unsigned row, unsigned col) const { return m_pData[row * m_nCol + col]; }
  double GetData(unsigned row) const { return GetData(row, 0); }

  int operator=(const CCoordinateMatrix& other);
  void operator=(double value);
  CCoordinateMatrix operator+(const CCoordinateMatrix& other) const;
  CCoordinateMatrix operator-(const CCoordinateMatrix& other) const;
  CCoordinateMatrix operator*(const CCoordinateMatrix& other) const;
  CCoordinateMatrix operator+(double value) const;
  CCoordinateMatrix operator-(double value) const;
  CCoordinateMatrix operator*(double value) const;
  int operator+=(const CCoordinateMatrix& other);
  int operator-=(const CCoordinateMatrix& other);
  int operator+=(double value);
  int operator-=(double value);
  // Inverse by Gauss-Jordan elimination with full pivoting; empty when
  // singular (after a message) or not square.
  CCoordinateMatrix operator~() const;
  CCoordinateMatrix T() const;
  // Inverse of a symmetric positive-definite matrix through its Cholesky
  // factor (upper triangle used); empty when not square or not positive definite.
  CCoordinateMatrix Reverse() const;
  // Lower Cholesky factor; *flag 0 (identity result) when not positive
  // definite, 0 (empty result) when not square.
  CCoordinateMatrix matChole(int* flag) const;
  int Symmetry();
  double Summation() const;

 private:
  double& At(unsigned r, unsigned c) { return m_pData[static_cast<size_t>(r) * m_nCol + c]; }
  double At(unsigned r, unsigned c) const { return m_pData[static_cast<size_t>(r) * m_nCol + c]; }
  bool SameShape(const CCoordinateMatrix& o) const { return m_nRow == o.m_nRow && m_nCol == o.m_nCol; }
  void Release();

  double* m_pData = nullptr;
  unsigned m_nRow = 0;
  unsigned m_nCol = 0;
};

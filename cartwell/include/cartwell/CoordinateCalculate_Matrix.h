// Dense matrix of doubles with value semantics, stored row by row.
#pragma once

#include "platform/CString.h"

class CCoordinateCalculate_Matrix {
 public:
  CCoordinateCalculate_Matrix();
  CCoordinateCalculate_Matrix(int nRows, int nCols);
  CCoordinateCalculate_Matrix(int nRows, int nCols, const double value[]);
  explicit CCoordinateCalculate_Matrix(int nSize);
  CCoordinateCalculate_Matrix(int nSize, const double value[]);
  CCoordinateCalculate_Matrix(const CCoordinateCalculate_Matrix& other);
  virtual ~CCoordinateCalculate_Matrix();

  // Storage and access.
  int Init(int nRows, int nCols);
  int MakeUnitMatrix(int nSize);
  void SetData(const double value[]);
  int SetElement(int nRow, int nCol, double value);
  double GetElement(int nRow, int nCol) const;
  int GetNumColumns() const { return NumColumns; }
  int GetNumRows() const { return NumRows; }
  double* GetData() const { return Data; }
  // Copy one row (column) into the caller's array of at least
  // GetNumColumns() (GetNumRows()) doubles; returns that count.
  int GetRowVector(int nRow, double* pVector) const;
  int GetColVector(int nCol, double* pVector) const;

  // Text forms ("%f" per element, C locale).
  CString ToString(const CString& sDelim = u" ", int bLineBreak = 1) const;
  CString RowToString(int nRow, const CString& sDelim = u" ") const;
  CString ColToString(int nCol, const CString& sDelim = u" ") const;

  // Arithmetic.
  CCoordinateCalculate_Matrix& operator=(const CCoordinateCalculate_Matrix& other);
  int operator==(const CCoordinateCalculate_Matrix& other) const;
  int operator!=(const CCoordinateCalculate_Matrix& other) const;
  CCoordinateCalculate_Matrix operator+(const CCoordinateCalculate_Matrix& other) const;
  CCoordinateCalculate_Matrix operator-(const CCoordinateCalculate_Matrix& other) const;
  CCoordinateCalculate_Matrix operator*(double value) const;
  CCoordinateCalculate_Matrix operator*(const CCoordinateCalculate_Matrix& other) const;
  int CMul(const CCoordinateCalculate_Matrix& AR, const CCoordinateCalculate_Matrix& AI,
           const CCoordinateCalculate_Matrix& BR, const CCoordinateCalculate_Matrix& BI,
           CCoordinateCalculate_Matrix& CR, CCoordinateCalculate_Matrix& CI) const;
  CCoordinateCalculate_Matrix Transpose() const;

  // Inversion by Gauss-Jordan elimination with full pivoting, in place.
  int InvertGaussJordan();
  int InvertGaussJordan(CCoordinateCalculate_Matrix& mtxImag);

  // Determinants, rank, special inverses and factorisations.
  int InvertSsgj();
  int InvertTrench();
  double DetGauss();
  int RankGauss();
  int DetCholesky(double* dblDet);
  int SplitLU(CCoordinateCalculate_Matrix& mtxL, CCoordinateCalculate_Matrix& mtxU);
  int SplitQR(CCoordinateCalculate_Matrix& mtxQ);

  // Singular values and eigenvalues.
  int SplitUV(CCoordinateCalculate_Matrix& mtxU, CCoordinateCalculate_Matrix& mtxV, double eps);
  int GInvertUV(CCoordinateCalculate_Matrix& mtxAP, CCoordinateCalculate_Matrix& mtxU,
                CCoordinateCalculate_Matrix& mtxV, double eps);
  int MakeSymTri(CCoordinateCalculate_Matrix& mtxQ, CCoordinateCalculate_Matrix& mtxT, double dblB[],
                 double dblC[]);
  int SymTriEigenv(double dblB[], double dblC[], CCoordinateCalculate_Matrix& mtxQ, int nMaxIt,
                   double eps);
  void MakeHberg();
  int HBergEigenv(double dblU[], double dblV[], int nMaxIt, double eps);
  int JacobiEigenv(double dblEigenValue[], CCoordinateCalculate_Matrix& mtxEigenVector, int nMaxIt,
                   double eps);
  // Stops after a bounded number of rotations (returns 0 then).
  int JacobiEigenv2(double dblEigenValue[], CCoordinateCalculate_Matrix& mtxEigenVector, double eps);

 protected:
  int NumColumns = 0;
  int NumRows = 0;
  double* Data = nullptr;

 private:
  void ppp(double a[], double e[], double s[], double v[], int m, int n);
  void sss(double fg[2], double cs[2]);

  // Shapes of the product and the sums are refused when they do not fit
  // (an empty matrix comes back rather than reading past an operand).
  bool SameShape(const CCoordinateCalculate_Matrix& other) const {
    return NumRows == other.NumRows && NumColumns == other.NumColumns;
  }
};

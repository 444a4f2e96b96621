/*
 * Holds a dense row-major matrix of doubles in the heap array Data, sized NumRows by NumColumns,
 * and provides arithmetic, comparison, text output and in-place inversion for real and complex
 * matrices. Init sits under every constructor, assignment and MakeUnitMatrix: it frees the old
 * array, records the requested shape even when it then fails, and zero-fills. A failed Init leaves
 * Data null, so the other methods test Data and answer with 0, an empty string or a 0x0 matrix.
 * Element (r, c) lives at Data[c + r * NumColumns]. Complex matrices are carried as two real
 * matrices, one for real parts and one for imaginary parts.
 */
#include "cartwell/CoordinateCalculate_Matrix.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace {
// Beyond this the byte size of the array no longer fits in 32 bits.
constexpr long long kMaxElements = 536870911;
}  // namespace

// The default shape is a 1x1 matrix holding 0.0.
CCoordinateCalculate_Matrix::CCoordinateCalculate_Matrix() { Init(1, 1); }

CCoordinateCalculate_Matrix::CCoordinateCalculate_Matrix(int nRows, int nCols) {
  Init(nRows, nCols);
}

CCoordinateCalculate_Matrix::CCoordinateCalculate_Matrix(int nRows, int nCols,
                                                         const double value[]) {
  // SetData runs only after a successful allocation, and it reads nRows * nCols values row by row
  // from value.
  if (Init(nRows, nCols)) SetData(value);
}

CCoordinateCalculate_Matrix::CCoordinateCalculate_Matrix(int nSize) { Init(nSize, nSize); }

CCoordinateCalculate_Matrix::CCoordinateCalculate_Matrix(int nSize, const double value[]) {
  if (Init(nSize, nSize)) SetData(value);
}

CCoordinateCalculate_Matrix::CCoordinateCalculate_Matrix(const CCoordinateCalculate_Matrix& other) {
  // When other has no array but a valid shape, this copy keeps the zeros that Init wrote.
  if (Init(other.NumRows, other.NumColumns) && other.Data)
    std::copy(other.Data, other.Data + static_cast<size_t>(NumRows) * NumColumns, Data);
}

CCoordinateCalculate_Matrix::~CCoordinateCalculate_Matrix() { delete[] Data; }

// Returns 1 on success and 0 on failure. NumRows and NumColumns are set before validation, so a
// failed call leaves the requested shape paired with a null Data.
int CCoordinateCalculate_Matrix::Init(int nRows, int nCols) {
  delete[] Data;
  Data = nullptr;
  NumRows = nRows;
  NumColumns = nCols;
  // The product is taken in long long so that large int dimensions cannot wrap: 40000 * 40000 =
  // 1.6e9 still compares correctly against the limit.
  const long long size = static_cast<long long>(nRows) * nCols;
  if (nRows < 0 || nCols < 0 || size > kMaxElements) return 0;
  // A zero-element shape still gets a one-double array, so Init(0, 5) returns 1 with a non-null
  // Data and no elements to read.
  Data = new (std::nothrow) double[static_cast<size_t>(size) + (size == 0 ? 1 : 0)];
  if (!Data) return 0;
  for (long long i = 0; i < size; ++i) Data[i] = 0.0;
  return 1;
}

int CCoordinateCalculate_Matrix::MakeUnitMatrix(int nSize) {
  if (!Init(nSize, nSize)) return 0;
  // Diagonal offsets step by nSize + 1: for nSize = 3 they are 0, 4 and 8.
  for (int i = 0; i < nSize; ++i) Data[i + i * nSize] = 1.0;
  return 1;
}

// The caller must supply at least NumRows * NumColumns values, and nothing checks their count.
void CCoordinateCalculate_Matrix::SetData(const double value[]) {
  if (!Data || !value) return;
  const size_t n = static_cast<size_t>(NumRows) * NumColumns;
  for (size_t i = 0; i < n; ++i) Data[i] = value[i];
}

// Returns 0 and writes nothing for an index outside the shape or a missing array.
int CCoordinateCalculate_Matrix::SetElement(int nRow, int nCol, double value) {
  if (nCol < 0 || nCol >= NumColumns || nRow < 0 || nRow >= NumRows || !Data) return 0;
  Data[nCol + nRow * NumColumns] = value;
  return 1;
}

// There is no bounds or null check here, so callers validate indices and Data first.
double CCoordinateCalculate_Matrix::GetElement(int nRow, int nCol) const {
  return Data[nCol + nRow * NumColumns];
}

// The column count is returned even when nothing is copied, so a null pVector gives the buffer
// length needed.
int CCoordinateCalculate_Matrix::GetRowVector(int nRow, double* pVector) const {
  if (pVector && Data && nRow >= 0 && nRow < NumRows)
    for (int j = 0; j < NumColumns; ++j) pVector[j] = GetElement(nRow, j);
  return NumColumns;
}

int CCoordinateCalculate_Matrix::GetColVector(int nCol, double* pVector) const {
  if (pVector && Data && nCol >= 0 && nCol < NumColumns)
    for (int i = 0; i < NumRows; ++i) pVector[i] = GetElement(i, nCol);
  return NumRows;
}

// Values use %f, which gives six decimals. With bLineBreak the delimiter goes only between entries
// of a row, and "\r\n" ends every row but the last. Without it, everything forms one line: a 2x2
// of 1..4 with "," gives "1.000000,2.000000,3.000000,4.000000".
CString CCoordinateCalculate_Matrix::ToString(const CString& sDelim, int bLineBreak) const {
  CString s;
  if (!Data) return s;
  for (int i = 0; i < NumRows; ++i) {
    for (int j = 0; j < NumColumns; ++j) {
      CString e;
      e.Format(u"%f", GetElement(i, j));
      s += e;
      const bool lastInRow = j == NumColumns - 1;
      const bool lastRow = i == NumRows - 1;
      if (bLineBreak) {
        if (!lastInRow) s += sDelim;
      } else if (!(lastInRow && lastRow)) {
        s += sDelim;
      }
    }
    if (bLineBreak && i != NumRows - 1) s += u"\r\n";
  }
  return s;
}

// An invalid row index or a missing array yields an empty string. No delimiter follows the last
// entry.
CString CCoordinateCalculate_Matrix::RowToString(int nRow, const CString& sDelim) const {
  CString s;
  if (!Data || nRow < 0 || nRow >= NumRows) return s;
  for (int j = 0; j < NumColumns; ++j) {
    CString e;
    e.Format(u"%f", GetElement(nRow, j));
    s += e;
    if (j != NumColumns - 1) s += sDelim;
  }
  return s;
}

CString CCoordinateCalculate_Matrix::ColToString(int nCol, const CString& sDelim) const {
  CString s;
  if (!Data || nCol < 0 || nCol >= NumColumns) return s;
  for (int i = 0; i < NumRows; ++i) {
    CString e;
    e.Format(u"%f", GetElement(i, nCol));
    s += e;
    if (i != NumRows - 1) s += sDelim;
  }
  return s;
}

CCoordinateCalculate_Matrix& CCoordinateCalculate_Matrix::operator=(
    const CCoordinateCalculate_Matrix& other) {
  // The self-check matters because Init deletes Data first, which would destroy the source before
  // it is copied.
  if (&other == this) return *this;
  if (Init(other.NumRows, other.NumColumns) && other.Data)
    std::copy(other.Data, other.Data + static_cast<size_t>(NumRows) * NumColumns, Data);
  return *this;
}

int CCoordinateCalculate_Matrix::operator==(const CCoordinateCalculate_Matrix& other) const {
  if (NumColumns != other.NumColumns || NumRows != other.NumRows) return 0;
  // When either side has no array, the two count as equal only when both pointers are null.
  if (!Data || !other.Data) return Data == other.Data ? 1 : 0;
  for (int i = 0; i < NumRows; ++i)
    for (int j = 0; j < NumColumns; ++j)
      if (GetElement(i, j) != other.GetElement(i, j)) return 0;
  return 1;
}

int CCoordinateCalculate_Matrix::operator!=(const CCoordinateCalculate_Matrix& other) const {
  return !(*this == other);
}

CCoordinateCalculate_Matrix CCoordinateCalculate_Matrix::operator+(
    const CCoordinateCalculate_Matrix& other) const {
  // On a shape mismatch the result is a 0x0 matrix. r starts as a copy of this so that its shape
  // is already right.
  if (!SameShape(other) || !Data || !other.Data) return CCoordinateCalculate_Matrix(0, 0);
  CCoordinateCalculate_Matrix r(*this);
  for (int i = 0; i < NumRows; ++i)
    for (int j = 0; j < NumColumns; ++j)
      r.SetElement(i, j, GetElement(i, j) + other.GetElement(i, j));
  return r;
}

CCoordinateCalculate_Matrix CCoordinateCalculate_Matrix::operator-(
    const CCoordinateCalculate_Matrix& other) const {
  if (!SameShape(other) || !Data || !other.Data) return CCoordinateCalculate_Matrix(0, 0);
  CCoordinateCalculate_Matrix r(*this);
  for (int i = 0; i < NumRows; ++i)
    for (int j = 0; j < NumColumns; ++j)
      r.SetElement(i, j, GetElement(i, j) - other.GetElement(i, j));
  return r;
}

CCoordinateCalculate_Matrix CCoordinateCalculate_Matrix::operator*(double value) const {
  CCoordinateCalculate_Matrix r(*this);
  if (!Data) return r;
  for (int i = 0; i < NumRows; ++i)
    for (int j = 0; j < NumColumns; ++j) r.SetElement(i, j, GetElement(i, j) * value);
  return r;
}

CCoordinateCalculate_Matrix CCoordinateCalculate_Matrix::operator*(
    const CCoordinateCalculate_Matrix& other) const {
  // An m-by-k matrix times a k-by-p matrix gives m-by-p, for example 2x3 times 3x4 gives 2x4. Any
  // other pairing returns a 0x0 matrix.
  if (NumColumns != other.NumRows || !Data || !other.Data) return CCoordinateCalculate_Matrix(0, 0);
  CCoordinateCalculate_Matrix r(NumRows, other.NumColumns);
  for (int i = 0; i < r.NumRows; ++i)
    for (int j = 0; j < other.NumColumns; ++j) {
      double value = 0.0;
      for (int k = 0; k < NumColumns; ++k) value += GetElement(i, k) * other.GetElement(k, j);
      r.SetElement(i, j, value);
    }
  return r;
}

int CCoordinateCalculate_Matrix::CMul(const CCoordinateCalculate_Matrix& AR,
                                      const CCoordinateCalculate_Matrix& AI,
                                      const CCoordinateCalculate_Matrix& BR,
                                      const CCoordinateCalculate_Matrix& BI,
                                      CCoordinateCalculate_Matrix& CR,
                                      CCoordinateCalculate_Matrix& CI) const {
  // Each complex product uses three real multiplications: p = ar*br, q = ai*bi, s =
  // (ar+ai)(br+bi), with real part p - q and imaginary part s - p - q. Worked: (1+2i)(3+4i) gives
  // p = 3, q = 8, s = 21, so the result is -5 + 10i.
  if (AR.NumColumns != AI.NumColumns || AR.NumRows != AI.NumRows) return 0;
  if (BR.NumColumns != BI.NumColumns || BR.NumRows != BI.NumRows) return 0;
  if (AR.NumColumns != BR.NumRows) return 0;
  if (!AR.Data || !AI.Data || !BR.Data || !BI.Data) return 0;
  // Results build in temporaries and are assigned at the end, so CR or CI may be the same object
  // as an input.
  CCoordinateCalculate_Matrix mtxCR(AR.NumRows, BR.NumColumns), mtxCI(AR.NumRows, BR.NumColumns);
  for (int i = 0; i < AR.NumRows; ++i)
    for (int j = 0; j < BR.NumColumns; ++j) {
      double vr = 0.0, vi = 0.0;
      for (int k = 0; k < AR.NumColumns; ++k) {
        const double p = AR.GetElement(i, k) * BR.GetElement(k, j);
        const double q = AI.GetElement(i, k) * BI.GetElement(k, j);
        const double s = (AR.GetElement(i, k) + AI.GetElement(i, k)) *
                         (BR.GetElement(k, j) + BI.GetElement(k, j));
        vr += p - q;
        vi += s - p - q;
      }
      mtxCR.SetElement(i, j, vr);
      mtxCI.SetElement(i, j, vi);
    }
  CR = mtxCR;
  CI = mtxCI;
  return 1;
}

CCoordinateCalculate_Matrix CCoordinateCalculate_Matrix::Transpose() const {
  CCoordinateCalculate_Matrix r(NumColumns, NumRows);
  if (!Data) return r;
  for (int i = 0; i < NumRows; ++i)
    for (int j = 0; j < NumColumns; ++j) r.SetElement(j, i, GetElement(i, j));
  return r;
}

// Gauss-Jordan inversion in place with full pivoting, using NumColumns as the order n. Returns 0
// for a singular matrix, and in that case Data is left partly transformed.
int CCoordinateCalculate_Matrix::InvertGaussJordan() {
  const int n = NumColumns;
  // An order of 0 passes straight through and returns 1.
  if (n > 0 && (!Data || NumRows < n)) return 0;
  std::vector<int> pnRow, pnCol;
  try {
    pnRow.resize(static_cast<size_t>(n));
    pnCol.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  double* a = Data;
  auto at = [&](int i, int j) -> double& { return a[static_cast<size_t>(i) * n + j]; };
  // The pivot is the entry of largest magnitude in the trailing submatrix, and its row and column
  // are recorded for the unscrambling at the end.
  for (int k = 0; k < n; ++k) {
    double d = 0.0;
    for (int i = k; i < n; ++i)
      for (int j = k; j < n; ++j) {
        const double p = std::fabs(at(i, j));
        if (p > d) {
          d = p;
          pnRow[k] = i;
          pnCol[k] = j;
        }
      }
    if (d == 0.0 || !std::isfinite(d)) return 0;
    if (pnRow[k] != k)
      for (int j = 0; j < n; ++j) std::swap(at(k, j), at(pnRow[k], j));
    if (pnCol[k] != k)
      for (int i = 0; i < n; ++i) std::swap(at(i, k), at(i, pnCol[k]));
    // Replacing the pivot by its reciprocal, scaling its row, eliminating the other entries and
    // negating the pivot column together turn the stored matrix into its inverse step by step.
    at(k, k) = 1.0 / at(k, k);
    for (int j = 0; j < n; ++j)
      if (j != k) at(k, j) *= at(k, k);
    for (int i = 0; i < n; ++i)
      if (i != k)
        for (int j = 0; j < n; ++j)
          if (j != k) at(i, j) -= at(i, k) * at(k, j);
    for (int i = 0; i < n; ++i)
      if (i != k) at(i, k) = -at(i, k) * at(k, k);
  }
  // Swaps are undone in reverse order with their roles exchanged, column swaps applied to rows and
  // row swaps to columns, because the inverse of P A Q is Q^-1 A^-1 P^-1.
  for (int k = n - 1; k >= 0; --k) {
    if (pnCol[k] != k)
      for (int j = 0; j < n; ++j) std::swap(at(k, j), at(pnCol[k], j));
    if (pnRow[k] != k)
      for (int i = 0; i < n; ++i) std::swap(at(i, k), at(i, pnRow[k]));
  }
  return 1;
}

// Complex version: this matrix holds the real parts and mtxImag the imaginary parts, both n by n
// with n = NumColumns. The inversion is done in place in both.
int CCoordinateCalculate_Matrix::InvertGaussJordan(CCoordinateCalculate_Matrix& mtxImag) {
  const int n = NumColumns;
  if (n > 0 && (!Data || NumRows < n || !mtxImag.Data || mtxImag.NumColumns != n ||
                mtxImag.NumRows < n))
    return 0;
  std::vector<int> pnRow, pnCol;
  try {
    pnRow.resize(static_cast<size_t>(n));
    pnCol.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  double* ar = Data;
  double* ai = mtxImag.Data;
  auto re = [&](int i, int j) -> double& { return ar[static_cast<size_t>(i) * n + j]; };
  auto im = [&](int i, int j) -> double& { return ai[static_cast<size_t>(i) * n + j]; };
  for (int k = 0; k < n; ++k) {
    double d = 0.0;
    for (int i = k; i < n; ++i)
      for (int j = k; j < n; ++j) {
        // Pivoting uses the squared modulus, so d is |z|^2 and no square root is needed.
        const double p = re(i, j) * re(i, j) + im(i, j) * im(i, j);
        if (p > d) {
          d = p;
          pnRow[k] = i;
          pnCol[k] = j;
        }
      }
    if (d == 0.0 || !std::isfinite(d)) return 0;
    if (pnRow[k] != k)
      for (int j = 0; j < n; ++j) {
        std::swap(re(k, j), re(pnRow[k], j));
        std::swap(im(k, j), im(pnRow[k], j));
      }
    if (pnCol[k] != k)
      for (int i = 0; i < n; ++i) {
        std::swap(re(i, k), re(i, pnCol[k]));
        std::swap(im(i, k), im(i, pnCol[k]));
      }
    // 1/z = conj(z)/|z|^2. Worked: z = 3+4i gives d = 25, so the pivot becomes 0.12 - 0.16i.
    re(k, k) = re(k, k) / d;
    im(k, k) = -im(k, k) / d;
    for (int j = 0; j < n; ++j)
      if (j != k) {
        // This is the same three-multiplication complex product as in CMul, scaling the pivot row
        // by the inverted pivot.
        const double p = re(k, j) * re(k, k);
        const double q = im(k, j) * im(k, k);
        const double s = (re(k, j) + im(k, j)) * (re(k, k) + im(k, k));
        re(k, j) = p - q;
        im(k, j) = s - p - q;
      }
    for (int i = 0; i < n; ++i)
      if (i != k)
        for (int j = 0; j < n; ++j)
          if (j != k) {
            const double p = re(k, j) * re(i, k);
            const double q = im(k, j) * im(i, k);
            const double s = (re(k, j) + im(k, j)) * (re(i, k) + im(i, k));
            re(i, j) -= p - q;
            im(i, j) -= s - p - q;
          }
    for (int i = 0; i < n; ++i)
      if (i != k) {
        const double p = re(i, k) * re(k, k);
        const double q = im(i, k) * im(k, k);
        const double s = (re(i, k) + im(i, k)) * (re(k, k) + im(k, k));
        // These store the negated product -(a(i,k) * pivot inverse): q - p is its real part and p
        // + q - s its imaginary part.
        re(i, k) = q - p;
        im(i, k) = p + q - s;
      }
  }
  for (int k = n - 1; k >= 0; --k) {
    if (pnCol[k] != k)
      for (int j = 0; j < n; ++j) {
        std::swap(re(k, j), re(pnCol[k], j));
        std::swap(im(k, j), im(pnCol[k], j));
      }
    if (pnRow[k] != k)
      for (int i = 0; i < n; ++i) {
        std::swap(re(i, k), re(i, pnRow[k]));
        std::swap(im(i, k), im(i, pnRow[k]));
      }
  }
  return 1;
}

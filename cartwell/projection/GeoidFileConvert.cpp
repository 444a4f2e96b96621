#include "cartwell/GeoidFileConvert.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/DevicePath.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTol = 0.00001;  // degrees

// Geoid paths are device paths ("\Geoid\x.ggf") or host paths.
std::filesystem::path ToPath(const CString& s) { return platform::MapDevicePath(s.str()); }

// Grids up to this many nodes (256 MB) are read into memory when loaded.
constexpr uintmax_t kMaxNodesInMemory = 64u * 1024u * 1024u;

// The grid's nodes in file order; null when they cannot all be read.
std::shared_ptr<const std::vector<float>> ReadGrid(const CString& path, int offset, const _SGFhdr& h) {
  const uintmax_t nodes = static_cast<uintmax_t>(h.nRows) * static_cast<uintmax_t>(h.nCols);
  if (nodes > kMaxNodesInMemory) return nullptr;
  auto grid = std::make_shared<std::vector<float>>(static_cast<size_t>(nodes));
  std::ifstream f(ToPath(path), std::ios::binary);
  if (!f) return nullptr;
  f.seekg(offset, std::ios::beg);
  const std::streamsize bytes = static_cast<std::streamsize>(nodes * 4u);
  f.read(reinterpret_cast<char*>(grid->data()), bytes);  // little-endian floats, like the host
  if (f.gcount() != bytes) return nullptr;
  return grid;
}

// Reads up to size bytes from the start of the file; returns the count read.
size_t ReadHead(const CString& path, void* dst, size_t size) {
  std::ifstream f(ToPath(path), std::ios::binary);
  if (!f) return 0;
  f.read(static_cast<char*>(dst), static_cast<std::streamsize>(size));
  return static_cast<size_t>(f.gcount());
}

bool Usable(const _SGFhdr& h, int dataOffset, uintmax_t fileSize) {
  if (!(std::isfinite(h.dLatSpacing) && h.dLatSpacing > 0.0)) return false;
  if (!(std::isfinite(h.dLonSpacing) && h.dLonSpacing > 0.0)) return false;
  if (h.nRows <= 0 || h.nCols <= 0) return false;
  if (!std::isfinite(h.dSouth) || !std::isfinite(h.dNorth) || !std::isfinite(h.dWest) ||
      !std::isfinite(h.dEast))
    return false;
  // The bounds must span the counts (one cell of slack: global grids may
  // or may not repeat their first column at 360).
  const double rowsSpanned = (h.dNorth - h.dSouth) / h.dLatSpacing;
  double lonSpan = h.dEast - h.dWest;
  if (lonSpan < 0.0) lonSpan += 360.0;
  const double colsSpanned = lonSpan / h.dLonSpacing;
  if (!(std::fabs(rowsSpanned - (h.nRows - 1)) <= 1.01)) return false;
  if (!(std::fabs(colsSpanned - (h.nCols - 1)) <= 1.01)) return false;
  const uintmax_t need = static_cast<uintmax_t>(dataOffset) +
                         4u * static_cast<uintmax_t>(h.nRows) * static_cast<uintmax_t>(h.nCols);
  return fileSize >= need;
}
}  // namespace

CGeoidFileConvert::CGeoidFileConvert() = default;

CGeoidFileConvert::~CGeoidFileConvert() = default;

// A copy takes the loaded file, never an open query.
CGeoidFileConvert::CGeoidFileConvert(const CGeoidFileConvert& other)
    : m_Header(other.m_Header),
      m_GGFHeader(other.m_GGFHeader),
      m_nDataOffset(other.m_nDataOffset),
      m_nKey(other.m_nKey),
      m_strKey(other.m_strKey),
      m_strPath(other.m_strPath),
      m_nMethod(other.m_nMethod),
      m_Grid(other.m_Grid) {}

CGeoidFileConvert& CGeoidFileConvert::operator=(const CGeoidFileConvert& other) {
  if (this != &other) {
    m_Header = other.m_Header;
    m_GGFHeader = other.m_GGFHeader;
    m_nDataOffset = other.m_nDataOffset;
    m_nKey = other.m_nKey;
    m_strKey = other.m_strKey;
    m_strPath = other.m_strPath;
    m_nMethod = other.m_nMethod;
    m_Grid = other.m_Grid;
  }
  return *this;
}

int CGeoidFileConvert::read_headerSGF(CString path, _SGFhdr* hdr) {
  return hdr && ReadHead(path, hdr, sizeof(_SGFhdr)) == sizeof(_SGFhdr) ? 1 : 0;
}

int CGeoidFileConvert::read_headerGGF(CString path, _GGFhdr* hdr) {
  if (!hdr) return 0;
  std::memset(hdr, 0, sizeof *hdr);
  // The fields end at byte 128; a small grid may make the file shorter than 160.
  return ReadHead(path, hdr, sizeof(_GGFhdr)) >= 128 ? 1 : 0;
}

void CGeoidFileConvert::SetGeoidFileKey(CString key) {
  // Scrambled grids are refused when loaded; the key text is only kept.
  m_strKey = key;
  m_nKey = 0;
}

int CGeoidFileConvert::SetGeoidFile(CString path) {
  if (path.IsEmpty()) return 0;
  std::error_code ec;
  const auto p = ToPath(path);
  if (!std::filesystem::is_regular_file(p, ec)) return 0;
  const uintmax_t size = std::filesystem::file_size(p, ec);
  if (ec) return 0;

  CString ext = path.Right(3);
  ext.MakeUpper();
  _SGFhdr hdr{};
  _GGFhdr ggf{};
  int offset = 256;
  if (ext == u"GGF") {
    if (!read_headerGGF(path, &ggf)) return 0;
    offset = 146;
    hdr.cMethod = -1;
    hdr.dSouth = ggf.dSouth;
    hdr.dNorth = ggf.dNorth;
    hdr.dWest = ggf.dWest;
    hdr.dEast = ggf.dEast;
    hdr.dLatSpacing = ggf.dLatSpacing;
    hdr.dLonSpacing = ggf.dLonSpacing;
    hdr.nRows = ggf.nRows;
    hdr.nCols = ggf.nCols;
    hdr.dOutside = ggf.dOutside;
    hdr.dNorthPole = ggf.dNorthPole;
    hdr.dSouthPole = ggf.dSouthPole;
    // Longitudes west of Greenwich are kept as 180..360; latitudes stay signed.
    if (hdr.dWest < 0.0) hdr.dWest += 360.0;
    if (hdr.dEast < 0.0) hdr.dEast += 360.0;
  } else {
    if (!read_headerSGF(path, &hdr)) return 0;
    // The unscrambling of version-3 values is not known: refuse them.
    if (hdr.cVersion == 0x33) return 0;
  }
  if (!Usable(hdr, offset, size)) return 0;
  const uintmax_t nodes = static_cast<uintmax_t>(hdr.nRows) * static_cast<uintmax_t>(hdr.nCols);
  auto grid = ReadGrid(path, offset, hdr);
  if (!grid && nodes <= kMaxNodesInMemory) return 0;

  m_Grid = std::move(grid);
  m_Header = hdr;
  if (offset == 146) m_GGFHeader = ggf;
  m_nDataOffset = offset;
  m_nMethod = static_cast<int>(hdr.cMethod);
  m_strPath = path;
  return 1;
}

bool CGeoidFileConvert::GlobalInLongitude() const {
  return m_Header.dWest == 0.0 && m_Header.dEast == 360.0;
}

bool CGeoidFileConvert::ReadNode(int row, int column, float& value) {
  const int R = m_Header.nRows, C = m_Header.nCols;
  if (column < 0) column += C;
  if (column > C - 1) column -= C;
  if (row < 0 || row >= R || column < 0 || column >= C) return false;
  if (m_Grid) {
    value = (*m_Grid)[static_cast<size_t>(row) * static_cast<size_t>(C) + static_cast<size_t>(column)];
    return true;
  }
  const std::streamoff pos = static_cast<std::streamoff>(m_nDataOffset) +
                             4 * (static_cast<std::streamoff>(row) * C + column);
  if (!m_pFile) return false;
  m_pFile->clear();
  m_pFile->seekg(pos, std::ios::beg);
  char raw[4];
  m_pFile->read(raw, 4);
  if (m_pFile->gcount() != 4) return false;
  std::memcpy(&value, raw, 4);
  return true;
}

int CGeoidFileConvert::ResolveNewH(double B, double L, double* N, int Mode) {
  if (!N || m_strPath.IsEmpty()) return Resolve_NoFile;
  const _SGFhdr& h = m_Header;
  const double Bd = B * 180.0 / kPi;
  double Ld = L * 180.0 / kPi;
  if (L < 0.0 && h.dWest >= 0.0) Ld += 360.0;
  // Bounds and counts of a header need not agree: keep the cell indices in a
  // range an int holds (nodes outside the grid then fail to read).
  auto cell = [](double v, int count) {
    if (!(v > -2.0)) return -2;
    if (v > count + 2.0) return count + 2;
    return static_cast<int>(v);
  };
  const int row = cell((h.dNorth - Bd) / h.dLatSpacing + kTol, h.nRows);
  const int column = cell((Ld - h.dWest) / h.dLonSpacing + kTol, h.nCols);
  if (Bd < h.dSouth - kTol || Bd > h.dNorth + kTol || Ld < h.dWest - kTol || Ld > h.dEast + kTol) {
    *N = h.dOutside;
    return Resolve_Outside;
  }
  if (Bd == -90.0) {
    *N = h.dSouthPole;
    return Resolve_OK;
  }
  if (Bd == 90.0) {
    *N = h.dNorthPole;
    return Resolve_OK;
  }
  int method = Mode;
  if (h.cVersion == 0x32 && m_nMethod >= 1) method = m_nMethod;
  if (method < 0 || method > 3) return Resolve_NoMethod;

  std::ifstream file;
  if (!m_Grid) {
    file.open(ToPath(m_strPath), std::ios::binary);
    if (!file.is_open()) return Resolve_NoFile;
    m_pFile = &file;
  }
  double value = 0.0;
  int rc = -1;
  switch (method) {
    case 0: rc = ResolveNewH0(Bd, Ld, row, column, &value); break;
    case 1: rc = ResolveNewH1(Bd, Ld, row, column, &value); break;
    case 2: rc = ResolveNewH2(Bd, Ld, row, column, &value); break;
    case 3: rc = ResolveShenyang(Bd, Ld, row, column, &value); break;
  }
  m_pFile = nullptr;
  if (rc != 0 || !std::isfinite(value)) return Resolve_NoFile;
  *N = value;
  return Resolve_OK;
}

// Bilinear, rows counted from the north bound.
int CGeoidFileConvert::ResolveNewH0(double B, double L, int row, int column, double* N) {
  const _SGFhdr& h = m_Header;
  const double u = (L - (h.dWest + column * h.dLonSpacing)) / h.dLonSpacing;
  const double v = ((h.dNorth - row * h.dLatSpacing) - B) / h.dLatSpacing;
  // On the southern bound the cell's second row lies outside and weighs nothing.
  const int row2 = row + 1 < h.nRows ? row + 1 : row;
  float a00, a01, a10, a11;
  if (!ReadNode(row, column, a00) || !ReadNode(row, column + 1, a01) ||
      !ReadNode(row2, column, a10) || !ReadNode(row2, column + 1, a11))
    return -1;
  *N = (1 - u) * (1 - v) * a00 + u * (1 - v) * a01 + (1 - u) * v * a10 + u * v * a11;
  return 0;
}

// Biquadratic on the 3 x 3 nodes around the position.
int CGeoidFileConvert::ResolveNewH1(double B, double L, int row, int column, double* N) {
  const _SGFhdr& h = m_Header;
  if (!GlobalInLongitude()) column = std::max(1, std::min(column, h.nCols - 2));
  row = std::max(1, std::min(row, h.nRows - 2));
  const float u = static_cast<float>((L - (h.dWest + (column - 1) * h.dLonSpacing)) / h.dLonSpacing);
  const float v = static_cast<float>((B - (h.dNorth - (row + 1) * h.dLatSpacing)) / h.dLatSpacing);
  float t[3];  // south, middle, north
  for (int k = 0; k < 3; ++k) {
    const int r = row + 1 - k;
    float w, m, e;
    if (!ReadNode(r, column - 1, w) || !ReadNode(r, column, m) || !ReadNode(r, column + 1, e))
      return -1;
    t[k] = static_cast<float>(qfit(u, w, m, e));
  }
  *N = qfit(v, t[0], t[1], t[2]);
  return 0;
}

// Bicubic spline on the 9 x 9 nodes around the position.
int CGeoidFileConvert::ResolveNewH2(double B, double L, int row, int column, double* N) {
  const _SGFhdr& h = m_Header;
  if (!GlobalInLongitude()) column = std::max(4, std::min(column, h.nCols - 5));
  row = std::max(4, std::min(row, h.nRows - 5));
  const double u = (L - (h.dWest + (column - 4) * h.dLonSpacing)) / h.dLonSpacing;
  const double v = (B - (h.dNorth - (row + 4) * h.dLatSpacing)) / h.dLatSpacing;
  float rows[9];  // from the southern row to the northern one
  for (int k = 0; k < 9; ++k) {
    const int r = row + 4 - k;
    float y[9];
    for (int c = 0; c < 9; ++c)
      if (!ReadNode(r, column - 4 + c, y[c])) return -1;
    rows[k] = static_cast<float>(CalSpline(u, y, 9));
  }
  *N = CalSpline(v, rows, 9);
  return 0;
}

// Bilinear, rows stored from the south bound.
int CGeoidFileConvert::ResolveShenyang(double B, double L, int row, int column, double* N) {
  const _SGFhdr& h = m_Header;
  const int r0 = h.nRows - row - 2;
  const double u = std::fabs(L - (h.dWest + column * h.dLonSpacing)) / h.dLonSpacing;
  const double v = std::fabs(B - (h.dSouth + r0 * h.dLatSpacing)) / h.dLatSpacing;
  // On the southern bound r0 is -1 and weighs nothing.
  const int rs = r0 < 0 ? r0 + 1 : r0;
  float a00, a01, a10, a11;
  if (!ReadNode(rs, column, a00) || !ReadNode(rs, column + 1, a01) ||
      !ReadNode(r0 + 1, column, a10) || !ReadNode(r0 + 1, column + 1, a11))
    return -1;
  *N = (1 - u) * (1 - v) * a00 + u * (1 - v) * a01 + (1 - u) * v * a10 + u * v * a11;
  return 0;
}

// Bilinear on rows stored from the south, without wrapping columns.
int CGeoidFileConvert::ResolveShepard(double B, double L, int row, int column, double* N) {
  const _SGFhdr& h = m_Header;
  if (column > h.nCols - 1 || column + 1 > h.nCols - 1) {
    *N = 0.0;
    return 0;
  }
  const int rn = h.nRows - 1 - row;
  int rs = h.nRows - 2 - row;
  if (rs < 0) rs = rn;  // southern bound: the missing row weighs nothing
  const double u = (L - (h.dWest + column * h.dLonSpacing)) / h.dLonSpacing;
  const double v = (B - (h.dNorth - (row + 1) * h.dLatSpacing)) / h.dLatSpacing;
  float nw, ne, sw, se;
  if (!ReadNode(rn, column, nw) || !ReadNode(rn, column + 1, ne) || !ReadNode(rs, column, sw) ||
      !ReadNode(rs, column + 1, se))
    return -1;
  *N = v * ((1 - u) * nw + u * ne) + (1 - v) * ((1 - u) * sw + u * se);
  return 0;
}

double CGeoidFileConvert::qfit(double x, double f0, double f1, double f2) {
  return f0 + x * (f1 - f0) + 0.5 * x * (x - 1.0) * (f2 - 2.0 * f1 + f0);
}

double CGeoidFileConvert::CalSpline(double x, const float* y, int n) {
  if (!y || n < 1) return 0.0;
  if (n == 1) return y[0];
  std::vector<double> q(static_cast<size_t>(n)), r(static_cast<size_t>(n));
  q[0] = r[0] = 0.0;
  for (int k = 1; k <= n - 2; ++k) {
    const double p = q[k - 1] / 2.0 + 2.0;
    q[k] = -0.5 / p;
    const float d2 = 3.0f * (y[k + 1] - 2.0f * y[k] + y[k - 1]);
    r[k] = (d2 - r[k - 1] / 2.0) / p;
  }
  r[n - 1] = 0.0;
  for (int k = n - 2; k >= 0; --k) r[k] = q[k] * r[k + 1] + r[k];
  // Evaluate on the segment that contains x (the first or last one beyond
  // the ends), so the spline is continuous between nodes.
  int j = static_cast<int>(std::floor(x));
  if (j < 0) j = 0;
  if (j > n - 2) j = n - 2;
  const double t = x - j;
  const float dy = y[j + 1] - y[j];
  return y[j] + t * ((dy - r[j] / 3.0 - r[j + 1] / 6.0) + t * (r[j] / 2.0 + t * (r[j + 1] - r[j]) / 6.0));
}

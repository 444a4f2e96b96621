/*
 * Loads bitmap files by parsing the two headers byte by byte and validating them with
 * IsUsableHeader and ColorTableEntries. It then reads exactly the pixel rows the header implies.
 * Create copies those rows and decodes each into a 32-bit image held in a CBitmap. Draw selects
 * that bitmap into a temporary memory DC for one stretched copy and releases the DC before
 * returning. LoadFile and Create both call Free first, which clears the bitmap, pixels, header and
 * memory DC.
 */
#include "common/DibBitmap.h"

#include <QImage>
#include <cstdlib>
#include <cstring>

namespace {

// Largest side we accept; the window layer refuses bigger bitmaps anyway.
constexpr LONG kMaxSide = 16384;

// Little-endian reads, independent of the host's byte order and of structure padding.
WORD Word(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD Dword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

// Offsets follow the file's packed 14-byte layout, not the in-memory struct.
BITMAPFILEHEADER ParseFileHeader(const BYTE* p) {
  BITMAPFILEHEADER h{};
  h.bfType = Word(p);
  h.bfSize = Dword(p + 2);
  h.bfReserved1 = Word(p + 6);
  h.bfReserved2 = Word(p + 8);
  h.bfOffBits = Dword(p + 10);
  return h;
}

BITMAPINFOHEADER ParseInfoHeader(const BYTE* p) {
  BITMAPINFOHEADER h{};
  h.biSize = Dword(p);
  h.biWidth = static_cast<LONG>(Dword(p + 4));
  h.biHeight = static_cast<LONG>(Dword(p + 8));
  h.biPlanes = Word(p + 12);
  h.biBitCount = Word(p + 14);
  h.biCompression = Dword(p + 16);
  h.biSizeImage = Dword(p + 20);
  h.biXPelsPerMeter = static_cast<LONG>(Dword(p + 24));
  h.biYPelsPerMeter = static_cast<LONG>(Dword(p + 28));
  h.biClrUsed = Dword(p + 32);
  h.biClrImportant = Dword(p + 36);
  return h;
}

// Negates in 64 bits so that the most negative LONG cannot overflow.
int AbsHeight(LONG height) { return height < 0 ? static_cast<int>(-static_cast<int64_t>(height)) : height; }

// Expands a 5-bit channel of a 16-bit pixel to 8 bits.
int Expand5(int v) { return (v << 3) | (v >> 2); }

// Masking keeps any index inside the 256-entry table. Entries beyond those loaded stay zero, so
// they read as black.
QRgb PaletteColor(const BITMAPINFO& info, unsigned index) {
  const RGBQUAD& q = info.bmiColors[index & 0xff];
  return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// One row of the file's pixels into 32-bit screen pixels.
void DecodeRow(const BITMAPINFO& info, const BYTE* src, QRgb* out, int width) {
  switch (info.bmiHeader.biBitCount) {
    case 1:
      // Eight pixels per byte, with the leftmost in the top bit.
      for (int x = 0; x < width; ++x) out[x] = PaletteColor(info, (src[x >> 3] >> (7 - (x & 7))) & 1);
      break;
    case 4:
      // Two pixels per byte, with the leftmost in the high nibble.
      for (int x = 0; x < width; ++x) out[x] = PaletteColor(info, (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0f);
      break;
    case 8:
      for (int x = 0; x < width; ++x) out[x] = PaletteColor(info, src[x]);
      break;
    case 16:
      for (int x = 0; x < width; ++x) {
        const int v = Word(src + 2 * x);
        // Five bits per channel, red highest and the top bit unused. Expand5 repeats the top bits,
        // so 31 becomes 255 and 16 becomes 132.
        out[x] = qRgb(Expand5((v >> 10) & 31), Expand5((v >> 5) & 31), Expand5(v & 31));
      }
      break;
    case 24:
      // The file stores blue, green, red.
      for (int x = 0; x < width; ++x) out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
      break;
    case 32:
      // BI_RGB keeps the fourth byte unused.
      for (int x = 0; x < width; ++x) out[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
      break;
    default:
      break;
  }
}

}  // namespace

CDibBitmap::CDibBitmap() = default;

CDibBitmap::~CDibBitmap() { Free(); }

// For an 8-bit header, biClrUsed 0 asks for 256 entries, 16 asks for 16, and 300 gives -1.
int CDibBitmap::ColorTableEntries(const BITMAPINFOHEADER& h) {
  int most = 0;
  switch (h.biBitCount) {
    case 1: most = 2; break;
    case 2: most = 4; break;
    case 4: most = 16; break;
    case 8: most = 256; break;
    case 16:
    case 24:
    case 32: return 0;
    default: return -1;
  }
  // A file that names fewer colours than its bit count allows stores only
  // those; reading the full table would eat into the pixels.
  if (h.biClrUsed == 0) return most;
  return h.biClrUsed <= static_cast<DWORD>(most) ? static_cast<int>(h.biClrUsed) : -1;
}

// Width 3 at 24 bits is 72 bits, rounded up to 96, so 12 bytes.
size_t CDibBitmap::RowBytes(int width, int bitCount) {
  if (width <= 0 || bitCount <= 0) return 0;
  return ((static_cast<size_t>(width) * static_cast<size_t>(bitCount) + 31) / 32) * 4;
}

BOOL CDibBitmap::IsUsableHeader(const BITMAPINFOHEADER& h) {
  if (h.biSize != static_cast<DWORD>(kInfoHeaderSize)) return FALSE;
  if (h.biWidth <= 0 || h.biWidth > kMaxSide) return FALSE;
  // A negative height means the rows are stored top-down.
  if (h.biHeight == 0 || h.biHeight > kMaxSide || h.biHeight < -kMaxSide) return FALSE;
  if (h.biCompression != BI_RGB) return FALSE;
  switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return FALSE;
  }
  return ColorTableEntries(h) >= 0 ? TRUE : FALSE;
}

int CDibBitmap::GetHeight() const { return AbsHeight(m_Info.bmiHeader.biHeight); }

BOOL CDibBitmap::LoadFile(LPCTSTR path) {
  Free();
  if (!path) return FALSE;
  CFile file;
  if (!file.Open(path, CFile::modeRead | CFile::typeBinary | CFile::shareDenyNone)) return FALSE;
  try {
    const ULONGLONG start = file.GetPosition();
    const ULONGLONG length = file.GetLength();
    // Room for both headers, read in two steps so the file header can be rejected before the info
    // header is read.
    BYTE head[kFileHeaderSize + kInfoHeaderSize];
    if (file.Read(head, kFileHeaderSize) != static_cast<UINT>(kFileHeaderSize)) return FALSE;
    const BITMAPFILEHEADER fh = ParseFileHeader(head);
    if (fh.bfType != 0x4D42) return FALSE;  // "BM"
    if (file.Read(head + kFileHeaderSize, kInfoHeaderSize) != static_cast<UINT>(kInfoHeaderSize)) return FALSE;
    BITMAPINFO info{};
    info.bmiHeader = ParseInfoHeader(head + kFileHeaderSize);
    // V4 and V5 headers (and OS/2 ones) carry other layouts: refused.
    if (!IsUsableHeader(info.bmiHeader)) return FALSE;

    const int entries = ColorTableEntries(info.bmiHeader);
    // Each table entry is four bytes in the file, blue first.
    if (entries > 0) {
      BYTE table[256 * 4];
      const UINT want = static_cast<UINT>(entries) * 4;
      if (file.Read(table, want) != want) return FALSE;
      for (int i = 0; i < entries; ++i) {
        info.bmiColors[i].rgbBlue = table[4 * i];
        info.bmiColors[i].rgbGreen = table[4 * i + 1];
        info.bmiColors[i].rgbRed = table[4 * i + 2];
        info.bmiColors[i].rgbReserved = table[4 * i + 3];
      }
    }

    // The pixels start at the stated offset, after the headers and the
    // table, and must all be in the file: the size comes from the header's
    // width, height and bit count, never from the stated file size.
    const ULONGLONG offset = fh.bfOffBits;
    // An offset pointing inside the headers or the table would read them as pixels.
    if (offset < static_cast<ULONGLONG>(kFileHeaderSize + kInfoHeaderSize + 4 * entries)) return FALSE;
    const size_t rowBytes = RowBytes(info.bmiHeader.biWidth, info.bmiHeader.biBitCount);
    const ULONGLONG need = static_cast<ULONGLONG>(rowBytes) * static_cast<ULONGLONG>(AbsHeight(info.bmiHeader.biHeight));
    // Each comparison subtracts only what the previous one proved fits, so no unsigned difference
    // wraps.
    if (length < start || length - start < offset || length - start - offset < need) return FALSE;

    std::vector<BYTE> bits(static_cast<size_t>(need));
    // The seek skips any gap between the table and the pixels.
    file.Seek(static_cast<LONGLONG>(start + offset), CFile::begin);
    if (file.Read(bits.data(), static_cast<UINT>(need)) != static_cast<UINT>(need)) return FALSE;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(need);
    return Create(&info, bits.data(), bits.size());
  } catch (CFileException* e) {
    e->Delete();
    Free();
    return FALSE;
  }
}

BOOL CDibBitmap::Create(const BITMAPINFO* info, const void* bits, size_t bitsSize) {
  Free();
  // Callers other than LoadFile get the same header checks.
  if (!info || !bits || !IsUsableHeader(info->bmiHeader)) return FALSE;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int width = h.biWidth;
  const int height = AbsHeight(h.biHeight);
  const size_t rowBytes = RowBytes(width, h.biBitCount);
  const size_t need = rowBytes * static_cast<size_t>(height);
  if (bitsSize < need) return FALSE;

  // Only the entries the header asks for are copied; the rest stay zero from Free.
  m_nColors = ColorTableEntries(h);
  m_Info.bmiHeader = h;
  for (int i = 0; i < m_nColors; ++i) m_Info.bmiColors[i] = info->bmiColors[i];
  m_nUsage = DIB_RGB_COLORS;
  const BYTE* src = static_cast<const BYTE*>(bits);
  // Keeps exactly the rows needed; extra bytes in bits are dropped.
  m_Bits.assign(src, src + need);

  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) {
    Free();
    return FALSE;
  }
  // A positive height stores the bottom row first: with height 3, screen row 0 decodes file row 2.
  const bool bottomUp = h.biHeight > 0;
  for (int y = 0; y < height; ++y) {
    const int fileRow = bottomUp ? height - 1 - y : y;
    DecodeRow(m_Info, m_Bits.data() + rowBytes * static_cast<size_t>(fileRow),
              reinterpret_cast<QRgb*>(image.scanLine(y)), width);
  }
  m_pSection = std::make_unique<CBitmap>();
  m_pSection->SetImage(image);
  if (!m_pSection->GetImage()) {
    Free();
    return FALSE;
  }
  return TRUE;
}

BOOL CDibBitmap::Draw(CDC* dc, int x, int y, int cx, int cy) {
  if (!m_pSection) return FALSE;
  // The memory DC lives only for this call, and ReleaseMemDC runs on every return path after it is
  // made.
  m_pMemDC = new CDC;
  if (!m_pMemDC->CreateCompatibleDC(dc)) {
    ReleaseMemDC();
    return FALSE;
  }
  m_pOldBitmap = m_pMemDC->SelectObject(m_pSection.get());
  BOOL ok = FALSE;
  if (dc) ok = dc->StretchBlt(x, y, cx, cy, m_pMemDC, 0, 0, GetWidth(), GetHeight(), SRCCOPY);
  ReleaseMemDC();
  return ok;
}

void CDibBitmap::ReleaseMemDC() {
  if (!m_pMemDC) return;
  // The old bitmap goes back into the DC before the DC is deleted, so the section is no longer
  // selected.
  if (m_pOldBitmap) m_pMemDC->SelectObject(m_pOldBitmap);
  m_pOldBitmap = nullptr;
  m_pMemDC->DeleteDC();
  delete m_pMemDC;
  m_pMemDC = nullptr;
}

void CDibBitmap::Free() {
  ReleaseMemDC();
  m_pSection.reset();
  m_Bits.clear();
  m_Info = BITMAPINFO{};
  m_nColors = 0;
}

// An uncompressed Windows bitmap file held as a device-independent bitmap
// and drawn stretched onto any device context (the splash picture, for one).
// Files come from outside the program, so every header field is checked
// against what the file really holds before a byte of pixels is touched.
#pragma once

#include <memory>
#include <vector>

#include "platform/ui.h"

#ifndef BI_RGB
#define BI_RGB 0u
#endif
#ifndef DIB_RGB_COLORS
#define DIB_RGB_COLORS 0u
#endif

// The bitmap file's leading records, as they lie in the file (little-endian).
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
// A header with room for the largest colour table.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];
};

class CDibBitmap : public CObject {
 public:
  static constexpr int kFileHeaderSize = 14;
  static constexpr int kInfoHeaderSize = 40;

  CDibBitmap();
  ~CDibBitmap() override;
  CDibBitmap(const CDibBitmap&) = delete;
  CDibBitmap& operator=(const CDibBitmap&) = delete;

  // Reads a bitmap file and replaces the current bitmap; bytes after the
  // pixel rows are ignored. FALSE leaves no bitmap loaded.
  BOOL LoadFile(LPCTSTR path);
  // A header and its colour table, and at least bitsSize bytes of rows.
  BOOL Create(const BITMAPINFO* info, const void* bits, size_t bitsSize);
  // Stretches the whole bitmap onto (x, y, cx, cy) of the target (the
  // screen when null).
  BOOL Draw(CDC* dc, int x, int y, int cx, int cy);
  void Free();

  BOOL IsLoaded() const { return m_pSection != nullptr; }
  int GetWidth() const { return m_Info.bmiHeader.biWidth; }
  // Rows, whatever their order in the file.
  int GetHeight() const;
  int GetColorCount() const { return m_nColors; }
  // The section's pixels as the screen sees them (null when none).
  const CBitmap* GetSection() const { return m_pSection.get(); }

  // How many colour-table entries a header asks for; -1 when the header
  // cannot be used (unknown bit count, too many colours).
  static int ColorTableEntries(const BITMAPINFOHEADER& h);
  // Bytes in one pixel row: rounded up to whole 32-bit words.
  static size_t RowBytes(int width, int bitCount);
  // TRUE when the header describes a bitmap this class can hold.
  static BOOL IsUsableHeader(const BITMAPINFOHEADER& h);

 private:
  void ReleaseMemDC();

  std::unique_ptr<CBitmap> m_pSection;  // the device-independent section
  BITMAPINFO m_Info{};                   // header and colour table
  std::vector<BYTE> m_Bits;              // the section's pixel memory, rows as in the file
  UINT m_nUsage = DIB_RGB_COLORS;
  int m_nColors = 0;
  CDC* m_pMemDC = nullptr;               // only while drawing
  CBitmap* m_pOldBitmap = nullptr;
};

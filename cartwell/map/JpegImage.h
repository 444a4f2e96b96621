// A JPEG picture of the map layers: decoded with libjpeg into RGB rows and a
// bitmap, drawn stretched from any source rectangle.
#pragma once

#include <QImage>
#include <memory>
#include <vector>

#include "platform/CString.h"
#include "platform/Gdi.h"
#include "platform/Geometry.h"
#include "platform/Types.h"

class CJpegImage : public CObject {
 public:
  CJpegImage() = default;
  explicit CJpegImage(const CString& path) { Load(path); }
  ~CJpegImage() override { Release(); }
  CJpegImage(const CJpegImage&) = delete;
  CJpegImage& operator=(const CJpegImage&) = delete;

  // Success shows in GetBitmap() being non-null.
  void Load(const CString& path);
  void Draw(CDC* dc, CRect destination, CRect source);
  void Release();
  HBITMAP GetBitmap() const { return m_pBitmap ? static_cast<HBITMAP>(*m_pBitmap) : nullptr; }
  CBitmap* GetBitmapObject() const { return m_pBitmap.get(); }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  // A copy of the RGB rows, top row first, with one spare zero row.
  std::vector<unsigned char> GetPixels() const;

  // The process-wide loading switch: off after an allocation failure until
  // a loaded picture is released.
  static bool IsLoadingEnabled();
  // Tests force the allocation failure path with this.
  static void FailNextAllocation();

 protected:
  void CreateBitmap();

 private:
  std::unique_ptr<CBitmap> m_pBitmap;
  int m_bLoaded = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nRowLength = 0;
  QImage m_Image;  // RGB rows, shared with the bitmap
};

namespace cartwell {
// A message box met while drawing: shown on the user-interface thread
// without blocking the drawing pass, once per key (the text when no key is
// given) for the process's life.
void NotifyOnce(const CString& text, const CString& caption, const CString& key = CString());

// The raster caches' file steps. A folder path (device or host) with its
// parents; true when it exists afterwards.
bool MakeFolders(const CString& folder);
// Writes a file through a temporary beside it renamed over the name, so a
// reader never meets half a tile.
bool WriteFileWhole(const CString& file, const unsigned char* data, size_t length);
}  // namespace cartwell

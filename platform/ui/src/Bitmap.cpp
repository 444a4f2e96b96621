/*
 * Wraps a QImage as a GDI-style bitmap: loading by resource ID or file name, blank creation and
 * creation from raw bits all funnel through SetImage, which stores an RGB32 copy and marks the
 * object created. GetBitmap and GetBitmapDimension read that image back, DeleteObject drops it
 * before the base release, and Attach copies pixels from whatever bitmap a handle maps to.
 */
#include <QImage>
#include <cstring>

#include "IconData.h"
#include "ResourceFiles.h"
#include "platform/Gdi.h"
#include "platform/Resource.h"

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

// Converting to RGB32 here lets GetBitmap always report 32 bits per pixel and 4-byte pixels.
void CBitmap::SetImage(const QImage& image) {
  image_ = std::make_unique<QImage>(image.convertToFormat(QImage::Format_RGB32));
  MarkCreated();
}

BOOL CBitmap::LoadBitmap(UINT id) {
  QImage img = platform::LoadPictureFile(platform::FindBitmapFile(id));
  if (img.isNull()) return FALSE;
  SetImage(img);
  return TRUE;
}

BOOL CBitmap::LoadBitmap(const char16_t* name) {
  if (!name) return FALSE;
  // An integer resource ID passed in pointer form goes to the numeric overload.
  if (IS_INTRESOURCE(name)) return LoadBitmap(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
  QImage img = platform::LoadPictureFile(CString(name).ToUtf8());
  if (img.isNull()) return FALSE;
  SetImage(img);
  return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
  // Each side must be 1 to 16384, so zero, negative or oversized requests fail before allocating.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return FALSE;
  QImage img(width, height, QImage::Format_RGB32);
  // Opaque black gives defined pixels rather than uninitialised memory.
  img.fill(0xff000000u);
  SetImage(img);
  return TRUE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return FALSE;
  QImage img(width, height, QImage::Format_RGB32);
  img.fill(0xff000000u);
  // Source rows are read as tightly packed 4-byte pixels, e.g. width 10 reads 40 bytes per row;
  // other depths keep the black fill.
  if (bits && bitsPerPixel == 32) {
    for (int y = 0; y < height; ++y)
      std::memcpy(img.scanLine(y), static_cast<const BYTE*>(bits) + static_cast<size_t>(y) * width * 4,
                  static_cast<size_t>(width) * 4);
  }
  SetImage(img);
  return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bm) const {
  if (!bm || !image_) return 0;
  bm->bmType = 0;
  bm->bmWidth = image_->width();
  bm->bmHeight = image_->height();
  bm->bmWidthBytes = static_cast<LONG>(image_->bytesPerLine());
  bm->bmPlanes = 1;
  bm->bmBitsPixel = 32;
  // bmBits points into the held image, so it is usable only until the image is replaced or
  // deleted.
  bm->bmBits = const_cast<uchar*>(image_->constBits());
  return sizeof(BITMAP);
}

CSize CBitmap::GetBitmapDimension() const { return image_ ? CSize(image_->width(), image_->height()) : CSize(); }

BOOL CBitmap::DeleteObject() {
  image_.reset();
  return CGdiObject::DeleteObject();
}

BOOL CBitmap::Attach(HBITMAP h) {
  CBitmap* other = CBitmap::FromHandle(h);
  if (!other || !other->image_) return FALSE;
  // Pixels are copied from the other bitmap; that object keeps its own image.
  SetImage(*other->image_);
  return TRUE;
}

HBITMAP CBitmap::Detach() {
  // Only the stored handle is returned; the image stays held here.
  HBITMAP h = static_cast<HBITMAP>(m_hObject);
  return h;
}

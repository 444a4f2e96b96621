/*
 * Keeps a list of same-size images as owned QImages, filled from bitmap strips or icons, and hands
 * them out drawn on a device context or as new icons. Create sets the cell size and must come
 * first: every Add fails until it has run, and DeleteImageList undoes it. Images sit in images_ by
 * position, so removing one shifts the indices of those after it.
 */
#include <QImage>
#include <QPainter>

#include "IconData.h"
#include "platform/Gdi.h"
#include "platform/Resource.h"

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

// The flag and growth arguments are ignored; a zero or negative size fails and leaves the list as
// it was.
BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0) return FALSE;
  cx_ = cx;
  cy_ = cy;
  images_.clear();
  m_created = TRUE;
  return TRUE;
}

// The cell height is the bitmap's own height and the second width argument is ignored; a 64x16
// strip with cx 16 yields four images.
BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(bitmapId)) return FALSE;
  if (!Create(cx, bmp.GetImage()->height(), ILC_COLOR24 | ILC_MASK, 0, 0)) return FALSE;
  return Add(&bmp, mask) >= 0;
}

// A strip is cut into images of the list's width; pixels of the mask colour
// become transparent.
int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  if (!m_created || !bitmap || !bitmap->GetImage()) return -1;
  const QImage& strip = *bitmap->GetImage();
  int first = static_cast<int>(images_.size());
  // Integer division drops a partial image at the strip's right edge, and a strip narrower than
  // one cell still yields one image.
  int n = strip.width() / cx_;
  if (n <= 0) n = 1;
  // The alpha bits are cleared so that the mask compares on RGB alone.
  const QRgb key = platform::ColorToQRgb(mask) & 0xffffff;
  for (int i = 0; i < n; ++i) {
    // Converted to straight ARGB32 first, so that the colour test sees unpremultiplied values.
    QImage img = strip.copy(i * cx_, 0, cx_, cy_).convertToFormat(QImage::Format_ARGB32);
    if (mask != CLR_NONE) {
      for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
          if ((line[x] & 0xffffff) == key) line[x] = 0;
      }
    }
    images_.push_back(std::make_unique<QImage>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
  }
  return first;
}

int CImageList::Add(CBitmap* bitmap, CBitmap*) { return Add(bitmap, CLR_NONE); }

int CImageList::Add(HICON icon) {
  if (!m_created || !icon) return -1;
  QImage img = platform::IconFromHandle(icon)->image;
  // An icon of another size is stretched to the cell size, ignoring its aspect ratio.
  if (img.width() != cx_ || img.height() != cy_)
    img = img.scaled(cx_, cy_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  images_.push_back(std::make_unique<QImage>(img));
  return static_cast<int>(images_.size()) - 1;
}

int CImageList::Replace(int index, HICON icon) {
  if (index < 0 || index >= GetImageCount() || !icon) return -1;
  QImage img = platform::IconFromHandle(icon)->image;
  if (img.width() != cx_ || img.height() != cy_)
    img = img.scaled(cx_, cy_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  *images_[static_cast<size_t>(index)] = img;
  return index;
}

BOOL CImageList::Remove(int index) {
  // An index of -1 empties the whole list.
  if (index == -1) {
    images_.clear();
    return TRUE;
  }
  if (index < 0 || index >= GetImageCount()) return FALSE;
  images_.erase(images_.begin() + index);
  return TRUE;
}

int CImageList::GetImageCount() const { return static_cast<int>(images_.size()); }

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
  if (!m_created) return FALSE;
  if (cx) *cx = cx_;
  if (cy) *cy = cy_;
  return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF c) {
  COLORREF old = bk_;
  bk_ = c;
  return old;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT p, UINT) {
  const QImage* img = GetImage(index);
  if (!dc || !img) return FALSE;
  // Drawn through a temporary icon that is destroyed right after the call.
  HICON tmp = platform::MakeIcon(*img);
  BOOL r = dc->DrawIcon(p.x, p.y, tmp);
  DestroyIcon(tmp);
  return r;
}

// The list goes back to uncreated, so Add fails until Create runs again.
BOOL CImageList::DeleteImageList() {
  images_.clear();
  m_created = FALSE;
  cx_ = cy_ = 0;
  return TRUE;
}

// The caller owns the returned icon and frees it with DestroyIcon; an index out of range gives
// null.
HICON CImageList::ExtractIcon(int index) {
  const QImage* img = GetImage(index);
  return img ? platform::MakeIcon(*img) : nullptr;
}

const QImage* CImageList::GetImage(int index) const {
  if (index < 0 || index >= GetImageCount()) return nullptr;
  return images_[static_cast<size_t>(index)].get();
}

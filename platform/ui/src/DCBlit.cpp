// CDC block transfers between DCs and icons.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "DCSupport.h"
#include "IconData.h"
#include "WndSurface.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

using platform::ColorToQRgb;
using dcsupport::HatchStyle;
using dcsupport::Q;

namespace {
// Maps the block raster codes Qt has a match for, SRCERASE being source AND NOT destination. For
// any other code, ok is false and callers fail.
QPainter::CompositionMode BltMode(DWORD rop, bool* ok) {
  *ok = true;
  switch (rop) {
    case SRCCOPY:
      return QPainter::CompositionMode_Source;
    case SRCAND:
      return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT:
      return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT:
      return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
      return QPainter::RasterOp_NotSource;
    case SRCERASE:
      return QPainter::RasterOp_SourceAndNotDestination;
    default:
      *ok = false;
      return QPainter::CompositionMode_Source;
  }
}
}  // namespace

// ---------------------------------------------------------------- blits

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
  QPainter p;
  if (!Begin(p)) return FALSE;
  QRect q(x, y, w, h);
  // A negative width or height is turned into the same area given from the other corner.
  q = q.normalized();
  switch (rop) {
    case BLACKNESS:
      p.fillRect(q, Qt::black);
      break;
    case WHITENESS:
      p.fillRect(q, Qt::white);
      break;
    case DSTINVERT:
      // Qt::black only gives the fill something to draw with; inverting the destination ignores
      // its colour.
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      p.fillRect(q, Qt::black);
      break;
    case PATINVERT:
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(q, Q(brush_->color));
      break;
    default:
      // PATCOPY and unlisted codes fill with the brush colour and ignore hatching. A null brush
      // leaves the area unchanged, yet the call still returns TRUE.
      if (brush_->style != BS_NULL) p.fillRect(q, Q(brush_->color));
      break;
  }
  return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
  // These codes use only the brush or the destination, so src is never read.
  if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == DSTINVERT || rop == PATINVERT)
    return PatBlt(x, y, w, h, rop);
  return StretchBlt(x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
  // Zero size fails, but a negative size is accepted and mirrors the image.
  if (!src || !src->target_ || w == 0 || h == 0) return FALSE;
  bool ok = false;
  QPainter::CompositionMode mode = BltMode(rop, &ok);
  if (!ok) return FALSE;
  if (rop == SRCCOPY && ws == w && hs == h && CopyRows(x, y, w, h, *src, xs, ys)) return TRUE;
  QPainter p;
  if (!Begin(p)) return FALSE;
  QRect from(xs + src->origin_.x, ys + src->origin_.y, ws, hs);
  QRect to(x, y, w, h);
  // Qt raster operations need the same pixel layout on both sides.
  QImage srcImage = src->target_ == target_ ? target_->copy(from) : QImage();
  if (src->target_ == target_) from = QRect(0, 0, ws, hs);
  const QImage& s = srcImage.isNull() ? *src->target_ : srcImage;
  p.setCompositionMode(mode);
  if (ws == w && hs == h && w > 0 && h > 0) {
    p.drawImage(to.topLeft(), s, from);
  } else {
    // A negative size on exactly one side mirrors that axis. For example, w = −10 with ws = 10
    // gives w·ws < 0, a horizontal flip.
    p.drawImage(to.normalized(), s.copy(from.normalized()).mirrored(w * ws < 0, h * hs < 0));
  }
  return TRUE;
}

// An opaque copy at the same size between two RGB32 images, inside both and
// inside the clip, is the row copy the painter would make; the painter's own
// set-up costs more than copying a map tile, so it is left out.
bool CDC::CopyRows(int x, int y, int w, int h, const CDC& src, int xs, int ys) {
  // Any failed condition returns false, and StretchBlt then takes the painter path. The clip must
  // be a single rectangle that holds the whole destination.
  if (w <= 0 || h <= 0 || layer_ || !target_ || src.target_ == target_) return false;
  const QImage& from = *src.target_;
  if (target_->format() != QImage::Format_RGB32 || from.format() != QImage::Format_RGB32) return false;
  const QRect source(xs + src.origin_.x, ys + src.origin_.y, w, h);
  const QRect destination(x + origin_.x, y + origin_.y, w, h);
  if (!from.rect().contains(source) || !target_->rect().contains(destination)) return false;
  if (clip_ && (clip_->rectCount() != 1 || !clip_->boundingRect().contains(destination))) return false;
  const size_t bytes = static_cast<size_t>(w) * 4;
  for (int row = 0; row < h; ++row)
    std::memcpy(target_->scanLine(destination.y() + row) + static_cast<size_t>(destination.x()) * 4,
                from.constScanLine(source.y() + row) + static_cast<size_t>(source.x()) * 4, bytes);
  return true;
}

BOOL CDC::TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT transparent) {
  if (!src || !src->target_ || w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return FALSE;
  QImage part = src->target_->copy(xs + src->origin_.x, ys + src->origin_.y, ws, hs);
  if (ws != w || hs != h) part = part.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  part = part.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = ColorToQRgb(transparent) & 0xffffff;
  for (int row = 0; row < part.height(); ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(part.scanLine(row));
    for (int col = 0; col < part.width(); ++col)
      line[col] = (line[col] & 0xffffff) == key ? 0u : (line[col] | 0xff000000u);
  }
  QPainter p;
  if (!Begin(p)) return FALSE;
  p.drawImage(QPoint(x, y), part);
  return TRUE;
}

BOOL CDC::AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
  if (!src || !src->target_ || w <= 0 || h <= 0) return FALSE;
  QImage part = src->target_->copy(xs + src->origin_.x, ys + src->origin_.y, ws, hs);
  // Without AC_SRC_ALPHA, the per-pixel alpha is dropped, so only the constant alpha applies; a
  // value of 128, for example, gives an opacity of about 0.5.
  if (!(blend.AlphaFormat & AC_SRC_ALPHA)) part = part.convertToFormat(QImage::Format_RGB32);
  QPainter p;
  if (!Begin(p)) return FALSE;
  p.setOpacity(blend.SourceConstantAlpha / 255.0);
  p.drawImage(QRect(x, y, w, h), part);
  return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  if (!icon) return FALSE;
  QPainter p;
  if (!Begin(p)) return FALSE;
  // The icon is drawn at its own size, with its top-left at the logical point.
  p.drawImage(QPoint(x, y), platform::IconFromHandle(icon)->image);
  return TRUE;
}

// The size, flags and brush are ignored.
BOOL CDC::DrawState(CPoint pt, CSize, HICON icon, UINT, CBrush*) { return DrawIcon(pt.x, pt.y, icon); }

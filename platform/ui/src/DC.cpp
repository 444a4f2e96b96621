// CDC over QPainter on QImage targets, keeping GDI's pixel rules.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "IconData.h"
#include "WndSurface.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

using platform::ColorToQRgb;

namespace {

QColor Q(COLORREF c) { return QColor::fromRgb(ColorToQRgb(c)); }

// Binary raster operation of pen P on destination D (24-bit colours).
unsigned Rop2(int rop, unsigned p, unsigned d) {
  switch (rop) {
    case R2_BLACK:
      return 0;
    case R2_NOTMERGEPEN:
      return ~(d | p);
    case R2_MASKNOTPEN:
      return d & ~p;
    case R2_NOTCOPYPEN:
      return ~p;
    case R2_MASKPENNOT:
      return p & ~d;
    case R2_NOT:
      return ~d;
    case R2_XORPEN:
      return d ^ p;
    case R2_NOTMASKPEN:
      return ~(d & p);
    case R2_MASKPEN:
      return d & p;
    case R2_NOTXORPEN:
      return ~(d ^ p);
    case R2_NOP:
      return d;
    case R2_MERGENOTPEN:
      return d | ~p;
    case R2_MERGEPENNOT:
      return p | ~d;
    case R2_MERGEPEN:
      return d | p;
    case R2_WHITE:
      return 0xffffff;
    default:
      return p;
  }
}

// Style patterns of one-pixel pens (on, off, on, off, ...).
const std::vector<int>& StylePattern(int style) {
  static const std::vector<int> solid;
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH:
      return dash;
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashDot;
    case PS_DASHDOTDOT:
      return dashDotDot;
    default:
      return solid;
  }
}

bool PatternOn(const std::vector<int>& pat, int step) {
  if (pat.empty()) return true;
  int total = 0;
  for (int v : pat) total += v;
  int pos = step % total;
  for (size_t i = 0; i < pat.size(); ++i) {
    if (pos < pat[i]) return (i % 2) == 0;
    pos -= pat[i];
  }
  return true;
}

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return Qt::HorPattern;
    case HS_VERTICAL:
      return Qt::VerPattern;
    case HS_FDIAGONAL:
      return Qt::BDiagPattern;
    case HS_BDIAGONAL:
      return Qt::FDiagPattern;
    case HS_CROSS:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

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

QString QStr(const char16_t* s, int n) { return QString::fromUtf16(s, n); }

}  // namespace

// ---------------------------------------------------------------- life

CDC::CDC() { Reset(); }

CDC::~CDC() = default;

void CDC::Reset() {
  pen_ = CPen::FromHandle(static_cast<HPEN>(GetStockObject(BLACK_PEN)));
  brush_ = CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  font_ = CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  textColor_ = RGB(0, 0, 0);
  bkColor_ = RGB(255, 255, 255);
  bkMode_ = OPAQUE;
  rop2_ = R2_COPYPEN;
  polyFill_ = ALTERNATE;
  textAlign_ = TA_LEFT | TA_TOP;
  origin_ = CPoint();
  position_ = CPoint();
  clip_.reset();
  saved_.clear();
  penStep_ = 0;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
  ReleaseTarget();
  Reset();
  memory_ = true;
  defaultBitmap_ = std::make_unique<CBitmap>();
  defaultBitmap_->CreateBitmap(1, 1, 1, 32, nullptr);
  bitmap_ = defaultBitmap_.get();
  target_ = bitmap_->GetImage();
  m_hDC = reinterpret_cast<HDC>(this);
  return TRUE;
}

BOOL CDC::DeleteDC() {
  ReleaseTarget();
  Reset();
  return TRUE;
}

void CDC::ReleaseTarget() {
  target_ = nullptr;
  bitmap_ = nullptr;
  defaultBitmap_.reset();
  memory_ = false;
  m_hDC = nullptr;
}

BOOL CDC::AttachImage(QImage* image) {
  ReleaseTarget();
  Reset();
  if (!image) return FALSE;
  if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied &&
      image->format() != QImage::Format_ARGB32)
    *image = image->convertToFormat(QImage::Format_RGB32);
  target_ = image;
  m_hDC = reinterpret_cast<HDC>(this);
  return TRUE;
}

void CDC::BindWindow(CWnd* wnd, bool paint) {
  window_ = wnd;
  target_ = platform::WindowSurface(wnd);
  if (!target_) return;
  m_hDC = reinterpret_cast<HDC>(this);
  if (paint) {
    QRect r = platform::WindowPaintRect(wnd);
    if (!r.isEmpty() && r != target_->rect()) clip_ = std::make_shared<QRegion>(r);
  }
}

// ---------------------------------------------------------------- objects

CGdiObject* CDC::SelectObject(CGdiObject* obj) {
  if (!obj) return nullptr;
  switch (obj->GetKind()) {
    case CGdiObject::KindPen:
      return SelectObject(static_cast<CPen*>(obj));
    case CGdiObject::KindBrush:
      return SelectObject(static_cast<CBrush*>(obj));
    case CGdiObject::KindFont:
      return SelectObject(static_cast<CFont*>(obj));
    case CGdiObject::KindBitmap:
      return SelectObject(static_cast<CBitmap*>(obj));
    case CGdiObject::KindRgn:
      SelectClipRgn(static_cast<CRgn*>(obj));
      return nullptr;
    default:
      return nullptr;
  }
}

CPen* CDC::SelectObject(CPen* pen) {
  if (!pen || !pen->GetSafeHandle()) return nullptr;
  CPen* old = pen_;
  pen_ = pen;
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush || !brush->GetSafeHandle()) return nullptr;
  CBrush* old = brush_;
  brush_ = brush;
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font || !font->GetSafeHandle()) return nullptr;
  CFont* old = font_;
  font_ = font;
  return old;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  // Only a memory DC takes a bitmap; it then draws on the bitmap's pixels.
  if (!memory_ || !bitmap || !bitmap->GetImage()) return nullptr;
  CBitmap* old = bitmap_;
  bitmap_ = bitmap;
  target_ = bitmap->GetImage();
  clip_.reset();
  return old;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(static_cast<CGdiObject*>(GetStockObject(index))); }

HGDIOBJ CDC::SelectObjectHandle(HGDIOBJ h) {
  CGdiObject* old = SelectObject(static_cast<CGdiObject*>(h));
  return old ? old->GetSafeHandle() : nullptr;
}

// ---------------------------------------------------------------- state

int CDC::SaveDC() {
  saved_.push_back(State{pen_, brush_, font_, textColor_, bkColor_, bkMode_, rop2_, polyFill_, textAlign_, origin_,
                         clip_ ? std::make_shared<QRegion>(*clip_) : nullptr});
  return static_cast<int>(saved_.size());
}

BOOL CDC::RestoreDC(int saved) {
  int n = static_cast<int>(saved_.size());
  int index = saved < 0 ? n + saved : saved - 1;
  if (index < 0 || index >= n) return FALSE;
  const State& s = saved_[static_cast<size_t>(index)];
  pen_ = s.pen;
  brush_ = s.brush;
  font_ = s.font;
  textColor_ = s.textColor;
  bkColor_ = s.bkColor;
  bkMode_ = s.bkMode;
  rop2_ = s.rop2;
  polyFill_ = s.polyFill;
  textAlign_ = s.textAlign;
  origin_ = s.origin;
  clip_ = s.clip;
  saved_.resize(static_cast<size_t>(index));
  return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF c) {
  COLORREF old = textColor_;
  textColor_ = c & 0xffffff;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF c) {
  COLORREF old = bkColor_;
  bkColor_ = c & 0xffffff;
  return old;
}

int CDC::SetBkMode(int mode) {
  if (mode != OPAQUE && mode != TRANSPARENT) return 0;
  int old = bkMode_;
  bkMode_ = mode;
  return old;
}

int CDC::SetROP2(int rop) {
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  int old = rop2_;
  rop2_ = rop;
  return old;
}

UINT CDC::SetTextAlign(UINT align) {
  UINT old = textAlign_;
  textAlign_ = align;
  return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  CPoint old = origin_;
  origin_ = CPoint(x, y);
  return old;
}

int CDC::SetPolyFillMode(int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  int old = polyFill_;
  polyFill_ = mode;
  return old;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return platform::GetLogPixels();
    case HORZRES:
      return target_ ? target_->width() : platform::GetScreenSize().cx;
    case VERTRES:
      return target_ ? target_->height() : platform::GetScreenSize().cy;
    case BITSPIXEL:
      return 32;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- clipping

namespace {
int RegionKind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

int CDC::SelectClipRgn(CRgn* rgn) {
  if (!rgn) {
    clip_.reset();
    return target_ ? SIMPLEREGION : ERROR;
  }
  clip_ = std::make_shared<QRegion>(rgn->GetQRegion());
  return RegionKind(*clip_);
}

int CDC::SelectClipRgn(CRgn* rgn, int mode) {
  if (mode == RGN_COPY) return SelectClipRgn(rgn);
  if (!rgn) return ERROR;
  QRegion cur = clip_ ? *clip_ : QRegion(target_ ? target_->rect() : QRect());
  const QRegion& r = rgn->GetQRegion();
  switch (mode) {
    case RGN_AND:
      cur = cur.intersected(r);
      break;
    case RGN_OR:
      cur = cur.united(r);
      break;
    case RGN_XOR:
      cur = cur.xored(r);
      break;
    case RGN_DIFF:
      cur = cur.subtracted(r);
      break;
    default:
      return ERROR;
  }
  clip_ = std::make_shared<QRegion>(cur);
  return RegionKind(cur);
}

int CDC::IntersectClipRect(int l, int t, int r, int b) {
  QRect rect(QPoint(l + origin_.x, t + origin_.y), QPoint(r - 1 + origin_.x, b - 1 + origin_.y));
  QRegion cur = clip_ ? *clip_ : QRegion(target_ ? target_->rect() : QRect());
  clip_ = std::make_shared<QRegion>(cur.intersected(rect.normalized()));
  return RegionKind(*clip_);
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
  QRect rect(QPoint(l + origin_.x, t + origin_.y), QPoint(r - 1 + origin_.x, b - 1 + origin_.y));
  QRegion cur = clip_ ? *clip_ : QRegion(target_ ? target_->rect() : QRect());
  clip_ = std::make_shared<QRegion>(cur.subtracted(rect.normalized()));
  return RegionKind(*clip_);
}

int CDC::GetClipBox(LPRECT r) const {
  if (!r) return ERROR;
  QRect b = clip_ ? clip_->boundingRect() : (target_ ? target_->rect() : QRect());
  *r = RECT{b.left() - origin_.x, b.top() - origin_.y, b.left() + b.width() - origin_.x,
            b.top() + b.height() - origin_.y};
  return clip_ ? RegionKind(*clip_) : SIMPLEREGION;
}

// ---------------------------------------------------------------- painters

bool CDC::Begin(QPainter& p) const {
  if (!target_ || target_->isNull()) return false;
  p.begin(layer_ ? layer_.get() : target_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Layers are clipped when they are combined with the target.
  if (clip_ && !layer_) p.setClipRegion(*clip_);
  if (layer_)
    p.translate(origin_.x - layerX_, origin_.y - layerY_);
  else
    p.translate(origin_.x, origin_.y);
  return true;
}

bool CDC::Layered() const { return rop2_ != R2_COPYPEN; }

void CDC::BeginShape() { BeginShape(QRect()); }

// The layer covers only where the shape can reach, so that rubber bands
// and markers drawn in exclusive-or stay cheap on a large window.
void CDC::BeginShape(const QRect& box) {
  if (!Layered() || !target_ || target_->isNull()) return;
  QRect area = target_->rect();
  if (!box.isNull()) {
    int pad = (pen_ ? pen_->width : 1) + 2;
    area =
        box.normalized().translated(origin_.x, origin_.y).adjusted(-pad, -pad, pad, pad).intersected(target_->rect());
  }
  if (area.isEmpty()) area = QRect(0, 0, 1, 1);
  layerX_ = area.left();
  layerY_ = area.top();
  layer_ = std::make_unique<QImage>(area.size(), QImage::Format_ARGB32_Premultiplied);
  layer_->fill(Qt::transparent);
}

void CDC::EndShape() {
  if (!layer_) return;
  std::unique_ptr<QImage> layer = std::move(layer_);
  const int w = layer->width(), h = layer->height();
  for (int y = 0; y < h; ++y) {
    const int ty = y + layerY_;
    if (ty < 0 || ty >= target_->height()) continue;
    const QRgb* src = reinterpret_cast<const QRgb*>(layer->constScanLine(y));
    QRgb* dst = reinterpret_cast<QRgb*>(target_->scanLine(ty));
    for (int x = 0; x < w; ++x) {
      const int tx = x + layerX_;
      if (qAlpha(src[x]) == 0 || tx < 0 || tx >= target_->width()) continue;
      if (clip_ && !clip_->contains(QPoint(tx, ty))) continue;
      unsigned r = Rop2(rop2_, src[x] & 0xffffff, dst[tx] & 0xffffff);
      dst[tx] = 0xff000000u | (r & 0xffffff);
    }
  }
  layerX_ = layerY_ = 0;
}

void CDC::PlotPixel(int x, int y, COLORREF c) {
  x += origin_.x;
  y += origin_.y;
  if (layer_) {
    x -= layerX_;
    y -= layerY_;
  }
  QImage* img = layer_ ? layer_.get() : target_;
  if (!img || x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
  QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(y));
  if (layer_) {
    line[x] = ColorToQRgb(c);
    return;
  }
  if (clip_ && !clip_->contains(QPoint(x, y))) return;
  line[x] = 0xff000000u | (Rop2(rop2_, ColorToQRgb(c) & 0xffffff, line[x] & 0xffffff) & 0xffffff);
}

// Bresenham, as GDI draws one-pixel lines; the last pixel is left out
// unless asked for.
void CDC::DrawThinLine(int x0, int y0, int x1, int y1, bool lastPixel) {
  const std::vector<int>& pat = StylePattern(pen_->style);
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  while (true) {
    bool last = (x == x1 && y == y1);
    if (last && !lastPixel) break;
    if (PatternOn(pat, penStep_))
      PlotPixel(x, y, pen_->color);
    else if (bkMode_ == OPAQUE)
      PlotPixel(x, y, bkColor_);
    ++penStep_;
    if (last) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

bool CDC::ThinPen() const { return pen_->width <= 1; }

void CDC::StrokeLine(int x0, int y0, int x1, int y1, bool lastPixel) {
  if (pen_->style == PS_NULL) return;
  if (ThinPen()) {
    DrawThinLine(x0, y0, x1, y1, lastPixel);
    return;
  }
  QPainter p;
  if (!Begin(p)) return;
  QPen qp(Q(pen_->color), pen_->width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(qp);
  p.drawLine(x0, y0, x1, y1);
}

void CDC::SetupShape(QPainter& p, bool fill, bool stroke) const {
  if (stroke && pen_->style != PS_NULL && !ThinPen()) {
    p.setPen(QPen(Q(pen_->color), pen_->width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  } else {
    p.setPen(Qt::NoPen);
  }
  if (fill && brush_->style != BS_NULL) {
    p.setBrush(brush_->style == BS_HATCHED ? QBrush(Q(brush_->color), HatchStyle(brush_->hatch))
                                           : QBrush(Q(brush_->color)));
  } else {
    p.setBrush(Qt::NoBrush);
  }
}

// ---------------------------------------------------------------- lines

CPoint CDC::MoveTo(int x, int y) {
  CPoint old = position_;
  position_ = CPoint(x, y);
  penStep_ = 0;
  return old;
}

BOOL CDC::LineTo(int x, int y) {
  BeginShape(QRect(QPoint(position_.x, position_.y), QPoint(x, y)).normalized());
  StrokeLine(position_.x, position_.y, x, y, false);
  EndShape();
  position_ = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  QPolygon bounds;
  for (int i = 0; i < count; ++i) bounds << QPoint(points[i].x, points[i].y);
  BeginShape(bounds.boundingRect());
  penStep_ = 0;
  if (ThinPen() || pen_->style == PS_NULL) {
    for (int i = 1; i < count; ++i) StrokeLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, false);
  } else {
    QPainter p;
    if (Begin(p)) {
      SetupShape(p, false, true);
      QPolygon poly;
      for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
      p.drawPolyline(poly);
    }
  }
  EndShape();
  return TRUE;
}

BOOL CDC::PolyPolyline(const POINT* points, const DWORD* counts, int lines) {
  if (!points || !counts || lines <= 0) return FALSE;
  const POINT* p = points;
  for (int i = 0; i < lines; ++i) {
    Polyline(p, static_cast<int>(counts[i]));
    p += counts[i];
  }
  return TRUE;
}

// ---------------------------------------------------------------- shapes

void CDC::OutlinePolygon(const QPolygon& poly) {
  if (pen_->style == PS_NULL || poly.size() < 2) return;
  if (ThinPen()) {
    penStep_ = 0;
    for (int i = 0; i < poly.size(); ++i) {
      const QPoint& a = poly[i];
      const QPoint& b = poly[(i + 1) % poly.size()];
      DrawThinLine(a.x(), a.y(), b.x(), b.y(), false);
    }
    return;
  }
  QPainter p;
  if (!Begin(p)) return;
  SetupShape(p, false, true);
  p.drawPolygon(poly);
}

void CDC::FillPolygonArea(const QPolygon& poly, int rule) {
  if (brush_->style == BS_NULL) return;
  QPainter p;
  if (!Begin(p)) return;
  if (brush_->style == BS_HATCHED && bkMode_ == OPAQUE) {
    p.setPen(Qt::NoPen);
    p.setBrush(Q(bkColor_));
    p.drawPolygon(poly, static_cast<Qt::FillRule>(rule));
  }
  SetupShape(p, true, false);
  p.drawPolygon(poly, static_cast<Qt::FillRule>(rule));
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  BeginShape(poly.boundingRect());
  FillPolygonArea(poly, polyFill_ == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  OutlinePolygon(poly);
  EndShape();
  return TRUE;
}

BOOL CDC::PolyPolygon(const POINT* points, const int* counts, int polygons) {
  if (!points || !counts || polygons <= 0) return FALSE;
  QPainterPath path;
  path.setFillRule(polyFill_ == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  std::vector<QPolygon> polys;
  const POINT* pt = points;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 0) return FALSE;
    QPolygon poly;
    for (int k = 0; k < counts[i]; ++k) poly << QPoint(pt[k].x, pt[k].y);
    pt += counts[i];
    if (poly.size() >= 2) {
      path.addPolygon(poly);
      path.closeSubpath();
      polys.push_back(poly);
    }
  }
  BeginShape(path.boundingRect().toAlignedRect());
  if (brush_->style != BS_NULL) {
    QPainter p;
    if (Begin(p)) {
      SetupShape(p, true, false);
      p.drawPath(path);
    }
  }
  for (const QPolygon& poly : polys) OutlinePolygon(poly);
  EndShape();
  return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (r - l < 1 || b - t < 1) return TRUE;
  BeginShape(QRect(QPoint(l, t), QPoint(r, b)));
  bool pen = pen_->style != PS_NULL;
  if (brush_->style != BS_NULL) {
    // Inside the frame when there is one; a rectangle without a pen is
    // one pixel smaller, as in GDI.
    QRect fill = pen && ThinPen() ? QRect(QPoint(l + 1, t + 1), QPoint(r - 2, b - 2))
                                  : QRect(QPoint(l, t), QPoint(r - 2, b - 2));
    if (fill.isValid()) {
      QPainter p;
      if (Begin(p)) {
        if (brush_->style == BS_HATCHED && bkMode_ == OPAQUE) p.fillRect(fill, Q(bkColor_));
        SetupShape(p, true, false);
        p.drawRect(fill);
      }
    }
  }
  if (pen) {
    if (ThinPen()) {
      penStep_ = 0;
      DrawThinLine(l, t, r - 1, t, false);
      DrawThinLine(r - 1, t, r - 1, b - 1, false);
      DrawThinLine(r - 1, b - 1, l, b - 1, false);
      DrawThinLine(l, b - 1, l, t, false);
    } else {
      QPainter p;
      if (Begin(p)) {
        int w = pen_->width;
        p.setPen(QPen(Q(pen_->color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        // Inside-frame pens keep the outline within the rectangle.
        if (pen_->style == PS_INSIDEFRAME)
          p.drawRect(QRectF(l + w / 2.0, t + w / 2.0, r - l - w, b - t - w));
        else
          p.drawRect(QRectF(l, t, r - l - 1, b - t - 1));
      }
    }
  }
  EndShape();
  return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  BeginShape(QRect(QPoint(l, t), QPoint(r, b)));
  {
    QPainter p;
    if (Begin(p)) {
      QRect box(l, t, r - l - 1, b - t - 1);
      SetupShape(p, true, true);
      if (pen_->style != PS_NULL && ThinPen()) p.setPen(QPen(Q(pen_->color), 0));
      p.drawRoundedRect(box, w / 2.0, h / 2.0);
    }
  }
  EndShape();
  return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (r - l < 1 || b - t < 1) return TRUE;
  BeginShape(QRect(QPoint(l, t), QPoint(r, b)));
  {
    QPainter p;
    if (Begin(p)) {
      SetupShape(p, true, true);
      if (pen_->style != PS_NULL && ThinPen()) p.setPen(QPen(Q(pen_->color), 0));
      if (brush_->style == BS_HATCHED && bkMode_ == OPAQUE) {
        QPen keep = p.pen();
        QBrush brush = p.brush();
        p.setPen(Qt::NoPen);
        p.setBrush(Q(bkColor_));
        p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
        p.setPen(keep);
        p.setBrush(brush);
      }
      // The bounding box excludes its right and bottom edges.
      p.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    }
  }
  EndShape();
  return TRUE;
}

namespace {
// Angle in degrees (counter-clockwise, y up) of a radial point.
double RadialAngle(double cx, double cy, int x, int y) { return std::atan2(-(y - cy), x - cx) * 180.0 / M_PI; }
}  // namespace

BOOL CDC::ArcShape(int kind, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
  double a1 = RadialAngle(cx, cy, x1, y1);
  double a2 = RadialAngle(cx, cy, x2, y2);
  double span = a2 - a1;
  while (span <= 0) span += 360.0;
  BeginShape(QRect(QPoint(l, t), QPoint(r, b)));
  {
    QPainter p;
    if (Begin(p)) {
      SetupShape(p, kind != 0, true);
      if (pen_->style != PS_NULL && ThinPen()) p.setPen(QPen(Q(pen_->color), 0));
      QRect box(l, t, r - l - 1, b - t - 1);
      int start = static_cast<int>(std::lround(a1 * 16));
      int len = static_cast<int>(std::lround(span * 16));
      if (kind == 0)
        p.drawArc(box, start, len);
      else if (kind == 1)
        p.drawPie(box, start, len);
      else
        p.drawChord(box, start, len);
    }
  }
  EndShape();
  return TRUE;
}

BOOL CDC::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(0, l, t, r, b, x1, y1, x2, y2);
}
BOOL CDC::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(1, l, t, r, b, x1, y1, x2, y2);
}
BOOL CDC::Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return ArcShape(2, l, t, r, b, x1, y1, x2, y2);
}

// ---------------------------------------------------------------- fills

void CDC::FillRect(LPCRECT r, CBrush* brush) {
  if (!r || !brush || brush->style == BS_NULL) return;
  CRect rc(*r);
  if (rc.IsRectEmpty()) return;
  QPainter p;
  if (!Begin(p)) return;
  QRect q(rc.left, rc.top, rc.Width(), rc.Height());
  if (brush->style == BS_HATCHED) {
    p.fillRect(q, Q(bkColor_));
    p.fillRect(q, QBrush(Q(brush->color), HatchStyle(brush->hatch)));
  } else {
    p.fillRect(q, Q(brush->color));
  }
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
  if (!r) return;
  FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, c);
  // MFC's FillSolidRect leaves the background colour set to c.
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  SetBkColor(c);
  if (cx <= 0 || cy <= 0) return;
  QPainter p;
  if (!Begin(p)) return;
  p.fillRect(QRect(x, y, cx, cy), Q(c));
}

void CDC::FrameRect(LPCRECT r, CBrush* brush) {
  if (!r || !brush) return;
  CRect rc(*r);
  if (rc.IsRectEmpty()) return;
  FillRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), brush);
  FillRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), brush);
  FillRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), brush);
  FillRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), brush);
}

void CDC::InvertRect(LPCRECT r) {
  if (!r) return;
  QPainter p;
  if (!Begin(p)) return;
  p.setCompositionMode(QPainter::RasterOp_NotDestination);
  p.fillRect(QRect(r->left, r->top, r->right - r->left, r->bottom - r->top), Qt::black);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
  if (!r) return;
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT r) {
  if (!r) return;
  CRect rc(*r);
  // A dotted frame drawn by inverting every other pixel: drawing it twice removes it.
  QImage* img = target_;
  if (!img) return;
  auto inv = [&](int x, int y) {
    x += origin_.x;
    y += origin_.y;
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) return;
    if (clip_ && !clip_->contains(QPoint(x, y))) return;
    QRgb* line = reinterpret_cast<QRgb*>(img->scanLine(y));
    line[x] = 0xff000000u | (~line[x] & 0xffffff);
  };
  for (int x = rc.left; x < rc.right; x += 2) {
    inv(x, rc.top);
    if (rc.bottom - 1 > rc.top) inv(x, rc.bottom - 1);
  }
  for (int y = rc.top + 2; y < rc.bottom - 1; y += 2) {
    inv(rc.left, y);
    if (rc.right - 1 > rc.left) inv(rc.right - 1, y);
  }
}

BOOL CDC::DrawEdge(LPRECT r, UINT edge, UINT flags) {
  if (!r) return FALSE;
  CRect rc(*r);
  COLORREF outerTL, outerBR, innerTL, innerBR;
  bool raisedOuter = edge & BDR_RAISEDOUTER, sunkenOuter = edge & BDR_SUNKENOUTER;
  bool raisedInner = edge & BDR_RAISEDINNER, sunkenInner = edge & BDR_SUNKENINNER;
  outerTL = raisedOuter ? GetSysColor(COLOR_3DLIGHT) : GetSysColor(COLOR_BTNSHADOW);
  outerBR = raisedOuter ? GetSysColor(COLOR_3DDKSHADOW) : GetSysColor(COLOR_BTNHIGHLIGHT);
  innerTL = raisedInner ? GetSysColor(COLOR_BTNHIGHLIGHT) : GetSysColor(COLOR_3DDKSHADOW);
  innerBR = raisedInner ? GetSysColor(COLOR_BTNSHADOW) : GetSysColor(COLOR_3DLIGHT);
  auto ring = [&](COLORREF tl, COLORREF br) {
    if (flags & BF_TOP) FillSolidRect(rc.left, rc.top, rc.Width(), 1, tl);
    if (flags & BF_LEFT) FillSolidRect(rc.left, rc.top, 1, rc.Height(), tl);
    if (flags & BF_BOTTOM) FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, br);
    if (flags & BF_RIGHT) FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), br);
    rc.DeflateRect(1, 1);
  };
  if (raisedOuter || sunkenOuter) ring(outerTL, outerBR);
  if (raisedInner || sunkenInner) ring(innerTL, innerBR);
  return TRUE;
}

BOOL CDC::DrawFrameControl(LPRECT r, UINT type, UINT state) {
  if (!r || type != DFC_BUTTON) return FALSE;
  CRect rc(*r);
  if ((state & 0x1f) == DFCS_BUTTONPUSH) {
    if (state & DFCS_PUSHED) {
      DrawEdge(rc, EDGE_SUNKEN, BF_RECT);
    } else {
      DrawEdge(rc, EDGE_RAISED, BF_RECT);
    }
    CRect inner = rc;
    inner.DeflateRect(2, 2);
    FillSolidRect(inner, GetSysColor(COLOR_BTNFACE));
    return TRUE;
  }
  // Check boxes and radio buttons: a white box with a mark.
  FillSolidRect(rc, RGB(255, 255, 255));
  CBrush frame(RGB(0, 0, 0));
  FrameRect(rc, &frame);
  if (state & DFCS_CHECKED) {
    CRect in = rc;
    in.DeflateRect(3, 3);
    FillSolidRect(in, RGB(0, 0, 0));
  }
  return TRUE;
}

BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) {
  if (!rgn || !brush) return FALSE;
  QPainter p;
  if (!Begin(p)) return FALSE;
  p.setClipRegion(rgn->GetQRegion(), clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
  QBrush qb = brush->style == BS_HATCHED ? QBrush(Q(brush->color), HatchStyle(brush->hatch)) : QBrush(Q(brush->color));
  if (brush->style != BS_NULL) p.fillRect(rgn->GetQRegion().boundingRect(), qb);
  return TRUE;
}

BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
  if (!rgn || !brush) return FALSE;
  QRegion outer = rgn->GetQRegion();
  QRegion inner = outer.intersected(outer.translated(w, 0)).intersected(outer.translated(-w, 0));
  inner = inner.intersected(outer.translated(0, h)).intersected(outer.translated(0, -h));
  CRgn ring;
  ring.CreateRectRgn(0, 0, 0, 0);
  CRgn a, b;
  a.CreateRectRgn(0, 0, 0, 0);
  b.CreateRectRgn(0, 0, 0, 0);
  const_cast<QRegion&>(a.GetQRegion()) = outer;
  const_cast<QRegion&>(b.GetQRegion()) = inner;
  ring.CombineRgn(&a, &b, RGN_DIFF);
  return FillRgn(&ring, brush);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
  int keep = rop2_;
  rop2_ = R2_COPYPEN;
  PlotPixel(x, y, c);
  rop2_ = keep;
  return c & 0xffffff;
}

COLORREF CDC::GetPixel(int x, int y) const {
  x += origin_.x;
  y += origin_.y;
  if (!target_ || x < 0 || y < 0 || x >= target_->width() || y >= target_->height()) return CLR_NONE;
  return platform::QRgbToColor(target_->pixel(x, y));
}

// ---------------------------------------------------------------- text

namespace {

// The text to show: "&&" gives "&", a single "&" marks the next letter.
QString StripPrefix(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&')) {
      if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    out += s[i];
  }
  return out;
}

bool IsCjk(QChar c) {
  ushort u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
         (u >= 0x3000 && u <= 0x303F);
}

// Greedy word wrap: breaks after blanks and between CJK characters; a word
// longer than the width stays whole, as in GDI.
QStringList WrapLine(const QString& line, const QFontMetrics& fm, int width) {
  QStringList out;
  QString cur;
  int i = 0;
  while (i < line.size()) {
    // Next unit: a run of non-blank Latin characters, a single CJK character, or blanks.
    int j = i;
    if (line[i].isSpace()) {
      while (j < line.size() && line[j].isSpace()) ++j;
    } else if (IsCjk(line[i])) {
      j = i + 1;
    } else {
      while (j < line.size() && !line[j].isSpace() && !IsCjk(line[j])) ++j;
    }
    QString unit = line.mid(i, j - i);
    if (!cur.isEmpty() && !unit[0].isSpace() && fm.horizontalAdvance(cur + unit) > width) {
      out << cur;
      cur.clear();
    }
    if (cur.isEmpty() && unit[0].isSpace()) {
      // Blanks at the start of a wrapped line are dropped.
      if (!out.isEmpty()) {
        i = j;
        continue;
      }
    }
    cur += unit;
    i = j;
  }
  // Trailing blanks do not count.
  while (!cur.isEmpty() && cur.back().isSpace()) cur.chop(1);
  out << cur;
  return out;
}

}  // namespace

QFont CDC::CurrentQFont() const { return font_ ? font_->GetQFont() : QFont(); }

int CDC::DrawText(const CString& text, LPRECT r, UINT format) {
  return DrawText(text.GetString(), text.GetLength(), r, format);
}

int CDC::DrawText(const char16_t* text, int count, LPRECT r, UINT format) {
  if (!text || !r) return 0;
  if (count < 0) count = static_cast<int>(_tcslen(text));
  QString s = QStr(text, count);
  if (!(format & DT_NOPREFIX)) s = StripPrefix(s);
  QFont f = CurrentQFont();
  QFontMetrics fm(f);
  const int lineH = fm.ascent() + fm.descent();
  CRect rc(*r);
  QStringList lines;
  if (format & DT_SINGLELINE) {
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    lines << s;
  } else {
    s.remove(QLatin1Char('\r'));
    for (const QString& l : s.split(QLatin1Char('\n'))) {
      if (format & DT_WORDBREAK)
        lines << WrapLine(l, fm, rc.Width());
      else
        lines << l;
    }
  }
  int maxW = 0;
  for (const QString& l : lines) maxW = std::max(maxW, fm.horizontalAdvance(l));
  int totalH = lineH * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      r->right = r->left + std::max(maxW, 0);
      // A wrapped text keeps the given width when it fits inside it.
      if (maxW < rc.Width()) r->right = r->left + maxW;
    } else {
      r->right = r->left + maxW;
    }
    r->bottom = r->top + totalH;
    return totalH;
  }
  int y = rc.top;
  // Vertical placement acts only on a single line, as in Windows.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rc.top + (rc.Height() - lineH) / 2;
    else if (format & DT_BOTTOM)
      y = rc.bottom - lineH;
  }
  QPainter p;
  if (!Begin(p)) return totalH;
  if (!(format & DT_NOCLIP)) p.setClipRect(QRect(rc.left, rc.top, rc.Width(), rc.Height()), Qt::IntersectClip);
  p.setFont(f);
  for (const QString& l : lines) {
    int w = fm.horizontalAdvance(l);
    int x = rc.left;
    if (format & DT_CENTER)
      x = rc.left + (rc.Width() - w) / 2;
    else if (format & DT_RIGHT)
      x = rc.right - w;
    if (bkMode_ == OPAQUE && w > 0) p.fillRect(QRect(x, y, w, lineH), Q(bkColor_));
    p.setPen(Q(textColor_));
    p.drawText(QPoint(x, y + fm.ascent()), l);
    y += lineH;
  }
  return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y - rc.top : totalH;
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

BOOL CDC::TextOut(int x, int y, const char16_t* text, int count) {
  return ExtTextOut(x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& text, const int* dx) {
  return ExtTextOut(x, y, options, r, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT r, const char16_t* text, UINT count, const int* dx) {
  QPainter p;
  if (!Begin(p)) return FALSE;
  if (r && (options & ETO_OPAQUE))
    p.fillRect(QRect(r->left, r->top, r->right - r->left, r->bottom - r->top), Q(bkColor_));
  // Clipping needs its rectangle: without one nothing is clipped.
  if (r && (options & ETO_CLIPPED))
    p.setClipRect(QRect(r->left, r->top, r->right - r->left, r->bottom - r->top), Qt::IntersectClip);
  if (!text || count == 0) return TRUE;
  QString s = QStr(text, static_cast<int>(count));
  QFont f = CurrentQFont();
  QFontMetrics fm(f);
  int w = 0;
  if (dx) {
    for (UINT i = 0; i < count; ++i) w += dx[i];
  } else {
    w = fm.horizontalAdvance(s);
  }
  int h = fm.ascent() + fm.descent();
  int ox = 0, oy = 0;
  if ((textAlign_ & TA_CENTER) == TA_CENTER)
    ox = -w / 2;
  else if (textAlign_ & TA_RIGHT)
    ox = -w;
  if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
    oy = -fm.ascent();
  else if (textAlign_ & TA_BOTTOM)
    oy = -h;
  p.setFont(f);
  p.translate(x, y);
  int esc = font_ ? font_->logFont.lfEscapement : 0;
  // Escapement turns the text counter-clockwise, in tenths of a degree.
  if (esc != 0) p.rotate(-esc / 10.0);
  if (bkMode_ == OPAQUE && !(r && (options & ETO_OPAQUE))) p.fillRect(QRect(ox, oy, w, h), Q(bkColor_));
  p.setPen(Q(textColor_));
  if (dx) {
    int cx = ox;
    for (UINT i = 0; i < count; ++i) {
      p.drawText(QPoint(cx, oy + fm.ascent()), QString(s[static_cast<int>(i)]));
      cx += dx[i];
    }
  } else {
    p.drawText(QPoint(ox, oy + fm.ascent()), s);
  }
  return TRUE;
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

CSize CDC::GetTextExtent(const char16_t* text, int count) const {
  QFontMetrics fm(CurrentQFont());
  int h = fm.ascent() + fm.descent();
  if (!text || count <= 0) return CSize(0, h);
  return CSize(fm.horizontalAdvance(QStr(text, count)), h);
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
  if (!tm) return FALSE;
  QFont f = CurrentQFont();
  QFontMetrics fm(f);
  tm->tmAscent = fm.ascent();
  tm->tmDescent = fm.descent();
  tm->tmHeight = fm.ascent() + fm.descent();
  tm->tmInternalLeading = std::max(0, tm->tmHeight - f.pixelSize());
  tm->tmExternalLeading = std::max(0, fm.leading());
  tm->tmAveCharWidth = fm.averageCharWidth();
  tm->tmMaxCharWidth = fm.maxWidth();
  tm->tmWeight = f.weight();
  return TRUE;
}

// ---------------------------------------------------------------- blits

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
  QPainter p;
  if (!Begin(p)) return FALSE;
  QRect q(x, y, w, h);
  q = q.normalized();
  switch (rop) {
    case BLACKNESS:
      p.fillRect(q, Qt::black);
      break;
    case WHITENESS:
      p.fillRect(q, Qt::white);
      break;
    case DSTINVERT:
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      p.fillRect(q, Qt::black);
      break;
    case PATINVERT:
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p.fillRect(q, Q(brush_->color));
      break;
    default:
      if (brush_->style != BS_NULL) p.fillRect(q, Q(brush_->color));
      break;
  }
  return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
  if (rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == DSTINVERT || rop == PATINVERT)
    return PatBlt(x, y, w, h, rop);
  return StretchBlt(x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
  if (!src || !src->target_ || w == 0 || h == 0) return FALSE;
  bool ok = false;
  QPainter::CompositionMode mode = BltMode(rop, &ok);
  if (!ok) return FALSE;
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
    p.drawImage(to.normalized(), s.copy(from.normalized()).mirrored(w * ws < 0, h * hs < 0));
  }
  return TRUE;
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
  p.drawImage(QPoint(x, y), platform::IconFromHandle(icon)->image);
  return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize, HICON icon, UINT, CBrush*) { return DrawIcon(pt.x, pt.y, icon); }

// ---------------------------------------------------------------- window DCs

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
  BindWindow(wnd, true);
  QRect r = platform::WindowPaintRect(wnd);
  m_ps.fErase = TRUE;
  m_ps.rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd) { BindWindow(wnd, false); }

CClientDC::~CClientDC() {
  if (m_pWnd && GetImage()) platform::WindowSurfaceChanged(m_pWnd);
}

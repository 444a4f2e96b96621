// CDC over QPainter on QImage targets, keeping GDI's pixel rules.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "DCSupport.h"
#include "IconData.h"
#include "WndSurface.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

using platform::ColorToQRgb;

namespace dcsupport {

QColor Q(COLORREF c) { return QColor::fromRgb(ColorToQRgb(c)); }

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return Qt::HorPattern;
    case HS_VERTICAL:
      return Qt::VerPattern;
    // The two diagonal hatches are crossed over: HS_FDIAGONAL gives Qt::BDiagPattern and
    // HS_BDIAGONAL gives Qt::FDiagPattern.
    case HS_FDIAGONAL:
      return Qt::BDiagPattern;
    case HS_BDIAGONAL:
      return Qt::FDiagPattern;
    case HS_CROSS:
      return Qt::CrossPattern;
    // Any hatch not listed, HS_DIAGCROSS included, becomes the diagonal cross.
    default:
      return Qt::DiagCrossPattern;
  }
}

}  // namespace dcsupport

using dcsupport::HatchStyle;
using dcsupport::Q;

namespace {

// Binary raster operation of pen P on destination D (24-bit colours).
unsigned Rop2(int rop, unsigned p, unsigned d) {
  // Each case is the binary raster formula with P the pen colour and D the destination pixel. The
  // complements set the top byte, so callers keep only the low 24 bits. For example, R2_XORPEN
  // with P 0xffffff on D 0x123456 gives 0xedcba9. R2_COPYPEN, and any code not listed, returns the
  // pen unchanged.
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
  // An empty pattern means a solid line: PatternOn treats it as always on. The dash totals are 24,
  // 24, 24 and 6 pixels, which is why kPatternPeriod is 24.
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

// A whole number of every pattern above: a line's pattern position can be
// kept below it.
constexpr int kPatternPeriod = 24;

// The pattern repeats every sum-of-entries pixels. The code walks the entries with the remainder,
// and entries at even index are on. For example, dashDot at step 16: 16−9 leaves 7, 7−6 leaves 1,
// and 1 falls inside the third entry (index 2), so the pixel is on.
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

}  // namespace

// ---------------------------------------------------------------- life

CDC::CDC() { Reset(); }

CDC::~CDC() = default;

// Resets the stock black pen, white brush, system font and default modes, and clears the clip, the
// saved states and the pattern position. It leaves target_, bitmap_ and m_hDC alone, so callers
// that detach pair it with ReleaseTarget. The SelectObject overloads refuse null or handleless
// objects, so after this, pen_, brush_ and font_ are only replaced by selected or restored
// objects.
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

// The argument is ignored. A 1x1 32-bit bitmap of its own gives the DC a drawing target before any
// bitmap is selected. m_hDC holds this object's own address.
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

// Returns TRUE even when nothing was attached.
BOOL CDC::DeleteDC() {
  ReleaseTarget();
  Reset();
  return TRUE;
}

// Only defaultBitmap_ is owned and freed here. bitmap_ merely points at whatever was selected, and
// window_ is left as it is.
void CDC::ReleaseTarget() {
  target_ = nullptr;
  bitmap_ = nullptr;
  defaultBitmap_.reset();
  memory_ = false;
  m_hDC = nullptr;
}

// Formats other than the three 32-bit ones are converted in place, in the caller's image, because
// the pixel code reads and writes one QRgb per pixel through scanLine. A null image returns FALSE
// after the DC has already been detached.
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

// There is no ReleaseTarget or Reset here. If the window has no surface, m_hDC stays null. When
// painting, the clip is set to the paint rectangle only if that rectangle is non-empty and smaller
// than the surface; otherwise drawing is not clipped.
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
  // Selecting a region sets the clip and returns nullptr, as do unknown kinds. A caller therefore
  // gets no previous object back for regions.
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
  // Any clip set while the previous bitmap was selected is dropped.
  clip_.reset();
  return old;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(static_cast<CGdiObject*>(GetStockObject(index))); }

HGDIOBJ CDC::SelectObjectHandle(HGDIOBJ h) {
  // The handle is used directly as the CGdiObject's address, and the previous object is handed
  // back as its handle.
  CGdiObject* old = SelectObject(static_cast<CGdiObject*>(h));
  return old ? old->GetSafeHandle() : nullptr;
}

// ---------------------------------------------------------------- state

int CDC::SaveDC() {
  // The saved clip is a copy of its own. penStep_ and position_ are not saved. The return value is
  // the 1-based depth of the new entry.
  saved_.push_back(State{pen_, brush_, font_, textColor_, bkColor_, bkMode_, rop2_, polyFill_, textAlign_, origin_,
                         clip_ ? std::make_shared<QRegion>(*clip_) : nullptr});
  return static_cast<int>(saved_.size());
}

BOOL CDC::RestoreDC(int saved) {
  int n = static_cast<int>(saved_.size());
  // A positive value is a 1-based depth; a negative one counts back from the top. For example,
  // with three saves, −1 gives index 2 and 1 gives index 0. A value of 0, or one out of range,
  // fails and leaves the state unchanged.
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
  // The restored entry is removed along with every entry above it.
  saved_.resize(static_cast<size_t>(index));
  return TRUE;
}

COLORREF CDC::SetTextColor(COLORREF c) {
  COLORREF old = textColor_;
  // Only the 24 colour bits are kept, so the colour reaches ColorToQRgb and Rop2 without a top
  // byte.
  textColor_ = c & 0xffffff;
  return old;
}

COLORREF CDC::SetBkColor(COLORREF c) {
  COLORREF old = bkColor_;
  bkColor_ = c & 0xffffff;
  return old;
}

int CDC::SetBkMode(int mode) {
  // An unknown mode returns 0 and keeps the current one; SetROP2 and SetPolyFillMode follow the
  // same pattern.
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
  // The origin is added to every logical coordinate: Begin translates by it, and the clip
  // functions convert to device pixels with it.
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
      // Reports the target's size when there is one, and the screen's size otherwise.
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
    // With no region, the clip is cleared; this reports SIMPLEREGION, or ERROR when there is no
    // target. A region is stored as a new QRegion in device pixels, without the origin.
    return target_ ? SIMPLEREGION : ERROR;
  }
  clip_ = std::make_shared<QRegion>(rgn->GetQRegion());
  return RegionKind(*clip_);
}

int CDC::SelectClipRgn(CRgn* rgn, int mode) {
  if (mode == RGN_COPY) return SelectClipRgn(rgn);
  if (!rgn) return ERROR;
  // With no clip, the combination starts from the whole target, or from an empty region when there
  // is no target. So RGN_DIFF on an unclipped 100x100 target removes r from the full 100x100
  // rectangle.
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
  // Turns the exclusive right and bottom edges into inclusive QRect corners, in device pixels. For
  // example, (0,0,10,5) with origin (3,4) becomes the 10x5 rectangle from (3,4) to (12,8).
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
  // All smoothing is off, so painted edges and text land on whole pixels in exactly the requested
  // colours, and the layer holds only fully painted or untouched pixels.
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

// Every mode except plain copy draws into a transparent layer first, and EndShape then combines
// that layer with the target pixel by pixel through Rop2.
bool CDC::Layered() const { return rop2_ != R2_COPYPEN; }

void CDC::BeginShape() { BeginShape(QRect()); }

// The layer covers only where the shape can reach, so that rubber bands
// and markers drawn in exclusive-or stay cheap on a large window.
void CDC::BeginShape(const QRect& box) {
  if (!Layered() || !target_ || target_->isNull()) return;
  QRect area = target_->rect();
  if (!box.isNull()) {
    // The padding is the pen width plus 2, to hold wide strokes and round caps. For example, a
    // 20x20 box at (10,10) with a width-3 pen gets pad 5, giving a 30x30 area at (5,5), cut to the
    // target.
    int pad = (pen_ ? pen_->width : 1) + 2;
    area =
        box.normalized().translated(origin_.x, origin_.y).adjusted(-pad, -pad, pad, pad).intersected(target_->rect());
  }
  // A box entirely off the target still gets a 1x1 layer, so that Begin and PlotPixel have an
  // image to draw on.
  if (area.isEmpty()) area = QRect(0, 0, 1, 1);
  layerX_ = area.left();
  layerY_ = area.top();
  layer_ = std::make_unique<QImage>(area.size(), QImage::Format_ARGB32_Premultiplied);
  // Alpha 0 marks pixels the shape did not touch; EndShape skips them.
  layer_->fill(Qt::transparent);
}

void CDC::EndShape() {
  if (!layer_) return;
  // The layer is moved out first, so layer_ is null from here on and any later drawing goes
  // straight to the target.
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
      // The clip is tested here per pixel, because Begin does not clip painting into a layer.
      if (clip_ && !clip_->contains(QPoint(tx, ty))) continue;
      unsigned r = Rop2(rop2_, src[x] & 0xffffff, dst[tx] & 0xffffff);
      dst[tx] = 0xff000000u | (r & 0xffffff);
    }
  }
  layerX_ = layerY_ = 0;
}

// Inside a layer, the colour is stored as is, and the raster operation is applied later by
// EndShape. On the target, the clip and Rop2 are applied at once; under R2_NOT, for example,
// plotting any colour inverts the destination pixel.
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
// unless asked for. Map coordinates reach about +-2^30 (the map converter
// saturates there), so the steps are counted in 64 bits and only those
// whose leading coordinate lies on the surface are visited: the line is
// taken up at the first of them, where step k of a line along x is at
// y0 + sy * floor((2 k |dy| + |dx|) / (2 |dx|)) (the same with x and y
// exchanged along y), with the error term the stepwise algorithm has there.
void CDC::DrawThinLine(int x0, int y0, int x1, int y1, bool lastPixel) {
  const std::vector<int>& pat = StylePattern(pen_->style);
  const std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x0);
  // dy is kept negative, so that err = dx + dy is the stepwise error term.
  const std::int64_t dy = -std::abs(static_cast<std::int64_t>(y1) - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const bool alongX = dx >= -dy;
  const std::int64_t major = alongX ? dx : -dy, minor = alongX ? -dy : dx;
  // For example, (0,0) to (5,2) has major axis x and 5 steps, covering x = 0 to 4, or 6 steps with
  // the last pixel.
  const std::int64_t steps = lastPixel ? major + 1 : major;
  const QImage* img = layer_ ? layer_.get() : target_;
  if (img && steps > 0) {
    // The surface in logical coordinates, along the leading axis.
    const std::int64_t low = (alongX ? -origin_.x : -origin_.y) + (layer_ ? (alongX ? layerX_ : layerY_) : 0);
    const std::int64_t high = low + (alongX ? img->width() : img->height()) - 1;
    const std::int64_t start = alongX ? x0 : y0;
    const int along = alongX ? sx : sy;
    // Step indices are clamped to the part of the line on the surface. For example, starting at 0
    // going right with 200 steps, and the surface from −10 to 89, first is 0 and last is 89.
    const std::int64_t first = std::max<std::int64_t>(along > 0 ? low - start : start - high, 0);
    const std::int64_t last = std::min<std::int64_t>(along > 0 ? high - start : start - low, steps - 1);
    if (first <= last) {
      // 2 k |minor| and k |dy| can pass 2^63 for the longest lines.
      const std::int64_t across =
          major == 0 ? 0 : static_cast<std::int64_t>((static_cast<__int128>(2 * first) * minor + major) / (2 * major));
      const std::int64_t xSteps = alongX ? first : across, ySteps = alongX ? across : first;
      // For example, for (0,0) to (10,3) with first = 4: across = (8·3 + 10) / 20 = 1, and err = 7
      // − 12 + 10 = 5. These are the same y and error term the stepwise loop reaches at step 4.
      std::int64_t err = static_cast<std::int64_t>(static_cast<__int128>(dx) + dy + static_cast<__int128>(xSteps) * dy +
                                                   static_cast<__int128>(ySteps) * dx);
      std::int64_t x = x0 + sx * xSteps, y = y0 + sy * ySteps;
      for (std::int64_t k = first; k <= last; ++k) {
        // Points beyond int range are skipped, but stepping goes on so the points after them stay
        // on the line.
        if (x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX) {
          if (PatternOn(pat, static_cast<int>((penStep_ + k) % kPatternPeriod)))
            PlotPixel(static_cast<int>(x), static_cast<int>(y), pen_->color);
          else if (bkMode_ == OPAQUE)
            PlotPixel(static_cast<int>(x), static_cast<int>(y), bkColor_);
        }
        const std::int64_t e2 = 2 * err;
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
  }
  // The pattern position advances by every step, including clipped ones. So the dashes of the next
  // connected segment continue where this segment's dashes would have ended.
  penStep_ = static_cast<int>((penStep_ + steps) % kPatternPeriod);
}

// Widths 0 and 1 both count as one-pixel pens.
bool CDC::ThinPen() const { return pen_->width <= 1; }

void CDC::StrokeLine(int x0, int y0, int x1, int y1, bool lastPixel) {
  if (pen_->style == PS_NULL) return;
  if (ThinPen()) {
    DrawThinLine(x0, y0, x1, y1, lastPixel);
    return;
  }
  QPainter p;
  if (!Begin(p)) return;
  // Wide pens are always solid, with round caps and joins. Their style matters only for PS_NULL,
  // and lastPixel is ignored.
  QPen qp(Q(pen_->color), pen_->width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(qp);
  p.drawLine(x0, y0, x1, y1);
}

void CDC::SetupShape(QPainter& p, bool fill, bool stroke) const {
  // The painter gets a pen only for a wide, visible pen that is asked to stroke; thin pens get
  // none here.
  if (stroke && pen_->style != PS_NULL && !ThinPen()) {
    p.setPen(QPen(Q(pen_->color), pen_->width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  } else {
    p.setPen(Qt::NoPen);
  }
  if (fill && brush_->style != BS_NULL) {
    // A hatched brush paints its lines in the brush colour with no background. Every other
    // non-null style fills with the brush colour.
    p.setBrush(brush_->style == BS_HATCHED ? QBrush(Q(brush_->color), HatchStyle(brush_->hatch))
                                           : QBrush(Q(brush_->color)));
  } else {
    p.setBrush(Qt::NoBrush);
  }
}

// ---------------------------------------------------------------- window DCs

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
  BindWindow(wnd, true);
  QRect r = platform::WindowPaintRect(wnd);
  m_ps.fErase = TRUE;
  // rcPaint uses exclusive right and bottom edges, and fErase is always TRUE.
  m_ps.rcPaint = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

CPaintDC::~CPaintDC() = default;

CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd) { BindWindow(wnd, false); }

CClientDC::~CClientDC() {
  // Reports the change only if the DC actually had a surface to draw on.
  if (m_pWnd && GetImage()) platform::WindowSurfaceChanged(m_pWnd);
}

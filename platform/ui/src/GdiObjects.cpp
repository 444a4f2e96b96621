// Pens, brushes, fonts, regions and the stock objects.
#include <QFont>
#include <QFontMetrics>
#include <QPolygon>
#include <QRegion>
#include <mutex>
#include <set>

#include "platform/Gdi.h"
#include "platform/Screen.h"

namespace platform {
// COLORREF keeps red in the low byte, while a Qt QRgb is 0xAARRGGBB; alpha is forced opaque.
// Example: RGB(255, 128, 0) becomes 0xffff8000.
unsigned ColorToQRgb(COLORREF c) { return 0xff000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
// The inverse of ColorToQRgb; any alpha is dropped.
COLORREF QRgbToColor(unsigned rgb) { return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff); }
}  // namespace platform

// ---------------------------------------------------------------- pen

BOOL CPen::CreatePen(int s, int w, COLORREF c) {
  // An out-of-range style falls back to solid and a negative width to 0, and the colour's top byte
  // is masked off.
  style = (s >= PS_SOLID && s <= PS_INSIDEFRAME) ? s : PS_SOLID;
  width = w < 0 ? 0 : w;
  color = c & 0xffffff;
  MarkCreated();
  return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lp) {
  // Only the x of lopnWidth is used as the width.
  return lp ? CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : FALSE;
}

int CPen::GetLogPen(LOGPEN* lp) const {
  if (!lp || !m_hObject) return 0;
  lp->lopnStyle = static_cast<UINT>(style);
  // The width is reported in x; y is always 0.
  lp->lopnWidth = POINT{width, 0};
  lp->lopnColor = color;
  return sizeof(LOGPEN);
}

// ---------------------------------------------------------------- brush

BOOL CBrush::CreateSolidBrush(COLORREF c) {
  style = BS_SOLID;
  color = c & 0xffffff;
  MarkCreated();
  return TRUE;
}

BOOL CBrush::CreateHatchBrush(int h, COLORREF c) {
  style = BS_HATCHED;
  // An unknown hatch index falls back to horizontal lines.
  hatch = (h >= HS_HORIZONTAL && h <= HS_DIAGCROSS) ? h : HS_HORIZONTAL;
  color = c & 0xffffff;
  MarkCreated();
  return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return FALSE;
  // A null brush sets only its style: colour and hatch keep whatever they held before, and
  // GetLogBrush reports them as they are.
  if (lb->lbStyle == BS_NULL) {
    style = BS_NULL;
    MarkCreated();
    return TRUE;
  }
  if (lb->lbStyle == BS_HATCHED) return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
  // Any style other than null or hatched is made into a solid brush of lbColor.
  return CreateSolidBrush(lb->lbColor);
}

// The brush holds the colour as it is at the moment of the call.
BOOL CBrush::CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }

int CBrush::GetLogBrush(LOGBRUSH* lb) const {
  if (!lb || !m_hObject) return 0;
  lb->lbStyle = static_cast<UINT>(style);
  lb->lbColor = color;
  lb->lbHatch = static_cast<ULONG_PTR>(hatch);
  return sizeof(LOGBRUSH);
}

// ---------------------------------------------------------------- font

CFont::CFont() = default;
CFont::~CFont() = default;

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return FALSE;
  // The lock guards logFont and the cached QFont against GetQFont running on another thread.
  std::lock_guard<std::mutex> g(lock_);
  logFont = *lf;
  // Forces a terminator, so later reads of the face name stop inside the array.
  logFont.lfFaceName[LF_FACESIZE - 1] = 0;
  // Dropping the cache makes the next GetQFont rebuild from the new LOGFONT.
  qfont_.reset();
  MarkCreated();
  return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const char16_t* faceName) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (faceName) {
    // At most LF_FACESIZE - 1 characters are copied; the rest stay zero from lf{}, so the name is
    // always terminated.
    for (int i = 0; i < LF_FACESIZE - 1 && faceName[i]; ++i) lf.lfFaceName[i] = faceName[i];
  }
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, const char16_t* faceName, CDC* dc) {
  int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : platform::GetLogPixels();
  // Tenths of a point to a character height in pixels, rounded.
  int height = -((pointSize * dpi + 360) / 720);
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, faceName);
}

int CFont::GetLogFont(LOGFONT* lf) const {
  // Returns 0 before the font is created, otherwise the size of the struct.
  if (!lf || !m_hObject) return 0;
  *lf = logFont;
  return sizeof(LOGFONT);
}

BOOL CFont::DeleteObject() {
  std::lock_guard<std::mutex> g(lock_);
  qfont_.reset();
  return CGdiObject::DeleteObject();
}

QFont CFont::GetQFont() const {
  std::lock_guard<std::mutex> g(lock_);
  // Built lazily once per LOGFONT; callers receive a copy, so the cache is only ever touched under
  // the lock.
  if (!qfont_) qfont_ = std::make_unique<QFont>(platform::FontFromLogFont(logFont));
  return *qfont_;
}

// ---------------------------------------------------------------- region

CRgn::CRgn() : region_(std::make_unique<QRegion>()) {}
CRgn::~CRgn() = default;

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) {
  *region_ = QRegion(QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1)));
  MarkCreated();
  return TRUE;
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) { return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : FALSE; }
BOOL CRgn::SetRectRgn(int l, int t, int r, int b) { return CreateRectRgn(l, t, r, b); }

BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) {
  *region_ = QRegion(QRect(l, t, r - l, b - t), QRegion::Ellipse);
  MarkCreated();
  return TRUE;
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) {
  return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // With fewer than two points the call fails and the region stays unchanged.
  if (!points || count < 2) return FALSE;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  *region_ = QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  MarkCreated();
  return TRUE;
}

// The corner sizes are ignored, so the result is a plain rectangle.
BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int, int) { return CreateRectRgn(l, t, r, b); }

int CRgn::CombineRgn(CRgn* a, CRgn* b, int mode) {
  if (!a) return ERROR;
  // Both operands are copied before the region is written, so this region may itself be a or b, as
  // in r.CombineRgn(&r, &x, RGN_OR).
  QRegion ra = a->GetQRegion();
  // A null b counts as empty: AND then gives an empty region, while OR, XOR and DIFF give a copy
  // of a.
  QRegion rb = b ? b->GetQRegion() : QRegion();
  switch (mode) {
    case RGN_AND:
      *region_ = ra.intersected(rb);
      break;
    case RGN_OR:
      *region_ = ra.united(rb);
      break;
    case RGN_XOR:
      *region_ = ra.xored(rb);
      break;
    case RGN_DIFF:
      *region_ = ra.subtracted(rb);
      break;
    case RGN_COPY:
      *region_ = ra;
      break;
    default:
      // An unknown mode leaves the region untouched.
      return ERROR;
  }
  MarkCreated();
  if (region_->isEmpty()) return NULLREGION;
  return region_->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::CopyRgn(CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }

BOOL CRgn::PtInRegion(int x, int y) const { return region_->contains(QPoint(x, y)); }

int CRgn::GetRgnBox(LPRECT r) const {
  if (!r) return ERROR;
  QRect b = region_->boundingRect();
  *r = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
  if (region_->isEmpty()) return NULLREGION;
  return region_->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CRgn::OffsetRgn(int x, int y) {
  region_->translate(x, y);
  // Any non-empty result is reported as simple here, even when the region holds several
  // rectangles.
  return region_->isEmpty() ? NULLREGION : SIMPLEREGION;
}

BOOL CRgn::DeleteObject() {
  *region_ = QRegion();
  return CGdiObject::DeleteObject();
}

const QRegion& CRgn::GetQRegion() const { return *region_; }

// ---------------------------------------------------------------- stock objects

namespace {

// Brushes are indexed by the stock brush constants themselves; pens by their offset from
// WHITE_PEN, in the order white, black, null.
struct Stock {
  CBrush brushes[6];
  CPen pens[3];
  CFont systemFont;
  int fontHeight = 0;
  std::mutex lock;
  Stock() {
    brushes[WHITE_BRUSH].CreateSolidBrush(RGB(255, 255, 255));
    brushes[LTGRAY_BRUSH].CreateSolidBrush(RGB(192, 192, 192));
    brushes[GRAY_BRUSH].CreateSolidBrush(RGB(128, 128, 128));
    brushes[DKGRAY_BRUSH].CreateSolidBrush(RGB(64, 64, 64));
    brushes[BLACK_BRUSH].CreateSolidBrush(RGB(0, 0, 0));
    LOGBRUSH nb{BS_NULL, 0, 0};
    brushes[NULL_BRUSH].CreateBrushIndirect(&nb);
    pens[0].CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    pens[1].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    pens[2].CreatePen(PS_NULL, 1, 0);
  }
};

Stock& TheStock() {
  // A function-local static is built on first use in a thread-safe way and lives until exit.
  static Stock s;
  return s;
}

// Handles made by the free creator functions: those are the only ones
// ::DeleteObject frees; any other object only gives up what it holds.
std::mutex g_heapLock;
// Holds the address of each object made by the free creators until ::DeleteObject frees it.
std::set<const void*>& HeapObjects() {
  static std::set<const void*> s;
  return s;
}
template <typename T>
T* Keep(T* obj) {
  std::lock_guard<std::mutex> g(g_heapLock);
  HeapObjects().insert(obj);
  return obj;
}

struct SysBrushes {
  CBrush brushes[32];
};

}  // namespace

HGDIOBJ GetStockObject(int index) {
  Stock& s = TheStock();
  // Each index outside the brush, pen and font ranges gives a null handle.
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return s.brushes[index].GetSafeHandle();
  if (index >= WHITE_PEN && index <= NULL_PEN) return s.pens[index - WHITE_PEN].GetSafeHandle();
  if (index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) {
    std::lock_guard<std::mutex> g(s.lock);
    int h = platform::GetSystemFontHeight();
    // The font is remade only when the height changes. The handle stays the same object, so
    // earlier holders see the new size.
    if (h != s.fontHeight) {
      // The stock font follows the configured screen.
      s.systemFont.CreateFont(h, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"System");
      s.fontHeight = h;
    }
    return s.systemFont.GetSafeHandle();
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ h) {
  if (!h) return FALSE;
  auto* obj = static_cast<CGdiObject*>(h);
  Stock& s = TheStock();
  // Stock objects are never freed; deleting one still reports success.
  for (auto& b : s.brushes)
    if (&b == obj) return TRUE;
  for (auto& p : s.pens)
    if (&p == obj) return TRUE;
  if (obj == &s.systemFont) return TRUE;
  {
    std::lock_guard<std::mutex> g(g_heapLock);
    // The erase happens under the lock, but the delete below happens after the lock is released.
    if (HeapObjects().erase(obj) == 0) return obj->DeleteObject();
  }
  delete obj;
  return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* b = Keep(new CBrush(color));
  return static_cast<HBRUSH>(b->GetSafeHandle());
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto* p = Keep(new CPen(style, width, color));
  return static_cast<HPEN>(p->GetSafeHandle());
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto* f = Keep(new CFont);
  // lf has already been checked for null, so this call always succeeds.
  f->CreateFontIndirect(lf);
  return static_cast<HFONT>(f->GetSafeHandle());
}

int GetObject(HGDIOBJ h, int size, LPVOID out) {
  if (!h || !out) return 0;
  auto* obj = static_cast<CGdiObject*>(h);
  // Dispatches on the object's kind. A buffer smaller than the matching struct, or a kind with no
  // struct, yields 0.
  switch (obj->GetKind()) {
    case CGdiObject::KindPen:
      return size >= static_cast<int>(sizeof(LOGPEN)) ? static_cast<CPen*>(obj)->GetLogPen(static_cast<LOGPEN*>(out))
                                                      : 0;
    case CGdiObject::KindBrush:
      return size >= static_cast<int>(sizeof(LOGBRUSH))
                 ? static_cast<CBrush*>(obj)->GetLogBrush(static_cast<LOGBRUSH*>(out))
                 : 0;
    case CGdiObject::KindFont:
      return size >= static_cast<int>(sizeof(LOGFONT))
                 ? static_cast<CFont*>(obj)->GetLogFont(static_cast<LOGFONT*>(out))
                 : 0;
    case CGdiObject::KindBitmap:
      return size >= static_cast<int>(sizeof(BITMAP)) ? static_cast<CBitmap*>(obj)->GetBitmap(static_cast<BITMAP*>(out))
                                                      : 0;
    default:
      return 0;
  }
}

// The palette is fixed and does not depend on any configuration; an unknown index gets the
// button-face grey.
COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
      return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
      return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_BTNFACE:
      return RGB(192, 192, 192);
    case COLOR_BTNSHADOW:
      return RGB(128, 128, 128);
    case COLOR_GRAYTEXT:
      return RGB(128, 128, 128);
    case COLOR_BTNTEXT:
      return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT:
      return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW:
      return RGB(0, 0, 0);
    case COLOR_3DLIGHT:
      return RGB(223, 223, 223);
    case COLOR_INFOTEXT:
      return RGB(0, 0, 0);
    case COLOR_INFOBK:
      return RGB(255, 255, 225);
    case COLOR_STATIC:
      return RGB(192, 192, 192);
    case COLOR_STATICTEXT:
      return RGB(0, 0, 0);
    case COLOR_WINDOWFRAME:
      return RGB(0, 0, 0);
    case COLOR_SCROLLBAR:
      return RGB(192, 192, 192);
    case COLOR_BACKGROUND:
      return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION:
      return RGB(0, 0, 128);
    default:
      return RGB(192, 192, 192);
  }
}

HBRUSH GetSysColorBrush(int index) {
  // The 32 brushes are built once, on the first call, under call_once. An index outside 0..31
  // gives null, even though GetSysColor has a colour for it.
  static SysBrushes s;
  static std::once_flag once;
  std::call_once(once, [] {
    for (int i = 0; i < 32; ++i) s.brushes[i].CreateSolidBrush(GetSysColor(i));
  });
  if (index < 0 || index >= 32) return nullptr;
  return static_cast<HBRUSH>(s.brushes[index].GetSafeHandle());
}

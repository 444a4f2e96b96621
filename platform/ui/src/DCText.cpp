// CDC text output and measurement.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "DCSupport.h"
#include "IconData.h"
#include "TextWrap.h"
#include "WndSurface.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

using platform::ColorToQRgb;
using dcsupport::HatchStyle;
using dcsupport::Q;

namespace {
// Takes exactly n UTF-16 units, so the source needs no terminator.
QString QStr(const char16_t* s, int n) { return QString::fromUtf16(s, n); }
}  // namespace

// ---------------------------------------------------------------- text

namespace {

// The text to show: "&&" gives "&", a single "&" marks the next letter.
QString StripPrefix(const QString& s) {
  QString out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    // A lone '&' is dropped and the next character kept as it is, while '&&' gives one '&':
    // "&File" becomes "File", "A&&B" becomes "A&B", and a trailing '&' vanishes.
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

}  // namespace

// With no font selected, text is measured and drawn in a default QFont.
QFont CDC::CurrentQFont() const { return font_ ? font_->GetQFont() : QFont(); }

int CDC::DrawText(const CString& text, LPRECT r, UINT format) {
  return DrawText(text.GetString(), text.GetLength(), r, format);
}

int CDC::DrawText(const char16_t* text, int count, LPRECT r, UINT format) {
  if (!text || !r) return 0;
  // A negative count means the text is null-terminated and its length is found with _tcslen.
  if (count < 0) count = static_cast<int>(_tcslen(text));
  QString s = QStr(text, count);
  if (!(format & DT_NOPREFIX)) s = StripPrefix(s);
  QFont f = CurrentQFont();
  QFontMetrics fm(f);
  // Lines are stacked at ascent plus descent, with no leading between them.
  const int lineH = fm.ascent() + fm.descent();
  CRect rc(*r);
  QStringList lines;
  if (format & DT_SINGLELINE) {
    // A single-line call removes CR and LF outright, so "a\nb" shows as "ab".
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    lines << s;
  } else {
    s.remove(QLatin1Char('\r'));
    // CR is removed before splitting on LF, so both CRLF and LF end a line; with DT_WORDBREAK each
    // paragraph is wrapped to the rectangle's width.
    for (const QString& l : s.split(QLatin1Char('\n'))) {
      if (format & DT_WORDBREAK)
        lines << platform::WrapParagraph(l, fm, rc.Width(), false);
      else
        lines << l;
    }
  }
  int maxW = 0;
  for (const QString& l : lines) maxW = std::max(maxW, fm.horizontalAdvance(l));
  int totalH = lineH * static_cast<int>(lines.size());
  // DT_CALCRECT only measures: left and top stay, right and bottom are set, nothing is drawn, and
  // the height is returned.
  if (format & DT_CALCRECT) {
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      r->right = r->left + std::max(maxW, 0);
      // A wrapped text keeps the given width when it fits inside it.
      if (maxW < rc.Width()) r->right = r->left + maxW;
    } else {
      // Without wrapping, the right edge is set from the widest line.
      r->right = r->left + maxW;
    }
    r->bottom = r->top + totalH;
    return totalH;
  }
  int y = rc.top;
  // Vertical placement acts only on a single line, as in Windows.
  if (format & DT_SINGLELINE) {
    // For example, a 30-pixel-high rectangle and a 16-pixel line put y at top+7.
    if (format & DT_VCENTER)
      y = rc.top + (rc.Height() - lineH) / 2;
    else if (format & DT_BOTTOM)
      y = rc.bottom - lineH;
  }
  QPainter p;
  // When the painter cannot start, the height is still returned.
  if (!Begin(p)) return totalH;
  // IntersectClip keeps any clip the DC already has.
  if (!(format & DT_NOCLIP)) p.setClipRect(QRect(rc.left, rc.top, rc.Width(), rc.Height()), Qt::IntersectClip);
  p.setFont(f);
  for (const QString& l : lines) {
    int w = fm.horizontalAdvance(l);
    int x = rc.left;
    // DT_CENTER takes precedence over DT_RIGHT; a 40-pixel line in a 100-pixel rectangle starts at
    // left+30.
    if (format & DT_CENTER)
      x = rc.left + (rc.Width() - w) / 2;
    else if (format & DT_RIGHT)
      x = rc.right - w;
    // The opaque background covers only each line's own extent, not the whole rectangle.
    if (bkMode_ == OPAQUE && w > 0) p.fillRect(QRect(x, y, w, lineH), Q(bkColor_));
    p.setPen(Q(textColor_));
    // drawText takes a baseline point, hence y plus the ascent.
    p.drawText(QPoint(x, y + fm.ascent()), l);
    y += lineH;
  }
  // A vertically centred or bottom-aligned single line returns the distance from the rectangle's
  // top to the line's bottom: 7+16=23 in the example above. Every other case returns the total
  // height.
  return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y - rc.top : totalH;
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

BOOL CDC::TextOut(int x, int y, const char16_t* text, int count) {
  // A negative count becomes 0, which ExtTextOut treats as no text.
  return ExtTextOut(x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& text, const int* dx) {
  return ExtTextOut(x, y, options, r, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT r, const char16_t* text, UINT count, const int* dx) {
  QPainter p;
  if (!Begin(p)) return FALSE;
  // The ETO_OPAQUE fill comes before the empty-text return, so an opaque call with no text still
  // paints r.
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
    // With dx the width is the sum of the given advances, such as {7,7,9} giving 23, whatever the
    // font says; dx must hold count entries.
    for (UINT i = 0; i < count; ++i) w += dx[i];
  } else {
    w = fm.horizontalAdvance(s);
  }
  int h = fm.ascent() + fm.descent();
  int ox = 0, oy = 0;
  // TA_CENTER shares its bit with TA_RIGHT, and TA_BASELINE shares one with TA_BOTTOM, so the
  // combined values are tested as whole masks before the single bits.
  if ((textAlign_ & TA_CENTER) == TA_CENTER)
    ox = -w / 2;
  else if (textAlign_ & TA_RIGHT)
    ox = -w;
  if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
    oy = -fm.ascent();
  else if (textAlign_ & TA_BOTTOM)
    oy = -h;
  p.setFont(f);
  // Translating before rotating makes the rotation pivot on (x,y), so the ox and oy offsets apply
  // along the rotated text.
  p.translate(x, y);
  int esc = font_ ? font_->logFont.lfEscapement : 0;
  // Escapement turns the text counter-clockwise, in tenths of a degree.
  if (esc != 0) p.rotate(-esc / 10.0);
  // The background box is skipped when ETO_OPAQUE has already filled r.
  if (bkMode_ == OPAQUE && !(r && (options & ETO_OPAQUE))) p.fillRect(QRect(ox, oy, w, h), Q(bkColor_));
  p.setPen(Q(textColor_));
  if (dx) {
    int cx = ox;
    for (UINT i = 0; i < count; ++i) {
      // Each UTF-16 unit is drawn at its own running position from dx.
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
  // Null or empty text gives zero width but a full line height.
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
  // Internal leading is taken as cell height minus the font's pixel size, clamped at zero.
  tm->tmInternalLeading = std::max(0, tm->tmHeight - f.pixelSize());
  tm->tmExternalLeading = std::max(0, fm.leading());
  tm->tmAveCharWidth = fm.averageCharWidth();
  tm->tmMaxCharWidth = fm.maxWidth();
  tm->tmWeight = f.weight();
  return TRUE;
}

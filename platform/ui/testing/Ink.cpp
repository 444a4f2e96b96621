/*
 * Measures dark pixels, those whose gray is below 128, in grabbed or drawn images. MeasureInk
 * collects their count and bounding box. CaptionInk keeps only pixels dark in one picture but not
 * in another, isolating what a text adds. ControlCaptionInk and PixelsOffTextStart grab a control
 * with its text, with part of it and without it, then put the text back.
 */
#include "platform/Ink.h"

#include <QPainter>
#include <QWidget>

#include "platform/ui.h"

namespace platform::testing {
namespace {

bool Dark(QRgb p) { return qGray(p) < 128; }

void Add(Ink& ink, int x, int y) {
  ++ink.pixels;
  // Uniting 1x1 rectangles grows the box from empty to the extent of every dark pixel.
  ink.box |= QRect(x, y, 1, 1);
}

}  // namespace

Ink MeasureInk(const QImage& picture) {
  Ink ink;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (Dark(picture.pixel(x, y))) Add(ink, x, y);
  return ink;
}

Ink CaptionInk(const QImage& with, const QImage& without) {
  Ink ink;
  // Only the area the two images share is compared.
  for (int y = 0; y < with.height() && y < without.height(); ++y)
    for (int x = 0; x < with.width() && x < without.width(); ++x)
      if (Dark(with.pixel(x, y)) && !Dark(without.pixel(x, y))) Add(ink, x, y);
  return ink;
}

int TextInkPixels(const QString& text, const QFont& font) {
  const QFontMetrics fm(font);
  // A 4-pixel margin on each side keeps glyph edges inside; the baseline sits at 4 plus the
  // ascent.
  QImage img(fm.horizontalAdvance(text) + 8, fm.height() + 8, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(4, 4 + fm.ascent(), text);
  }
  return MeasureInk(img).pixels;
}

Ink ControlCaptionInk(CWnd& control, QImage* picture) {
  QWidget* w = control.GetWidget();
  if (!w) return Ink();
  CString caption;
  control.GetWindowText(caption);
  const QImage with = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The caption is blanked only for the second grab and restored at once, so the control keeps its
  // text.
  control.SetWindowText(u"");
  const QImage without = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  control.SetWindowText(caption);
  if (picture) *picture = with;
  return CaptionInk(with, without);
}

// Compares the first lead characters drawn alone with the whole text, counting differing pixels in
// their ink box. The best of 25 shifts is returned, or -1 without a widget or ink, or when grab
// sizes differ.
int PixelsOffTextStart(CWnd& box, int lead) {
  QWidget* w = box.GetWidget();
  if (!w) return -1;
  auto picture = [w] { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  CString text;
  box.GetWindowText(text);
  const QImage whole = picture();
  box.SetWindowText(text.Left(lead));
  const QImage start = picture();
  box.SetWindowText(u"");
  const QImage empty = picture();
  box.SetWindowText(text);
  const Ink ink = CaptionInk(start, empty);
  if (ink.box.isEmpty() || whole.size() != start.size()) return -1;
  // The same characters may be drawn a pixel or two aside when the text
  // around them differs (a text that fits keeps its glyphs' left bearing;
  // one whose characters come from another font sits on another baseline),
  // so the nearest of those places counts.
  int best = -1;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      int off = 0;
      for (int y = ink.box.top(); y <= ink.box.bottom(); ++y)
        for (int x = ink.box.left(); x <= ink.box.right(); ++x)
          if (!whole.valid(x + dx, y + dy) || whole.pixel(x + dx, y + dy) != start.pixel(x, y)) ++off;
      if (best < 0 || off < best) best = off;
    }
  return best;
}

}  // namespace platform::testing

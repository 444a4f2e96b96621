#include "platform/Ink.h"

#include <QPainter>
#include <QWidget>

#include "platform/ui.h"

namespace platform::testing {
namespace {

bool Dark(QRgb p) { return qGray(p) < 128; }

void Add(Ink& ink, int x, int y) {
  ++ink.pixels;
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
  for (int y = 0; y < with.height() && y < without.height(); ++y)
    for (int x = 0; x < with.width() && x < without.width(); ++x)
      if (Dark(with.pixel(x, y)) && !Dark(without.pixel(x, y))) Add(ink, x, y);
  return ink;
}

int TextInkPixels(const QString& text, const QFont& font) {
  const QFontMetrics fm(font);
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
  control.SetWindowText(u"");
  const QImage without = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  control.SetWindowText(caption);
  if (picture) *picture = with;
  return CaptionInk(with, without);
}

}  // namespace platform::testing

// Text ink measured from rendered pixels: what a control's caption adds to
// its picture, and what the same text drawn alone in one line holds, so a
// test sees whether a caption is shown whole or cut at the control's edge.
#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class CWnd;

namespace platform::testing {

struct Ink {
  int pixels = 0;  // dark pixels
  QRect box;       // their bounding box; empty without ink
};

// The dark pixels (text ink) of a picture.
Ink MeasureInk(const QImage& picture);
// The ink a caption adds: dark in `with`, not dark in `without` (the same
// control drawn without its text).
Ink CaptionInk(const QImage& with, const QImage& without);
// The ink of the text drawn alone in one line, black on white, in the font.
int TextInkPixels(const QString& text, const QFont& font);
// The control drawn as it is, and drawn without its caption.
Ink ControlCaptionInk(CWnd& control, QImage* picture = nullptr);

}  // namespace platform::testing

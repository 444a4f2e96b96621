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

// How far a box's text is from showing from its first character, as drawn:
// the pixels, over the ink of its first `lead` characters drawn in the box
// alone, where the box's picture with its whole text differs (at the
// nearest place within two pixels, where those characters may sit when the
// text around them differs). 0 when the text shows from its first
// character; -1 when those characters leave no ink. The box (an edit box or
// an editable combo) is given the references' texts and then its own back
// through SetWindowText.
int PixelsOffTextStart(CWnd& box, int lead);

}  // namespace platform::testing

// Word wrap as the window system does it for DrawText and multi-line
// buttons: breaks after blanks and between CJK characters.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace platform {

// The lines of one paragraph (no line breaks in it) at the given width.
// Blanks at the start of a wrapped line are dropped and trailing blanks do
// not count. A word longer than the width stays whole (DrawText), or, with
// breakLongWords, is broken between characters (multi-line buttons).
QStringList WrapParagraph(const QString& text, const QFontMetrics& fm, int width, bool breakLongWords);

// Every paragraph of the text wrapped; "\r" is ignored.
QStringList WrapText(const QString& text, const QFontMetrics& fm, int width, bool breakLongWords);

}  // namespace platform

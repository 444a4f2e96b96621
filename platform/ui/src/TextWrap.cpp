#include "TextWrap.h"

namespace platform {
namespace {

bool IsCjk(QChar c) {
  ushort u = c.unicode();
  return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
         (u >= 0x3000 && u <= 0x303F);
}

// A word wider than the width, cut into pieces that fit (at least one
// character each); the last piece is what is left.
QStringList BreakWord(const QString& word, const QFontMetrics& fm, int width) {
  QStringList pieces;
  QString piece;
  for (QChar c : word) {
    if (!piece.isEmpty() && fm.horizontalAdvance(piece + c) > width) {
      pieces << piece;
      piece.clear();
    }
    piece += c;
  }
  pieces << piece;
  return pieces;
}

}  // namespace

QStringList WrapParagraph(const QString& line, const QFontMetrics& fm, int width, bool breakLongWords) {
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
    i = j;
    if (!cur.isEmpty() && !unit[0].isSpace() && fm.horizontalAdvance(cur + unit) > width) {
      out << cur;
      cur.clear();
    }
    // Blanks at the start of a wrapped line are dropped.
    if (cur.isEmpty() && unit[0].isSpace() && !out.isEmpty()) continue;
    if (breakLongWords && cur.isEmpty() && !unit[0].isSpace() && fm.horizontalAdvance(unit) > width) {
      QStringList pieces = BreakWord(unit, fm, width);
      cur = pieces.takeLast();
      out << pieces;
      continue;
    }
    cur += unit;
  }
  // Trailing blanks do not count.
  while (!cur.isEmpty() && cur.back().isSpace()) cur.chop(1);
  out << cur;
  return out;
}

QStringList WrapText(const QString& text, const QFontMetrics& fm, int width, bool breakLongWords) {
  QString s = text;
  s.remove(QLatin1Char('\r'));
  QStringList lines;
  for (const QString& l : s.split(QLatin1Char('\n'))) lines << WrapParagraph(l, fm, width, breakLongWords);
  return lines;
}

}  // namespace platform

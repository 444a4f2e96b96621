#include "platform/Screen.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <atomic>
#include <cmath>

namespace platform {
namespace {
std::atomic<int> g_width{480};
std::atomic<int> g_height{640};
}  // namespace

void SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  g_width = width;
  g_height = height;
}

SIZE GetScreenSize() { return SIZE{g_width.load(), g_height.load()}; }

int GetScreenScale() { return g_width.load() > 240 ? 2 : 1; }

int GetLogPixels() { return 96 * GetScreenScale(); }

int GetMenuBarHeight() { return 26 * GetScreenScale(); }

int GetSystemFontHeight() { return -13 * GetScreenScale(); }

const char* CjkFontFamily() { return "WenQuanYi Micro Hei"; }

QFont FontFromLogFont(const LOGFONT& lf) {
  QString face = QString::fromUtf16(lf.lfFaceName);
  bool mono = face.contains(QLatin1String("Courier"), Qt::CaseInsensitive) || (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
  // An installed face (the symbol fonts) is used as named; unknown faces
  // fall back to the CJK face, which holds every glyph of the texts.
  bool installed = !face.isEmpty() && QFontDatabase::families().contains(face, Qt::CaseInsensitive);
  QFont f(installed ? face : QString::fromLatin1(mono ? "WenQuanYi Micro Hei Mono" : CjkFontFamily()));
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  f.setHintingPreference(QFont::PreferFullHinting);
  int height = lf.lfHeight == 0 ? GetSystemFontHeight() : lf.lfHeight;
  if (height < 0) {
    // A negative height is the character height (the em).
    f.setPixelSize(-height);
  } else {
    // A positive height is the cell height: find the em whose cell fits.
    f.setPixelSize(height);
    QFontMetrics fm(f);
    int cell = fm.ascent() + fm.descent();
    if (cell > 0 && cell != height) {
      int em = static_cast<int>(std::lround(static_cast<double>(height) * height / cell));
      f.setPixelSize(em > 0 ? em : 1);
    }
  }
  int weight = lf.lfWeight <= 0 ? FW_NORMAL : (lf.lfWeight > 1000 ? 1000 : lf.lfWeight);
  f.setWeight(static_cast<QFont::Weight>(weight));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  if (lf.lfWidth > 0) {
    QFontMetrics fm(f);
    int avg = fm.averageCharWidth();
    if (avg > 0) f.setStretch(std::clamp(lf.lfWidth * 100 / avg, 1, 4000));
  }
  return f;
}

}  // namespace platform

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long v = static_cast<long long>(number) * numerator;
  bool negative = (v < 0) != (denominator < 0);
  unsigned long long av = static_cast<unsigned long long>(v < 0 ? -v : v);
  unsigned long long ad =
      static_cast<unsigned long long>(denominator < 0 ? -static_cast<long long>(denominator) : denominator);
  // Rounds half away from zero, as Windows does.
  long long r = static_cast<long long>((av + ad / 2) / ad);
  return static_cast<int>(negative ? -r : r);
}

int GetSystemMetrics(int index) {
  SIZE s = platform::GetScreenSize();
  int k = platform::GetScreenScale();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return s.cx;
    case SM_CYSCREEN:
      return s.cy;
    case SM_CYFULLSCREEN:
      return s.cy - platform::GetMenuBarHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 13 * k;
    case SM_CYCAPTION:
      return 26 * k;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
      return 2 * k;
    case SM_CXICON:
    case SM_CYICON:
      return 32 * k;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16 * k;
    case SM_CYMENU:
      return platform::GetMenuBarHeight();
    case SM_CXEDGE:
    case SM_CYEDGE:
      return 2;
    default:
      return 0;
  }
}

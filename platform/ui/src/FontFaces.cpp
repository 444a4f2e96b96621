// The one table from the face names of templates and LOGFONTs to the Debian
// faces whose metrics match the controller's fonts, and the Qt font a
// LOGFONT stands for.
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "platform/Screen.h"

namespace platform {
namespace {

// The controller's system and dialog font is a Song face whose Latin
// glyphs are half an em wide; its Latin faces are matched by faces with
// the same advance widths. Every face falls back to a CJK face for Chinese.
constexpr const char* kSong = "AR PL SungtiL GB";
constexpr const char* kSans = "Liberation Sans";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kCjk = "WenQuanYi Micro Hei";
constexpr const char* kCjkMono = "WenQuanYi Micro Hei Mono";

struct FaceRow {
  const char16_t* name;
  FontFace face;
};

const FaceRow kFaces[] = {
    {u"System", {kSong, kCjk, true}},
    {u"宋体", {kSong, kCjk, false}},
    {u"Tahoma", {kSans, kCjk, false}},
    {u"MS Sans Serif", {kSans, kCjk, false}},
    {u"Arial", {kSans, kCjk, false}},
    {u"Courier New", {kMono, kCjkMono, false}},
};
const FontFace kSystemFace{kSong, kCjk, true};
const FontFace kDefaultFace{kSong, kCjk, false};
const FontFace kSwissFace{kSans, kCjk, false};
const FontFace kFixedFace{kMono, kCjkMono, false};

bool SameFace(const char16_t* a, const char16_t* b) {
  for (; *a && *b; ++a, ++b) {
    char16_t x = *a < 128 ? static_cast<char16_t>(std::tolower(*a)) : *a;
    char16_t y = *b < 128 ? static_cast<char16_t>(std::tolower(*b)) : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace

const char* CjkFontFamily() { return kCjk; }

const FontFace& MapFontFace(const char16_t* faceName, BYTE pitchAndFamily) {
  // No face at all is the system font.
  if (!faceName || !*faceName) return kSystemFace;
  for (const FaceRow& row : kFaces)
    if (SameFace(faceName, row.name)) return row.face;
  if ((pitchAndFamily & 3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return kFixedFace;
  if ((pitchAndFamily & 0xF0) == FF_SWISS) return kSwissFace;
  return kDefaultFace;
}

LOGFONT DialogLogFont(const char16_t* faceName, int points) {
  LOGFONT lf{};
  // "System" is the system font, which has one size whatever the template
  // asks: its dialogs are laid out for that size.
  if (MapFontFace(faceName).systemSize)
    lf.lfHeight = GetSystemFontHeight();
  else
    lf.lfHeight = -MulDiv(points > 0 ? points : 8, GetLogPixels(), 72);
  lf.lfWeight = FW_NORMAL;
  if (faceName)
    for (int i = 0; i < LF_FACESIZE - 1 && faceName[i]; ++i) lf.lfFaceName[i] = faceName[i];
  return lf;
}

namespace {
bool InTable(const char16_t* faceName) {
  for (const FaceRow& row : kFaces)
    if (SameFace(faceName, row.name)) return true;
  return false;
}
}  // namespace

QFont FontFromLogFont(const LOGFONT& lf) {
  const FontFace& face = MapFontFace(lf.lfFaceName, lf.lfPitchAndFamily);
  QFont f;
  // A face installed under its own name (the symbol fonts) is drawn as named.
  QString named = QString::fromUtf16(lf.lfFaceName);
  if (!named.isEmpty() && !InTable(lf.lfFaceName) && QFontDatabase::families().contains(named, Qt::CaseInsensitive))
    f.setFamilies(QStringList{named, QString::fromLatin1(face.fallback)});
  else
    f.setFamilies(QStringList{QString::fromLatin1(face.family), QString::fromLatin1(face.fallback)});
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

QFont SystemQFont() {
  LOGFONT lf{};
  lf.lfHeight = GetSystemFontHeight();
  lf.lfWeight = FW_NORMAL;
  return FontFromLogFont(lf);
}

}  // namespace platform

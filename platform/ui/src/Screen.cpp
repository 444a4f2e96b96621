/*
 * Keeps the screen size the platform reports, 480 by 640 until SetScreenSize changes it, in
 * atomics that any thread can read. The scale, pixel density, bar heights, work area and system
 * metrics are all derived from that size, and MulDiv does the rounding these conversions share.
 */
#include "platform/Screen.h"

#include <atomic>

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

// A screen wider than 240 pixels counts as double scale: 480 gives 2, 240 gives 1. Bars, icons and
// font sizes scale with it.
int GetScreenScale() { return g_width.load() > 240 ? 2 : 1; }

int GetLogPixels() { return 96 * GetScreenScale(); }

int GetMenuBarHeight() { return 26 * GetScreenScale(); }

int GetTitleBarHeight() { return 26 * GetScreenScale(); }

RECT GetWorkArea() {
  SIZE s = GetScreenSize();
  // At 480 by 640 this is {0, 52, 480, 588}.
  return RECT{0, GetTitleBarHeight(), s.cx, s.cy - GetMenuBarHeight()};
}

// The controller's system font is its Chinese 9-point face.
int GetSystemFontHeight() { return -MulDiv(9, GetLogPixels(), 72); }

}  // namespace platform

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product is taken in 64 bits, so no pair of ints overflows it, and the signs are split off
  // so that the rounding works on magnitudes. MulDiv(-5, 1, 2) gives -((5 + 1) / 2) = -3.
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

// Screen metrics of the controller the program runs for: 480 x 640 by
// default (192 dots per inch), or 240 x 320 (96). The main window and
// full-screen dialogs take this size.
#pragma once

#include "platform/Gdi.h"
#include "platform/Types.h"

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50

namespace platform {

// Width and height in pixels; the dots per inch follow (96 per 240 pixels of width).
void SetScreenSize(int width, int height);
SIZE GetScreenSize();
int GetLogPixels();
// 1 on a 240-wide screen, 2 on a 480-wide one.
int GetScreenScale();
// Height of the soft-key bar at the bottom of the screen.
int GetMenuBarHeight();
// Height of the title bar at the top of the screen.
int GetTitleBarHeight();
// The area windows are placed in: below the title bar, above the soft-key bar.
RECT GetWorkArea();
// lfHeight of the system font (the Chinese 9-point face).
int GetSystemFontHeight();
// The CJK face every font falls back to for Chinese text (shipped by Debian).
const char* CjkFontFamily();

// What a face name of a template or LOGFONT stands for: the Debian face
// whose metrics match the controller's, and the face Chinese text falls
// back to. systemSize: the face is the system font, which comes in one size.
struct FontFace {
  const char* family;
  const char* fallback;
  bool systemSize;
};
// Unknown faces go to the face of their pitch and family, else the system face.
const FontFace& MapFontFace(const char16_t* faceName, BYTE pitchAndFamily = 0);
// The LOGFONT of a dialog template's font (points at the screen's dots per inch).
LOGFONT DialogLogFont(const char16_t* faceName, int points);

}  // namespace platform

class QFont;
namespace platform {
// The Qt font a LOGFONT stands for (pixel sizes, no anti-aliasing).
QFont FontFromLogFont(const LOGFONT& lf);
// The system font at the configured screen.
QFont SystemQFont();
}  // namespace platform

int GetSystemMetrics(int index);
int MulDiv(int number, int numerator, int denominator);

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
// lfHeight of the system font.
int GetSystemFontHeight();
// The face every font maps to (a CJK font shipped by Debian).
const char* CjkFontFamily();

}  // namespace platform

class QFont;
namespace platform {
// The Qt font a LOGFONT stands for (pixel sizes, no anti-aliasing).
QFont FontFromLogFont(const LOGFONT& lf);
}  // namespace platform

int GetSystemMetrics(int index);
int MulDiv(int number, int numerator, int denominator);

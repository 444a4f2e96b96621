// The opening every coordinate-system dialog shares: no caption bar, the
// shell's full-screen call, and the OK and Cancel icons at the display
// settings' icon size.
#pragma once

class CDialog;
class CIconButton;

void SetUpCoordinateSystemDialog(CDialog& dialog, CIconButton& ok, CIconButton& cancel);

#include "platform/CString.h"

// A number as the pages show it: printed with format, trailing zeros trimmed
// to one decimal.
CString PageNumberText(const char16_t* format, double value);

// The pattern the seven-parameter and vertical pages share: a "使用" check
// box 1120, a model list 1131 and number edits.
namespace coordsys_page {
// Fills the check box, the list and the edits; with readOnly disables them all.
void Show(CDialog& page, int use, int listIndex, const int* editIds, const CString* texts, int count, BOOL readOnly);
// Reads them back: the check state, the list index and the edits' texts.
void Read(CDialog& page, int& use, int& listIndex, const int* editIds, CString* texts, int count);
}  // namespace coordsys_page

// What the shift, four-parameter and height-fitting pages share: a "使用"
// check box 1120 and number edits, each shown in its format with trailing
// zeros trimmed and read back as a decimal number.
#pragma once

#include "platform/afx.h"

class CDialog;

namespace parameter_page {
// Ticks the check box, fills the edits; with readOnly disables them all.
void Show(CDialog& page, int use, const int* editIds, const CString* texts, int count, BOOL readOnly);
// The check state and the edits' texts.
void Read(CDialog& page, int& use, const int* editIds, CString* texts, int count);
}  // namespace parameter_page

// The icon a part's button shows: 169 for a part in use, 168 otherwise.
constexpr UINT PartIcon(int use) { return use ? 169 : 168; }

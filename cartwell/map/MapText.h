// Text helpers of the map library (not exported): wide text to 8-bit text
// in a code page, and the trace writer into "\Application Data\".
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

namespace cartwell {

// Converts NUL-terminated wide text to the ANSI code page into a buffer of
// `size` bytes with its terminator; the byte count without the terminator,
// or -1 (nothing written past the buffer) when it fails or does not fit.
int WideToMultiByte(const char16_t* text, char* buffer, int size);
// The text in a code page (0 ANSI, 65001 UTF-8), NUL-terminated, allocated
// with new[] (the caller deletes it); null on failure.
char* ToMultiByte(CString text, UINT codePage);
// Writes text to "\Application Data\" + name: created (or emptied) when
// missing or bNew, else appended. No line end is added.
void AppendTextFile(CString name, CString text, BOOL bNew);
// The number at the start of 8-bit text, exactly as platform::AtoF reads it
// (leading blanks, optional sign, digits with one point, exponent; stops at
// the first character that cannot continue; no number gives 0), without its
// copy of the text for the common short numbers.
double ReadDecimal(const char* text);

}  // namespace cartwell

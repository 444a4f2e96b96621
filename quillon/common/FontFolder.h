// The fonts of a device folder made known to the program's font database,
// so that a face is found by its name. Both programs call it at start on
// "\Windows\Fonts", where the dictionary editor installs the symbol fonts.
#pragma once

#include "platform/CString.h"

// The number of fonts added; 0 for a missing folder.
int RegisterFontFolder(const CString& folder);

// The build date of the about box.
#pragma once

#include "platform/afx.h"

// "Jan 28 2013" (the compiler's date text) as "2013-1-28"; "" for a text of
// ten characters or fewer.
CString FormatBuildDate(const CString& date);

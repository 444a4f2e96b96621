// Lines from a point file (name, x, y, h[, code] per line): one line between
// each two consecutive points, named "<first>-<second>", with the mileage
// running on from the given start.
#pragma once

#include "design/LineLibrary.h"

// Appends the lines; the number appended, or -1 when the file cannot be read.
int AppendPointFileLines(CString path, double startMileage, CArray<LineLibraryItem, LineLibraryItem>& lines);

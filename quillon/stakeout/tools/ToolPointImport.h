// Points for the area tool from a file: a survey data file (".PD", ".GD")
// or a text point file of "name,north,east,height,code" lines.
#pragma once

#include "platform/afx.h"
#include "project/PointData.h"

class CCoordinateConvert;

namespace tools {

// Appends the file's points to `points` (ticked: DeleteSign 0); text points
// get their geodetic values from `convert` when given. FALSE when the file
// cannot be read (the list is left as it was).
BOOL ImportPointFile(const CString& path, CCoordinateConvert* convert, CArray<PointData, PointData&>& points);

// The text import alone: the bytes are text of the ANSI code page.
void ImportPointText(const std::string& bytes, CCoordinateConvert* convert, CArray<PointData, PointData&>& points);

}  // namespace tools

// A named plane point: name, grid coordinates (x north, y east, h height)
// and a code. A value record, copied field by field.
#pragma once

#include "cartwell/CoordinateRecord.h"
#include "platform/CString.h"

struct SurveyCoord {
  CString Name;
  xyhCoord Coord;
  CString Code;
};

// Dialog templates of the calculation tools.
#pragma once

#include "platform/Types.h"

// The two-point layout serves 30134 and 30143; the two-line layout serves 30139 and 30243.
#define IDD_TOOL_DIRECTION_POINT 30130
#define IDD_TOOL_DIRECTION_DISTANCE 30134
#define IDD_TOOL_OFFSET_ANGLE_DISTANCE 30136
#define IDD_TOOL_OFFSET_POINT 30138
#define IDD_TOOL_INTERSECT_POINT 30139
#define IDD_TOOL_INTERSPACE_DISTANCE 30143
#define IDD_TOOL_TWO_LINE_ANGLE 30243
#define IDD_TOOL_OFFSET_ANGLE 30379

void RegisterToolDialogs();

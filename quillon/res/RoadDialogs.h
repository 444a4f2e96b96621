// Dialog templates of the road library.
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_CURVE_NEW_ELEMENT 30375
#define IDD_INPUT_ROAD_LIBRARY_NEW_LINE_ELEMENT 30376

void RegisterRoadDialogs();

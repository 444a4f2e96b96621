// Dialog templates of the point entry (30168), the angle entry (30320) and
// the base antenna (30250).
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_COORDINATE 30168
#define IDD_INPUT_ANGLE 30320
#define IDD_INPUT_COORDINATE_BASE_ANTENNA 30250

void RegisterInputCoordinateDialogs();

// Dialog templates of the point entry (30168) and the angle entry (30320).
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_COORDINATE 30168
#define IDD_INPUT_ANGLE 30320

void RegisterInputCoordinateDialogs();

// Dialog template of the point entry (30168).
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_COORDINATE 30168

void RegisterInputCoordinateDialogs();

// Dialog templates of the coordinate point library: the point editor (30171).
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_COORDINATE_LIB_NEW 30171

void RegisterCoordinateLibraryDialogs();

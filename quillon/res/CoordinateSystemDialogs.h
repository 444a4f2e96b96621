// Dialog templates of the coordinate-system files and pages: the file
// manager (30340), the name (30341) and password (30342) prompts, the
// projection (571), seven-parameter (579) and vertical-adjustment (575)
// pages.
#pragma once

#include "platform/Types.h"

#define IDD_COORDINATE_SYSTEM_SET 30340
#define IDD_COORDINATE_SYSTEM_SET_NAME 30341
#define IDD_COORDINATE_SYSTEM_SET_PASSWORD 30342
#define IDD_COORDINATE_SYSTEM_PROJECT 571
#define IDD_COORDINATE_SYSTEM_VERTICAL 575
#define IDD_COORDINATE_SYSTEM_SEVEN 579

void RegisterCoordinateSystemDialogs();

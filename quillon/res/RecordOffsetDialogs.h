// Dialog templates of the offset points: from a line's end (30274) and from
// a start point and an azimuth (30359).
#pragma once

#include "platform/Types.h"

#define IDD_RECORD_POSITION_OFFSET 30274
#define IDD_RECORD_POSITION_LINE_OFFSET 30359

void RegisterRecordOffsetDialogs();

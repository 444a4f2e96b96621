// Dialog templates of the vertical curve library: list (30352), profile
// (30353), point entry (30354), check (30355) and preview (30356).
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_VERCURVE 30352
#define IDD_INPUT_VERCURVE_NEW 30353
#define IDD_INPUT_VERCURVE_NEW_ADD 30354
#define IDD_INPUT_VERCURVE_NEW_CHECK 30355
#define IDD_INPUT_VERCURVE_MAP 30356
// Row image of the profile and road lists (24 x 24).
#define IDB_PROFILE_LIST 216

void RegisterVerCurveDialogs();

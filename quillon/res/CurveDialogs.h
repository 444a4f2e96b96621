// Dialog templates and the add menu of the horizontal curve library.
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_CURVE 132
#define IDD_INPUT_CURVE_NEW_LINE 30214
#define IDD_INPUT_CURVE_NEW_CIRCLE 30215
#define IDD_INPUT_CURVE_NEW_CURVE 30216
#define IDD_INPUT_CURVE_EXPORT 30217
#define IDD_INPUT_CURVE_NEW_REFERENCE 30219
#define IDD_INPUT_CURVE_MAP 30221
#define IDD_INPUT_CURVE_NEW_CIRCLE_MODE 30377
#define IDD_INPUT_CIRCLE_MODE1 30378

#define IDR_MENU_CURVE_ADD 220
#define ID_CURVE_ADD_LINE 32771
#define ID_CURVE_ADD_SPIRAL 32772
#define ID_CURVE_ADD_CIRCLE 32774

// The curve kinds' row images: line, circle, transition, spare (24 x 24).
#define IDB_CURVE_TYPES 131

void RegisterCurveDialogs();

namespace platform {
struct DlgTemplate;
}
// The design previews' form: five 20-unit buttons along the bottom (zoom
// in 1010, zoom out 1011, fit 1009, pan 1012, close), the map above them.
platform::DlgTemplate DesignMapTemplate(UINT id, const char16_t* caption);

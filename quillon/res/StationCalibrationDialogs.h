// Dialog templates of the station calibration: the wizard (30245), the
// calibration from the base point (30247) and from a marked point (30248),
// and the parameter view (30249).
#pragma once

#include "platform/Types.h"

#define IDD_CONVERT_BASE_CHANGE 30245
#define IDD_CONVERT_BASE_CHANGE_BASE 30247
#define IDD_CONVERT_BASE_CHANGE_SIGN 30248
#define IDD_CONVERT_BASE_CHANGE_PARAMETER 30249

void RegisterStationCalibrationDialogs();

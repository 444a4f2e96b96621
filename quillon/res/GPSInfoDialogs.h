// Dialog templates of the receiver status dialog and the tilt-sensor tools.
#pragma once

#include "platform/Types.h"

#define IDD_GPSINFO 30178
#define IDD_GPSINFO_DETAIL 564
#define IDD_GPSINFO_BASE 30177
#define IDD_GPSINFO_SKYPLOT 109
#define IDD_GPSINFO_SATELLITES 108
#define IDD_DEVICE_BLISTER 30371
#define IDD_DEVICE_CALIBRATE 133
#define IDD_DEVICE_DECLINATION 30372
#define IDD_DEVICE_DECLINATION_SETTING 343

// Registers the templates with the platform; safe to call more than once.
void RegisterGPSInfoDialogs();

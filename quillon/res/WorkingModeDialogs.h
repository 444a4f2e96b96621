// Dialog templates of the working modes: the antenna dialog, the option,
// SBAS and satellite-system pages, the base, rover and static set-ups with
// their pages, the working-mode screen with its set menu, and the built-in
// board's set-ups.
#pragma once

#include "platform/Types.h"

#define IDD_DEVICE_MODE 134
#define IDD_DEVICE_MODE_STATIC 135
#define IDD_DEVICE_MODE_OPTION_SBAS 195
#define IDD_GPS_SETTING_ANTENNA 205
#define IDD_DEVICE_MODE_OPTION 214
#define IDD_DEVICE_MODE_BASE 30175
#define IDD_DEVICE_MODE_BASE_PAR 30176
#define IDD_DEVICE_MODE_SATELLITE 30329
#define IDD_DEVICE_MODE_STATIC_PAR 30332
#define IDD_DEVICE_MODE_ROVER 30333
#define IDD_DEVICE_MODE_ROVER_ANTENNA 30334
#define IDD_DEVICE_MODE_OPTION2 30339
#define IDD_HAND_DEVICE_MODE 30383
#define IDD_DEVICE_MODE_HANDBASE 30385
#define IDD_DEVICE_MODE_HANDBASE_PAR 30386

#define IDR_MENU_CONFIG_SET 368
#define ID_CONFIGSET_LOCAL 33062
#define ID_CONFIGSET_SHARE 33064
#define ID_CONFIGSET_APPLY_SHARED 33065

// Registers the templates with the platform; safe to call more than once.
void RegisterWorkingModeDialogs();

// Dialog templates of the receiver dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_GPS_TEST 113
#define IDD_GPS_SETTING_COMMUNICATE 207
#define IDD_INSTRUMENT_INFO 30194
#define IDD_GPS_SETTING_SERIAL_PORT 30238
#define IDD_GPS_SETTING_BLUETOOTH 30239
#define IDD_DEVICE_BATTERY 30251

// Registers the templates with the platform; safe to call more than once.
void RegisterReceiverDialogs();

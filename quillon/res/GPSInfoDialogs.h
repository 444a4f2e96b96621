// Dialog templates of the receiver status dialog and the tilt-sensor tools.
#pragma once

#include "platform/Types.h"

#define IDD_GPSINFO_SKYPLOT 109

// Registers the templates with the platform; safe to call more than once.
void RegisterGPSInfoDialogs();

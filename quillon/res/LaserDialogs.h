// Dialog templates of the laser range finder: the connection dialog and its
// port test.
#pragma once

#include "platform/Types.h"

#define IDD_LASER_RANGER_SETTING 30309
#define IDD_LASER_RANGER_TEST 30310

// Registers the templates with the platform; safe to call more than once.
void RegisterLaserDialogs();

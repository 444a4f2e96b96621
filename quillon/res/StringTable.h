// The program's string table (language 2052 Chinese, 2057 English).
#pragma once

#include "platform/Types.h"

// Resource ids of the unit symbols of the degree-minute-second angle text.
#define IDS_ANGLE_DEGREE 341
#define IDS_ANGLE_MINUTE 342
#define IDS_ANGLE_SECOND 343

// Registers the program's strings with the platform's string tables.
// Safe to call more than once.
void RegisterQuillonStrings();

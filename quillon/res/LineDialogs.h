// Dialog templates of the line library: list (246), entry (30077), import
// (30169) and option (30170).
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_LINE_LIBRARY 246
#define IDD_INPUT_LINE_LIBRARY_NEW 30077
#define IDD_INPUT_LINE_LIBRARY_IMPORT 30169
#define IDD_INPUT_LINE_LIBRARY_OPTION 30170
// Row image of the line lists (24 x 24).
#define IDB_LINE_LIST 183

void RegisterLineDialogs();

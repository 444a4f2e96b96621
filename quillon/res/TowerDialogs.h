// Dialog templates of the power-line towers (30326, 30327) and of the
// geophysical lines (30346, 30347, 30348, 30349; menu 292).
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_TOWER_LIBRARY 30326
#define IDD_INPUT_TOWER_LIBRARY_CALCULATE 30327
#define IDD_INPUT_GEOLOGY_LIBRARY 30346
#define IDD_INPUT_GEOLOGY_LIBRARY_NEW 30347
#define IDD_INPUT_GEOLOGY_LIBRARY_OPTION 30348
#define IDD_GEOLOGY_LINE_SETTING 30349
#define IDR_MENU_GEOLOGY_ADD 292
#define ID_GEOLOGY_ADD_LINE 32973
#define ID_GEOLOGY_ADD_PARALLEL 32974

void RegisterTowerDialogs();

// Dialog templates of the coordinate point library: the library (30164), the
// point editor (30171), the point-type filter (587), the data menu (366) and
// the import dialogs: kind (30162), survey-file types (30244) and text
// layout (30167).
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_COORDINATE_LIB_NEW 30171
#define IDD_INPUT_COORDINATE_LIB 30164
#define IDD_INPUT_COORDINATE_LIB_OPTION 587
#define IDD_INPUT_COORDINATE_LIB_IMPORT 30162
#define IDD_INPUT_COORDINATE_LIB_IMPORT_OPTION 30244
#define IDD_INPUT_COORDINATE_LIB_IMPORT_DEFINE 30167
#define IDR_MENU_COORDINATE_LIB_DATA 366
// The table's pictures of the seven point types, 16 x 20 each.
#define IDB_COORDINATE_LIB_TYPES 303
#define ID_COORDINATE_LIB_IMPORT_LOCAL 33052
#define ID_COORDINATE_LIB_DOWNLOAD_SHARE 33055
#define ID_COORDINATE_LIB_SHARE_POINTS 33056

void RegisterCoordinateLibraryDialogs();

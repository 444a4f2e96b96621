// Dialog templates of the localisation: the control-pair list (30107) with
// its import (362) and export (363) menus, the control-pair entry (30106),
// the calculation options (114) and the one-point correction (199).
#pragma once

#include "platform/Types.h"

#define IDD_CONVERT_CONTROL_LIBRARY 30107
#define IDD_CONVERT_CONTROL_LIBRARY_NEW 30106
#define IDD_CONVERT_CONTROL_LIBRARY_OPTION 114
#define IDD_CONVERT_CORRECT 199
#define IDR_MENU_CONVERT_IMPORT 362
#define IDR_MENU_CONVERT_EXPORT 363
#define ID_CONVERT_EXPORT_LOCAL 33037
#define ID_CONVERT_EXPORT_SHARE 33038
#define ID_CONVERT_IMPORT_LOCAL 33039
#define ID_CONVERT_IMPORT_SHARE 33040
// The list's row picture (24 pixels a picture) and the point buttons' icons.
#define IDB_CONVERT_CONTROL_ROW 188
#define IDI_POINT_SET 184
#define IDI_POINT_UNSET 185

void RegisterLocalisationDialogs();

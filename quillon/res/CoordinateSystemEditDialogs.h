// Dialog templates of the coordinate-system editor: the coordinate-system
// screen (176) with its apply (364) and save (365) menus, the ellipsoid page
// (576), the shift (572), four-parameter (577), height-fitting (578) and
// geoid (573) pages and the height-correction hub (30165).
#pragma once

#include "platform/Types.h"

#define IDD_COORDINATE_SYSTEM 176
#define IDD_COORDINATE_SYSTEM_DATUM 576
#define IDD_COORDINATE_SYSTEM_CORRECT 572
#define IDD_COORDINATE_SYSTEM_PAR_GEOID 573
#define IDD_COORDINATE_SYSTEM_FOUR 577
#define IDD_COORDINATE_SYSTEM_HEIGHT_FITTING 578
#define IDD_COORDINATE_SYSTEM_HGT 30165

#define IDR_MENU_COORDINATE_SYSTEM_IMPORT 364
#define IDR_MENU_COORDINATE_SYSTEM_EXPORT 365
#define ID_COORDINATE_SYSTEM_APPLY_LOCAL 33043
#define ID_COORDINATE_SYSTEM_APPLY_SHARE 33044
#define ID_COORDINATE_SYSTEM_SAVE_LOCAL 33047
#define ID_COORDINATE_SYSTEM_SHARE 33048

void RegisterCoordinateSystemEditDialogs();

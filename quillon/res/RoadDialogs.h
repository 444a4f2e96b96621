// Dialog templates of the road library.
#pragma once

#include "platform/Types.h"

#define IDD_INPUT_ROAD_LIBRARY 30196
#define IDD_INPUT_ROAD_MAP 30205
#define IDD_INPUT_ROAD_LIBRARY_NEW_ADD_STAKE 30206
#define IDD_INPUT_ROAD_LIBRARY_NEW_EXPORT 30207
#define IDD_INPUT_CURVE_NEW_ELEMENT 30375
#define IDD_INPUT_ROAD_LIBRARY_NEW_LINE_ELEMENT 30376

// The road list's menus: 0 "线路设计" (new road by method), 1 "线路放样".
#define IDR_MENU_ROAD_LIBRARY 30196
#define ID_ROAD_NEW_ELEMENT 32905
#define ID_ROAD_NEW_CROSSPOINT 32906
#define ID_ROAD_NEW_LINE_ELEMENT 32997
#define ID_ROAD_STAKE_ROAD 32968
#define ID_ROAD_STAKE_POINTS 32969
#define ID_ROAD_STAKE_SECTION 32971
#define ID_ROAD_STAKE_BUILD 32973
// The road dialogs' menu: 1 exports (road file, centre-stake coordinates).
#define IDR_MENU_ROAD 219
#define ID_ROAD_EXPORT_FILE 32811
#define ID_ROAD_EXPORT_COORDINATES 32812
// Row image of the road list (24 x 24).
#define IDB_ROAD_LIST 216

void RegisterRoadDialogs();

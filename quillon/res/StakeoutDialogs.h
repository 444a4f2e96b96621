// Dialog templates of the stakeout: the point options (30189), the line
// options (591), the line's added stake (30240), the screen point (30321),
// the geophysical, curve and road stakeout dialogs.
#pragma once

#include "platform/Types.h"

#define IDD_WORK_STAKEOUT_POINT_OPTION 30189
#define IDD_WORK_STAKEOUT_LINE_OPTION 591
#define IDD_WORK_STAKEOUT_LINE_ADDSTAKE 30240
#define IDD_WORK_STAKEOUT_SCREEN_POINT 30321
// Geophysical line stakeout: the options (30350) and the pegs settings (30351).
#define IDD_WORK_STAKEOUT_GEOLOGY_OPTION 30350
#define IDD_WORK_STAKEOUT_GEOLOGY_SETTING 30351
// Curve stakeout: the options (30222), the point list (30224) and a peg (30225).
#define IDD_WORK_STAKEOUT_CURVE_OPTION 30222
#define IDD_WORK_STAKEOUT_CURVE_LIST 30224
#define IDD_WORK_STAKEOUT_CURVE_ADDSTAKE 30225
// Road stakeout: the options (30223), the peg settings (30322), the design
// height (30242), the add-peg (30241) and its simple form (30331), and the
// construction cross-section settings (30361).
#define IDD_WORK_STAKEOUT_ROAD_OPTION 30223
#define IDD_WORK_STAKEOUT_ROAD_SETTING 30322
#define IDD_WORK_STAKEOUT_ROAD_INPUTHEIGHT 30242
#define IDD_WORK_STAKEOUT_ROAD_ADDSTAKE 30241
#define IDD_WORK_STAKEOUT_ROAD_ADDSTAKE_SIMPLE 30331
#define IDD_WORK_STAKEOUT_ROAD_CONSTRUCT_SETTING 30361

void RegisterStakeoutDialogs();

// Dialog templates of the point and line stakeout: the point options
// (30189), the line options (591) and the line's added stake (30240).
#pragma once

#include "platform/Types.h"

#define IDD_WORK_STAKEOUT_POINT_OPTION 30189
#define IDD_WORK_STAKEOUT_LINE_OPTION 591
#define IDD_WORK_STAKEOUT_LINE_ADDSTAKE 30240
#define IDD_WORK_STAKEOUT_SCREEN_POINT 30321
// Geophysical line stakeout: the options (30350) and the pegs settings (30351).
#define IDD_WORK_STAKEOUT_GEOLOGY_OPTION 30350
#define IDD_WORK_STAKEOUT_GEOLOGY_SETTING 30351

void RegisterStakeoutDialogs();

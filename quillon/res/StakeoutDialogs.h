// Dialog templates of the point, line and curve stakeout: the point options
// (30189), the line options (591), the line's added stake (30240), the
// screen point (30321), and the curve's options (30222), point list (30224)
// and peg (30225).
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

void RegisterStakeoutDialogs();

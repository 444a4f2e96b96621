// Curve stakeout. Smallest form.
#pragma once

#include "stakeout/StakeoutTask.h"

class CStakeoutTask_Curve : public CStakeoutTask {};

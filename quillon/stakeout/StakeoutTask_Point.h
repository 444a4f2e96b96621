// Point stakeout. Smallest form.
#pragma once

#include "stakeout/StakeoutTask.h"

class CStakeoutTask_Point : public CStakeoutTask {};

// Geophysical line stakeout. Smallest form.
#pragma once

#include "stakeout/StakeoutTask.h"

class CStakeoutTask_Geology : public CStakeoutTask {
 public:
  int GetStakeMode() const { return 0; }
};

// Geophysical line stakeout. Smallest form.
#pragma once

#include "stakeout/StakeoutTask.h"

class CStakeoutTask_Geology : public CStakeoutTask {
 public:
  int GetStakeoutType() const override { return 18; }
  int GetStakeMode() const { return 0; }
};

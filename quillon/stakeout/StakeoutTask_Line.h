// Line stakeout. Smallest form: the guidance's offset and
// mileage that the frame and the recording dialog read.
#pragma once

#include "stakeout/StakeoutTask.h"

struct Stakeout_LineGuidance {
  int Valid = 0;
  int HasTarget = 0;
  double Offset = 0.0;   // m across the line
  double Mileage = 0.0;  // m along the line
};

class CStakeoutTask_Line : public CStakeoutTask {
 public:
  int GetStakeoutType() const override { return 13; }
  Stakeout_LineGuidance GetGuidance() const { return m_Guidance; }

 protected:
  Stakeout_LineGuidance m_Guidance;
};

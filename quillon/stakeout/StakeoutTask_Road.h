// Road stakeout. Smallest form: the guidance's offset and
// mileage that the frame and the recording dialog read.
#pragma once

#include "stakeout/StakeoutTask.h"

struct Stakeout_RoadGuidance {
  int Valid = 0;
  double Offset = 0.0;   // m across the road
  double Mileage = 0.0;  // m
};

class CStakeoutTask_Road : public CStakeoutTask {
 public:
  int GetStakeoutType() const override { return 15; }
  Stakeout_RoadGuidance GetGuidance() const { return m_Guidance; }

 protected:
  Stakeout_RoadGuidance m_Guidance;
};

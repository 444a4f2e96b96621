// Point stakeout. Smallest form: the guidance that the recording dialog
// reads (no target until one is chosen).
#pragma once

#include "project/PointData.h"
#include "stakeout/StakeoutTask.h"

struct Stakeout_PointGuidance {
  int Valid = 0;
  int HasTarget = 0;
  PointData Target;
  double dN = 0.0;  // m, north from the position to the target
  double dE = 0.0;
  double dH = 0.0;
};

class CStakeoutTask_Point : public CStakeoutTask {
 public:
  Stakeout_PointGuidance GetGuidance() const { return m_Guidance; }

 protected:
  Stakeout_PointGuidance m_Guidance;
};

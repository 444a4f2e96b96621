// Road stakeout with its point, line and cross-section parts. Smallest form.
#pragma once

#include "stakeout/StakeoutTask_Road.h"

class CStakeoutTask_Roadway : public CStakeoutTask {
 public:
  int GetStakeoutType() const override { return 15; }
  int GetSubMode() const { return m_nSubMode; }
  CStakeoutTask_Road& GetRoadTask() { return m_RoadTask; }

 protected:
  int m_nSubMode = 0;
  CStakeoutTask_Road m_RoadTask;
};

// A stakeout task: takes each fix of its work type and keeps the guidance
// and the information texts of the bars. Smallest form.
#pragma once

#include "satwire/GPSPositionData.h"

class CStakeoutTask {
 public:
  CStakeoutTask() = default;
  virtual ~CStakeoutTask() = default;

  virtual void UpdatePosition(CGPSPositionData fix) { m_Position = fix; }
  virtual void UpdateInfoText() {}

 protected:
  CGPSPositionData m_Position;
};

// Tower (map-feature) stakeout. Smallest form.
#pragma once

#include "stakeout/StakeoutTask_Line.h"

class CStakeoutTask_Tower : public CStakeoutTask {
 public:
  int GetStakeoutType() const override { return 17; }
  // 1 point feature, 2 line feature, other values a rectangle.
  int GetSelectMode() const { return m_nSelectMode; }
  CStakeoutTask_Line& GetLineTask() { return m_LineTask; }

 protected:
  int m_nSelectMode = 0;
  CStakeoutTask_Line m_LineTask;
};

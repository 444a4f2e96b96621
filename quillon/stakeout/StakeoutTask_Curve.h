// Curve stakeout. Smallest form: the guidance that the recording dialog
// reads (no target until one is chosen).
#pragma once

#include "platform/afx.h"
#include "stakeout/StakeoutTask.h"

struct Stakeout_CurveGuidance {
  int Valid = 0;
  int HasTarget = 0;
  CString TargetName;
  CString TargetCode;
  double Distance = 0.0;  // m from the position to the target curve point
};

class CStakeoutTask_Curve : public CStakeoutTask {
 public:
  int GetStakeoutType() const override { return 14; }
  Stakeout_CurveGuidance GetGuidance() const { return m_Guidance; }

 protected:
  Stakeout_CurveGuidance m_Guidance;
};

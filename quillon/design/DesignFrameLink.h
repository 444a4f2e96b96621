// What the design dialogs read of the main frame and hand to it.
#pragma once

#include "design/VerCurveElement.h"

namespace design {

// The frame's work type (16 power-line survey, 17 tower stakeout); 0 without
// a frame.
int FrameWorkType();
// Replaces the frame's vertical profile of road stakeout with set-up copies
// of the entered elements.
void SetFrameVerProfile(const VerCurveProfile& entered);
// The profile of road stakeout as last handed over.
VerCurveProfile GetFrameVerProfile();
// Set-up copies of entered elements.
VerCurveProfile SetUpProfile(const VerCurveProfile& entered);

}  // namespace design

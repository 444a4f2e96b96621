// Information bar: the readout of curve stakeout. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarStakeoutCurveDlg : public CDialogBar {
 public:
  enum { IDD = 30192 };
};

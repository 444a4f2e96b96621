// Information bar: the readout of line stakeout. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarStakeoutLineDlg : public CDialogBar {
 public:
  enum { IDD = 30191 };
};

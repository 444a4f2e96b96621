// Information bar: the readout of point stakeout. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarStakeoutPointDlg : public CDialogBar {
 public:
  enum { IDD = 208 };
};

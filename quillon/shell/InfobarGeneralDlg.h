// Information bar: the general readout bar at the bottom. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfobarGeneralDlg : public CDialogBar {
 public:
  enum { IDD = 130 };
};

// Information bar: the coordinate readout. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarCoordinateDlg : public CDialogBar {
 public:
  enum { IDD = 30161 };
};

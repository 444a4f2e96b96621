// Information bar: the readout of attribute collection. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfobarGIS_InformationDlg : public CDialogBar {
 public:
  enum { IDD = 30314 };
};

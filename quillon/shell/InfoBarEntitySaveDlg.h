// Information bar: the state of the feature being collected. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarEntitySaveDlg : public CDialogBar {
 public:
  enum { IDD = 30308 };
};

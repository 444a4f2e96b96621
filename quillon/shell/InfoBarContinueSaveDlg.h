// Information bar: the state of continuous recording. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarContinueSaveDlg : public CDialogBar {
 public:
  enum { IDD = 30229 };
};

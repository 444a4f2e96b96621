// Information bar: the recording column on the right. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarRightDlg : public CDialogBar {
 public:
  enum { IDD = 30159 };
};

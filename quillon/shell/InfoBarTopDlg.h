// Information bar: the top bar of the work types: status and view tools. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarTopDlg : public CDialogBar {
 public:
  enum { IDD = 30157 };
};

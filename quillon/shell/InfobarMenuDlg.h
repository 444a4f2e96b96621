// Information bar: the icon menu bar at the top of the main screen. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfobarMenuDlg : public CDialogBar {
 public:
  enum { IDD = 201 };
};

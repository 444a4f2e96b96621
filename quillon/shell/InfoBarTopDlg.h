// Information bar: the top bar of the work types: status and view tools. Its items come with their own work;
// here it is the docked bar of its template.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarTopDlg : public CDialogBar {
 public:
  enum { IDD = 30157 };
  // The tilt compensation type whose icon the compensation button shows
  // (1 electronic bubble, 2 tilt correction, any other off).
  void SetCompensationIcon(int type) { m_nCompensationType = type; }
  int m_nCompensationType = 0;
};

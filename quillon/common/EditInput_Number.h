// An edit box that opens the on-screen keyboard on its number pad.
#pragma once

#include "platform/ui.h"

class CEditInput_Number : public CEdit {
  DECLARE_DYNAMIC(CEditInput_Number)
 public:
  void OnSetFocus(CWnd* old);
  void OnLButtonDown(UINT flags, CPoint point);

 protected:
  DECLARE_MESSAGE_MAP()
};

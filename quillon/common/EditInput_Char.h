// Edit boxes that open the on-screen keyboard when they get the focus:
// letters (password mode for a password box), or the number pad.
#pragma once

#include "platform/ui.h"

class CEditInput_Char : public CEdit {
  DECLARE_DYNAMIC(CEditInput_Char)
 public:
  void OnSetFocus(CWnd* old);
  void OnLButtonDown(UINT flags, CPoint point);

 protected:
  DECLARE_MESSAGE_MAP()
};

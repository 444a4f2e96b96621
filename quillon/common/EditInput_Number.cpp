#include "common/EditInput_Number.h"

#include "common/KeyboardExchange.h"

IMPLEMENT_DYNAMIC(CEditInput_Number, CEdit)

BEGIN_MESSAGE_MAP(CEditInput_Number, CEdit)
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A number box opens the number pad, even with the password style.
void CEditInput_Number::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  if (ShouldOpenKeyboard(this)) RunBoxKeyboard(this, KeyboardKind::NumberOnly);
}

// A tap on the box that already has the focus opens the keyboard too: no
// focus comes to the box then. The pen-down goes no further.
void CEditInput_Number::OnLButtonDown(UINT flags, CPoint point) {
  if (!TapOpensKeyboard(this)) {
    CEdit::OnLButtonDown(flags, point);
    return;
  }
  RunBoxKeyboard(this, KeyboardKind::NumberOnly);
}

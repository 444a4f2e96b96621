#include "common/EditInput_Char.h"

#include "common/KeyboardExchange.h"

IMPLEMENT_DYNAMIC(CEditInput_Char, CEdit)

BEGIN_MESSAGE_MAP(CEditInput_Char, CEdit)
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
// Password mode for a box with the password style.
KeyboardKind KindOf(const CEdit& box) {
  return (box.GetStyle() & ES_PASSWORD) ? KeyboardKind::Password : KeyboardKind::Letters;
}
}  // namespace

void CEditInput_Char::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  if (ShouldOpenKeyboard(this)) RunBoxKeyboard(this, KindOf(*this));
}

// A tap on the box that already has the focus opens the keyboard too: no
// focus comes to the box then. The pen-down goes no further.
void CEditInput_Char::OnLButtonDown(UINT flags, CPoint point) {
  if (!TapOpensKeyboard(this)) {
    CEdit::OnLButtonDown(flags, point);
    return;
  }
  RunBoxKeyboard(this, KindOf(*this));
}

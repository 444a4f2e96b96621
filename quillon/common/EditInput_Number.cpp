#include "common/EditInput_Number.h"

#include "common/KeyboardExchange.h"

IMPLEMENT_DYNAMIC(CEditInput_Number, CEdit)

BEGIN_MESSAGE_MAP(CEditInput_Number, CEdit)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

// A number box opens the number pad, even with the password style.
void CEditInput_Number::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  if (!ShouldOpenKeyboard(this)) return;
  CString text;
  GetWindowText(text);
  bool ok = RunKeyboard(text, KeyboardKind::NumberOnly);
  NoteKeyboardClosed(this);
  if (ok && GetSafeHwnd()) SetWindowText(text);
}

#include "common/EditInput_Char.h"

#include "common/KeyboardExchange.h"

IMPLEMENT_DYNAMIC(CEditInput_Char, CEdit)

BEGIN_MESSAGE_MAP(CEditInput_Char, CEdit)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CEditInput_Char::OnSetFocus(CWnd* old) {
  CEdit::OnSetFocus(old);
  if (!ShouldOpenKeyboard(this)) return;
  CString text;
  GetWindowText(text);
  bool ok = RunKeyboard(text, (GetStyle() & ES_PASSWORD) ? KeyboardKind::Password : KeyboardKind::Letters);
  NoteKeyboardClosed(this);
  if (ok && GetSafeHwnd()) SetWindowText(text);
}

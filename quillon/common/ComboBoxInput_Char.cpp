#include "common/ComboBoxInput_Char.h"

#include "common/KeyboardExchange.h"

IMPLEMENT_DYNAMIC(CComboBoxInput_Char, CComboBox)

bool ComboKeyboardTap(CComboBox* combo, MSG* msg, bool numberOnly) {
  if (!msg || msg->message != WM_LBUTTONDOWN) return false;
  const DWORD style = combo->GetStyle();
  if ((style & WS_DISABLED) || (style & 3) != CBS_DROPDOWN) return false;
  CRect r;
  combo->GetClientRect(&r);
  // The drop-down button keeps its normal behaviour.
  r.right = std::max(r.left, r.right - 32);
  CPoint p(msg->pt);
  combo->ScreenToClient(&p);
  if (!r.PtInRect(p)) {
    // The whole strip opens the list, however narrow the style draws its arrow.
    CRect all;
    combo->GetClientRect(&all);
    if (!all.PtInRect(p)) return false;
    combo->ShowDropDown(!combo->GetDroppedState());
    return true;
  }
  CString text;
  combo->GetWindowText(text);
  if (RunKeyboard(text, numberOnly ? KeyboardKind::NumberOnly : KeyboardKind::Letters) && combo->GetSafeHwnd()) {
    combo->SetWindowText(text);
    // As in a box: the caret waits at the end of what the user typed.
    combo->SetEditSel(text.GetLength(), text.GetLength());
  }
  return true;
}

BOOL CComboBoxInput_Char::PreTranslateMessage(MSG* msg) {
  if (ComboKeyboardTap(this, msg, false)) return TRUE;
  return CComboBox::PreTranslateMessage(msg);
}

// Typing on the on-screen keyboard as the user does: each character by
// pressing the visible key that carries it, switching to the number pad for
// digits.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/InputDlg.h"

namespace receivertest {

inline void PressKey(CInputDlg& k, int id) {
  k.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
}

// The visible key labelled with the character, or 0.
inline int KeyFor(CInputDlg& k, char16_t ch) {
  for (int id = 1012; id <= 1134; ++id) {
    CWnd* key = k.GetDlgItem(id);
    if (!key || !key->IsWindowVisible()) continue;
    CString label;
    key->GetWindowText(label);
    if (label.GetLength() == 1 && label[0] == ch) return id;
  }
  return 0;
}

// Clears the text, types the characters and confirms.
inline void TypeOnKeyboard(CInputDlg& k, const std::u16string& text) {
  constexpr int kClear = 1130, kNumbers = 1112, kLetters = 1114;
  PressKey(k, kClear);
  for (char16_t ch : text) {
    int id = KeyFor(k, ch);
    if (!id) {
      PressKey(k, (ch >= u'0' && ch <= u'9') ? kNumbers : kLetters);
      id = KeyFor(k, ch);
    }
    ASSERT_NE(0, id) << "no key for " << static_cast<int>(ch);
    PressKey(k, id);
  }
  PressKey(k, IDOK);
}

}  // namespace receivertest

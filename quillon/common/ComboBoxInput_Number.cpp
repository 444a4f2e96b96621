/*
 * Asks the shared tap handler for the number pad; messages it does not take go to the history
 * combo.
 */
#include "common/ComboBoxInput_Number.h"

#include "common/ComboBoxInput_Char.h"

IMPLEMENT_DYNAMIC(CComboBoxInput_Number, CHistoryCombo)

BOOL CComboBoxInput_Number::PreTranslateMessage(MSG* msg) {
  if (ComboKeyboardTap(this, msg, true)) return TRUE;
  return CHistoryCombo::PreTranslateMessage(msg);
}

// Editable combo boxes that open the on-screen keyboard on a pen-down on
// their edit part; the 32-pixel strip at the right keeps its list.
#pragma once

#include "common/HistoryCombo.h"
#include "platform/ui.h"

class CComboBoxInput_Char : public CComboBox {
  DECLARE_DYNAMIC(CComboBoxInput_Char)
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
};

// Shared by both input combos: true when the pen-down was taken for the keyboard.
bool ComboKeyboardTap(CComboBox* combo, MSG* msg, bool numberOnly);

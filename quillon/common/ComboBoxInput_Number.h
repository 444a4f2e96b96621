// The number combo with a history: opens the keyboard's number pad on a
// pen-down on its edit part (caster address and port, GGA interval).
#pragma once

#include "common/HistoryCombo.h"

class CComboBoxInput_Number : public CHistoryCombo {
  DECLARE_DYNAMIC(CComboBoxInput_Number)
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
};

// Driving the working-mode dialogs as the user does: typing into a box on
// the on-screen keyboard that its tap opens, and choosing the set-ups' tabs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui.h"

class CTabPageCtrl;

namespace workmodetest {

// Taps the box and types the text on the keyboard that opens.
void TypeInto(CWnd* dialog, int id, const std::u16string& text);
// Picks a tab by its position, as a tap on it does.
void ChooseTab(CTabPageCtrl& tabs, int index);
// The text of a control.
CString TextOf(CWnd* dialog, int id);
// The texts of a combo box's entries.
std::vector<CString> Entries(CWnd* dialog, int id);

}  // namespace workmodetest

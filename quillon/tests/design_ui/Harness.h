// The program's test harness (support/UiHarness.h) under the names these
// tests use, with what only the design dialogs need: answers to the point
// entry dialog and radio taps.
#pragma once

#include "support/UiHarness.h"

namespace dui {

using uitest::ChooseCombo;
using uitest::Click;
using uitest::ComboText;
using uitest::DeviceRoot;
using uitest::EnsureApp;
using uitest::OnNextActive;
using uitest::OnNextDialog;
using uitest::Pump;
using uitest::PumpUntil;
using uitest::RunModal;
using uitest::SaveScreenshot;
using uitest::UseScreen;

// Types text into a control as the keyboard leaves it.
inline void Type(CWnd* dialog, int id, const char16_t* text) { dialog->GetDlgItem(id)->SetWindowText(text); }
inline CString Text(CWnd* dialog, int id) {
  CString s;
  dialog->GetDlgItem(id)->GetWindowText(s);
  return s;
}
// Answers the next point entry dialog with a point (or cancels it).
void AnswerPoint(const char16_t* name, double x, double y, double h, bool ok = true);
// Sets a radio of a group as a tap does.
void ChooseRadio(CWnd* dialog, int first, int last, int id);

}  // namespace dui

// Qt application, device root and modal-run helpers of these tests.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui.h"

class QWidget;

namespace dui {

// QApplication (offscreen), a device root of our own, the program's icons,
// the 480 x 640 screen.
void EnsureApp();
const std::filesystem::path& DeviceRoot();
void UseScreen(int width, int height);
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
void Pump(int ms = 30);
// <build folder>/screenshots/design_ui/<name>.png; returns its path.
std::string SaveScreenshot(CWnd* wnd, const std::string& name);
// Runs dlg.DoModal(); act runs once inside its loop after the dialog is up
// (and must end it); returns DoModal's result, or -2 when act never ran.
INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act);
// Runs act inside the loop of the next modal dialog of type T that opens.
template <class T>
void OnNextDialog(const std::function<void(T&)>& act);
void OnNextActive(const std::function<bool(CWnd*)>& act);
// Presses a control of a dialog as a tap does (BN_CLICKED to its parent).
void Click(CWnd* dialog, int id);
// Chooses a combo entry as the user does (CBN_SELCHANGE to its parent).
void ChooseCombo(CWnd* dialog, int id, int index);
CString ComboText(CWnd* dialog, int id);

template <class T>
void OnNextDialog(const std::function<void(T&)>& act) {
  OnNextActive([act](CWnd* w) {
    T* t = dynamic_cast<T*>(w);
    if (!t) return false;
    act(*t);
    return true;
  });
}

}  // namespace dui

namespace dui {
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

// The editor's test harness: the Qt application (offscreen) with a device
// root and a program folder of its own, the editor's icons and templates,
// both screen sizes, the loop helpers and the modal dialogs driven while
// they are open. Tests wait for conditions; they never sleep a fixed time.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui.h"

namespace edtest {

// The application, once; then the screen for this test.
void EnsureApp(int width = 480, int height = 640);
const std::filesystem::path& DeviceRoot();
const std::filesystem::path& ProgramDir();

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs act once inside the loop of the next visible active window of type
// T (it must end that window, or the test's deadline does).
template <class T>
void OnNextDialog(std::function<void(T&)> act);
void OnNextActive(const std::function<bool(CWnd*)>& act);

// Runs dlg.DoModal() with act inside its loop; -2 when act never ran.
INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act);

// BN_CLICKED of a control to its parent, as a tap gives it.
void Click(CWnd* parent, int id);
// A combo entry chosen as the user does (CBN_SELCHANGE).
void ChooseCombo(CWnd* parent, int id, int index);
// Types text into an edit: its text replaced, EN_CHANGE sent.
void Type(CWnd* parent, int id, const CString& text);

// screenshots/<program>/<name>.png of the window the CWnd belongs to.
std::string Screenshot(CWnd* wnd, const std::string& name);

template <class T>
void OnNextDialog(std::function<void(T&)> act) {
  OnNextActive([act](CWnd* w) {
    T* t = dynamic_cast<T*>(w);
    if (!t) return false;
    act(*t);
    return true;
  });
}

}  // namespace edtest

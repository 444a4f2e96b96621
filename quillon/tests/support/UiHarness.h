// The one Qt test harness of the program's tests: the application under the
// offscreen platform, screens of both controller sizes, the loop helpers,
// pen input, pictures, and driving dialogs and the on-screen keyboard while
// they are open. Tests wait for conditions; they never sleep a fixed time.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/DialogDriver.h"
#include "platform/ui.h"

class CInputDlg;
class QWidget;

namespace uitest {

// QApplication (offscreen) with the C numeric locale, the window layer, a
// device root of the harness's own, the program's icons and shared dialog
// templates; the first call also chooses the 480 x 640 screen.
void EnsureApp();
// The same, then the given screen for this test.
void EnsureApp(int width, int height);
// The harness's device root (SUITE_DEVICE_ROOT unless a test set another).
const std::filesystem::path& DeviceRoot();
// The screen size and the frame's metrics that go with it.
void UseScreen(int width, int height);

bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
void Pump(int ms = 30);

// screenshots/<test program>/<name>.png in the working folder; the path.
std::string Screenshot(QWidget* w, const std::string& name);
std::string SaveScreenshot(QWidget* w, const std::string& name);
// The window the CWnd belongs to, pictured whole.
std::string SaveScreenshot(CWnd* wnd, const std::string& name);

// Pen input as the controller's screen gives it.
void Tap(QWidget* w);  // at the middle
void Tap(QWidget* w, int x, int y);
void DoubleTap(QWidget* w, int x, int y);
void PenDown(QWidget* w, int x, int y);
void PenUp(QWidget* w, int x, int y);
void PenDoubleTap(QWidget* w, int x, int y);

// Presses a control of a dialog as a tap does (BN_CLICKED to its parent).
void Click(CWnd* dialog, int id);
// Chooses a combo entry as the user does (CBN_SELCHANGE to its parent).
void ChooseCombo(CWnd* dialog, int id, int index);
CString ComboText(CWnd* dialog, int id);

// Runs dlg.DoModal(); act runs once inside its loop after the dialog is up
// (and must end it); returns DoModal's result, or -2 when act never ran.
INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act);
// Runs act inside the loop of the next visible active window for which it
// returns true.
void OnNextActive(const std::function<bool(CWnd*)>& act);
// Runs act inside the loop of the next modal dialog of type T that opens.
template <class T>
void OnNextDialog(const std::function<void(T&)>& act) {
  OnNextActive([act](CWnd* w) {
    T* t = dynamic_cast<T*>(w);
    if (!t) return false;
    act(*t);
    return true;
  });
}

// A dialog whose first focus lands on a keyboard box opens with the keyboard
// in front. The harness answers that keyboard with Cancel as soon as it is
// in front, before RunModal's and OnNextActive's actions run and unseen by
// the keyboard helpers below; while a KeepOpeningKeyboard lives it is left
// to the test like any other keyboard.
using KeepOpeningKeyboard = platform::testing::KeepOpeningWindows;

// The keyboard in front, or null.
CInputDlg* ActiveKeyboard();
// Runs f on the next keyboard that opens (from inside its modal loop).
void OnNextKeyboard(std::function<void(CInputDlg&)> f);
// Watches for keyboards: each new keyboard window is counted and handed to
// act (once), from inside its modal loop. Stops when the object dies.
class KeyboardWatch {
 public:
  explicit KeyboardWatch(std::function<void(CInputDlg*)> act);
  ~KeyboardWatch();
  KeyboardWatch(const KeyboardWatch&) = delete;
  KeyboardWatch& operator=(const KeyboardWatch&) = delete;
  int Openings() const { return openings_; }

 private:
  struct Impl;
  Impl* impl_;
  int openings_ = 0;
  friend struct Impl;
};

}  // namespace uitest

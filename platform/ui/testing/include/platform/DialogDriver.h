// Drives a program's dialogs in tests as a user does: the offscreen Qt
// application, the screen size, a modal dialog with an action run inside its
// loop, button presses, combo choices, typed text and pictures.
#pragma once

#include <functional>
#include <string>

#include "platform/ui.h"

namespace platform::testing {

// QApplication (offscreen unless a platform is set) with the C numeric
// locale and the window layer; safe to call from every test.
void EnsureDialogApp();
// Registers the program's resources as its main does, from the copy the
// build puts beside the program (once per program).
void UseProgramResources(const std::string& program);
// The controller's screen for the windows opened next.
void UseScreen(int width, int height);

// Runs the Qt loop (and with it the window messages and timers) until
// done() holds or the time is up; done()'s last answer. The one wait of
// the dialog, walk and X tests on the window thread.
bool PumpUiUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Windows that the program puts in front of a dialog as it opens, which a
// test answers unless it means to use them (the on-screen keyboard that the
// box a dialog focuses first opens): `standing` names the one up now, or
// null; `answer` closes it. From then on each is answered as its modal loop
// begins, once it is on the screen (before any other timer runs in that
// loop), and RunModal and OnNextActive act only when none stands.
void AnswerOpeningWindows(std::function<CWnd*()> standing, std::function<void(CWnd*)> answer);
// The opening window that stands and will be answered, or null (none, or a
// KeepOpeningWindows lives).
CWnd* OpeningWindowToAnswer();
// While one lives, opening windows are left to the test, which uses them.
class KeepOpeningWindows {
 public:
  KeepOpeningWindows();
  ~KeepOpeningWindows();
  KeepOpeningWindows(const KeepOpeningWindows&) = delete;
  KeepOpeningWindows& operator=(const KeepOpeningWindows&) = delete;
};

// Runs dlg.DoModal(); act runs once inside its loop after the dialog is up.
// A dialog the action leaves open is ended with -3; -2 when act never ran.
INT_PTR RunModal(CDialog& dlg, const std::function<void()>& act);
// Runs act inside the loop of the next visible active window for which it
// returns true (it looks again every 10 ms until then).
void OnNextActive(const std::function<bool(CWnd*)>& act);
// Presses a control of a dialog as a tap does (BN_CLICKED to its parent).
void Click(CWnd* dialog, int id);
// Chooses a combo entry (CBN_SELCHANGE to the parent).
void ChooseCombo(CWnd* dialog, int id, int index);
// Replaces the text of an edit or an editable combo.
void TypeText(CWnd* dialog, int id, const char16_t* text);
CString ControlText(CWnd* dialog, int id);

// The whole window of wnd as <working folder>/screenshots/<name>.png; the path.
std::string SaveWindowPicture(CWnd* wnd, const std::string& name);

}  // namespace platform::testing

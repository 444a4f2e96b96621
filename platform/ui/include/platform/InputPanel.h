// The shell's input panel: a soft keyboard docked at the foot of the screen,
// just above the soft-key bar's strip, whose keys reach the focused control
// as typed characters; and the shell's button at the right end of that
// strip that raises and lowers it. The button shows while a window with a
// writable edit box is in front, unless the program brings its own
// keyboard. Both are the shell's windows, not the program's: they never
// take the activation or the focus, and a modal dialog does not block them.
//
// The panel lies at the foot unless it would cover the focused box there;
// then it lies at the top of the screen. For a box in the way of both, the
// box's window moves: up until the box clears the panel at the foot, as
// long as the window's caption stays within the work area (a window that
// covers the title bar itself may go up while the box's top stays on the
// screen); else down until the box clears the panel at the top, as long as
// the window stays on the screen. A box too tall for both keeps the panel
// at the foot and its window goes up as far as it may. The window goes
// back when the panel is lowered or the focus leaves the window.
//
// All of it runs on the window thread.
#pragma once

#include <string>

#include "platform/Types.h"

class QWidget;

namespace platform {

// Starts watching the windows in front (what SHInitExtraControls does);
// the calls below start it too. Needs the Qt application.
void StartInputPanel();

// A program whose edit boxes open a keyboard of its own says so at
// start-up: the shell then offers no input-panel button in its windows.
void SetOwnKeyboard(bool own);
bool HasOwnKeyboard();

// Raises or lowers the panel (SipShowIM, SHSipPreference and the button).
void ShowInputPanel(bool up);
bool InputPanelUp();
// Where the panel lies now, in screen pixels; where it would lie at the
// foot of the screen while it is down.
RECT InputPanelRect();
// The shell's button, in screen pixels (a square of the soft-key bar's
// height at the right end of the screen's foot strip).
RECT InputPanelButtonRect();
// Whether the shell's button is shown now.
bool InputPanelButtonShown();

// The panel's windows, for tests: the keyboard, the button (made on first
// use), and a key of the panel's layer shown now by its name: the
// character it types ("7", "a", "&"), or "shift", "symbols", "backspace",
// "enter", "space". Null when the layer shown has no such key.
QWidget* InputPanelWindow();
QWidget* InputPanelButtonWindow();
QWidget* InputPanelKey(const std::string& name);

// The window titles of the two shell windows ("InputPanel",
// "InputPanelButton"), never shown: both start with the panel's, which
// tells them from a program's windows. Plain ASCII, as the X tools match
// window names.
extern const char* const kInputPanelTitle;
extern const char* const kInputPanelButtonTitle;

}  // namespace platform

// The exchange with the on-screen keyboard that every keyboard-backed box
// makes: open it on the box's text, take the result back only on OK.
#pragma once

#include "platform/ui.h"

class CInputDlg;

// Kind of keyboard a box opens.
enum class KeyboardKind { Letters, Password, NumberOnly };

// Whether a box that just got the focus opens the keyboard: not a read-only
// box, and not when the focus only came back because the keyboard (or
// another dialog or pop-up) closed, so the keyboard does not open again.
// The first focus its dialog gives as it opens opens it like any other.
bool ShouldOpenKeyboard(CEdit* box);

// Whether a pen-down on a box opens the keyboard: the box had the focus
// before the pen came down (a tap on a box that gets the focus by it opens
// the keyboard through the focus), and it is not read-only. A box that has
// the focus when its dialog opens, or keeps it after its keyboard, would
// otherwise never open the keyboard again until another box was tapped.
bool TapOpensKeyboard(CEdit* box);

// Runs a box's keyboard on its text and writes the result back on OK.
void RunBoxKeyboard(CEdit* box, KeyboardKind kind);

// Runs the keyboard on text; true (and the typed text in text) on OK.
bool RunKeyboard(CString& text, KeyboardKind kind);

// The keyboard that a box opened because its dialog gave it the first focus
// as it came on the screen, while that keyboard runs; else null. It stands
// in front of the dialog before the user did anything in it.
CInputDlg* OpeningKeyboard();

// The box whose keyboard just closed: the focus it gets back next from the
// program or the window system opens nothing; a tap on it, or any focus in
// between, ends that.
void NoteKeyboardClosed(CWnd* box);

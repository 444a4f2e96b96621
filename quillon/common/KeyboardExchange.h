// The exchange with the on-screen keyboard that every keyboard-backed box
// makes: open it on the box's text, take the result back only on OK.
#pragma once

#include "platform/ui.h"

// Kind of keyboard a box opens.
enum class KeyboardKind { Letters, Password, NumberOnly };

// Whether a box that just got the focus opens the keyboard: not a read-only
// box, and not when the focus only came back because the keyboard (or
// another dialog or pop-up) closed, so the keyboard does not open again.
bool ShouldOpenKeyboard(CEdit* box);

// Runs the keyboard on text; true (and the typed text in text) on OK.
bool RunKeyboard(CString& text, KeyboardKind kind);

// The box whose keyboard just closed: the focus it gets back next from the
// program or the window system opens nothing; a tap on it, or any focus in
// between, ends that.
void NoteKeyboardClosed(CWnd* box);

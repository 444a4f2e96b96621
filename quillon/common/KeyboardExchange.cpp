#include "common/KeyboardExchange.h"

#include "common/InputDlg.h"
#include "platform/FocusOpening.h"

namespace {
// The box whose keyboard closed last, and the focus count then: the next
// focus, when it comes to that box, is the focus coming back.
struct Closed {
  HWND box = nullptr;
  unsigned long focusChanges = 0;
};
Closed& LastClosed() {
  static Closed closed;
  return closed;
}
// The box that the pen gave the focus to, until the pen-down that did it
// reaches the box (the window system gives the focus before it delivers
// the pen-down).
HWND& PenFocused() {
  static HWND box = nullptr;
  return box;
}
// The box whose keyboard opens for its dialog's first focus, from the focus
// to the keyboard's start.
HWND& OpeningBox() {
  static HWND box = nullptr;
  return box;
}
CInputDlg*& RunningOpeningKeyboard() {
  static CInputDlg* keyboard = nullptr;
  return keyboard;
}

bool RunKeyboardDialog(CString& text, KeyboardKind kind, bool opening) {
  CInputDlg dlg(nullptr);
  if (kind == KeyboardKind::Password) dlg.inputMode = 1;
  if (kind == KeyboardKind::NumberOnly) dlg.numberOnly = TRUE;
  dlg.SetText(text);
  CInputDlg* const outer = RunningOpeningKeyboard();
  if (opening) RunningOpeningKeyboard() = &dlg;
  const INT_PTR result = dlg.DoModal();
  if (opening) RunningOpeningKeyboard() = outer;
  if (result != IDOK) return false;
  text = dlg.GetText();
  return true;
}
}  // namespace

void NoteKeyboardClosed(CWnd* box) {
  LastClosed() = Closed{box ? box->GetSafeHwnd() : nullptr, platform::FocusChanges()};
}

// No clock: the focus that comes back is told by being the very next focus
// and by its cause; a tap or a key on the box is the user's and opens it.
bool ShouldOpenKeyboard(CEdit* box) {
  const Closed closed = LastClosed();
  LastClosed() = Closed{};
  const platform::FocusCause cause = platform::LastFocusCause();
  PenFocused() = cause == platform::FocusCause::Pen ? box->GetSafeHwnd() : nullptr;
  OpeningBox() = nullptr;
  if (!box->GetSafeHwnd() || (box->GetStyle() & ES_READONLY)) return false;
  if (cause == platform::FocusCause::WindowActivated || cause == platform::FocusCause::Popup) return false;
  const bool comingBack = closed.box == box->GetSafeHwnd() && platform::FocusChanges() == closed.focusChanges + 1;
  if (comingBack && cause != platform::FocusCause::Pen && cause != platform::FocusCause::Key) return false;
  if (platform::FocusOnOpening()) OpeningBox() = box->GetSafeHwnd();
  return true;
}

bool TapOpensKeyboard(CEdit* box) {
  const HWND penFocused = PenFocused();
  PenFocused() = nullptr;
  if (!box->GetSafeHwnd() || penFocused == box->GetSafeHwnd()) return false;
  return CWnd::GetFocus() == box && !(box->GetStyle() & ES_READONLY);
}

void RunBoxKeyboard(CEdit* box, KeyboardKind kind) {
  const bool opening = box->GetSafeHwnd() && OpeningBox() == box->GetSafeHwnd();
  OpeningBox() = nullptr;
  CString text;
  box->GetWindowText(text);
  const bool ok = RunKeyboardDialog(text, kind, opening);
  NoteKeyboardClosed(box);
  if (!ok || !box->GetSafeHwnd()) return;
  box->SetWindowText(text);
  // The text is the user's own, typed up to its end: the caret waits there,
  // so that a key pressed next adds to it as on the keyboard.
  box->SetSel(text.GetLength(), text.GetLength());
}

bool RunKeyboard(CString& text, KeyboardKind kind) { return RunKeyboardDialog(text, kind, false); }

CInputDlg* OpeningKeyboard() { return RunningOpeningKeyboard(); }

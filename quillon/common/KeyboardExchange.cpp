#include "common/KeyboardExchange.h"

#include <QApplication>
#include <QTimer>
#include <set>

#include "common/InputDlg.h"

namespace {
std::set<HWND>& JustClosed() {
  static std::set<HWND> boxes;
  return boxes;
}
}  // namespace

void NoteKeyboardClosed(CWnd* box) {
  HWND h = box ? box->GetSafeHwnd() : nullptr;
  if (!h) return;
  JustClosed().insert(h);
  // The focus comes back at once; later focus is the user's again.
  QTimer::singleShot(500, qApp, [h] { JustClosed().erase(h); });
}

bool ShouldOpenKeyboard(CEdit* box) {
  if (!box->GetSafeHwnd() || (box->GetStyle() & ES_READONLY)) return false;
  if (JustClosed().erase(box->GetSafeHwnd()) != 0) return false;
  platform::FocusCause cause = platform::LastFocusCause();
  return cause != platform::FocusCause::WindowActivated && cause != platform::FocusCause::Popup;
}

bool RunKeyboard(CString& text, KeyboardKind kind) {
  CInputDlg dlg(nullptr);
  if (kind == KeyboardKind::Password) dlg.inputMode = 1;
  if (kind == KeyboardKind::NumberOnly) dlg.numberOnly = TRUE;
  dlg.SetText(text);
  if (dlg.DoModal() != IDOK) return false;
  text = dlg.GetText();
  return true;
}

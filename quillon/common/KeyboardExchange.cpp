#include "common/KeyboardExchange.h"

#include "common/InputDlg.h"

bool ShouldOpenKeyboard(CEdit* box) {
  if (!box->GetSafeHwnd() || (box->GetStyle() & ES_READONLY)) return false;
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

/*
 * Holds helpers that the coordinate-system pages share: the common window setup, number
 * formatting, and filling and reading a check box, a model list and number edits by control id.
 * Show writes the in-use flag, list index and texts to those controls. Read takes the same ids
 * back into the caller's variables.
 */
#include "coordsys/CoordinateSystemDialogSetup.h"

#include "common/AngleText.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "shell/FrameServices.h"

void SetUpCoordinateSystemDialog(CDialog& dialog, CIconButton& ok, CIconButton& cancel) {
  dialog.ModifyStyle(WS_CAPTION, 0x00010000);
  SHDoneButton(dialog.GetSafeHwnd(), 2);
  // The buttons must already be attached, and DDX_Control does that inside CDialog::OnInitDialog,
  // so callers run this after that call.
  ok.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  cancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

CString PageNumberText(const char16_t* format, double value) {
  CString text;
  text.Format(format, value);
  return TrimTrailingZeros(text);
}

namespace coordsys_page {

void Show(CDialog& page, int use, int listIndex, const int* editIds, const CString* texts, int count, BOOL readOnly) {
  page.CheckDlgButton(1120, use ? BST_CHECKED : BST_UNCHECKED);
  // Control 1131 is cast to a combo box; an index of -1 clears its selection.
  static_cast<CComboBox*>(page.GetDlgItem(1131))->SetCurSel(listIndex);
  for (int i = 0; i < count; ++i) page.SetDlgItemText(editIds[i], texts[i]);
  // Editable pages stop here. Only read-only pages go on to disable the check box, the list and
  // each edit.
  if (!readOnly) return;
  page.GetDlgItem(1120)->EnableWindow(FALSE);
  page.GetDlgItem(1131)->EnableWindow(FALSE);
  for (int i = 0; i < count; ++i) page.GetDlgItem(editIds[i])->EnableWindow(FALSE);
}

void Read(CDialog& page, int& use, int& listIndex, const int* editIds, CString* texts, int count) {
  // Maps the check state to 1 or 0, so an indeterminate box reads as 0.
  use = page.IsDlgButtonChecked(1120) == BST_CHECKED ? 1 : 0;
  // GetCurSel gives -1 when nothing is selected, and that -1 is passed on to the caller.
  listIndex = static_cast<CComboBox*>(page.GetDlgItem(1131))->GetCurSel();
  for (int i = 0; i < count; ++i) page.GetDlgItemText(editIds[i], texts[i]);
}

}  // namespace coordsys_page

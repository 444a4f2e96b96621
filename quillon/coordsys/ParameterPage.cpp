/*
 * Moves a parameter page's use flag and edit texts between the caller's values and the controls.
 * editIds and texts are parallel arrays of count entries, filled and read in the same order.
 */
#include "coordsys/ParameterPage.h"

#include "platform/ui.h"

namespace parameter_page {

void Show(CDialog& page, int use, const int* editIds, const CString* texts, int count, BOOL readOnly) {
  page.CheckDlgButton(1120, use ? BST_CHECKED : BST_UNCHECKED);
  for (int i = 0; i < count; ++i) page.SetDlgItemText(editIds[i], texts[i]);
  // An editable page stops here; a read-only page still shows its values but disables every
  // control.
  if (!readOnly) return;
  page.GetDlgItem(1120)->EnableWindow(FALSE);
  for (int i = 0; i < count; ++i) page.GetDlgItem(editIds[i])->EnableWindow(FALSE);
}

void Read(CDialog& page, int& use, const int* editIds, CString* texts, int count) {
  use = page.IsDlgButtonChecked(1120) == BST_CHECKED ? 1 : 0;
  for (int i = 0; i < count; ++i) page.GetDlgItemText(editIds[i], texts[i]);
}

}  // namespace parameter_page

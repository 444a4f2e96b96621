/*
 * Keeps a two-column list control of numbered menu items in step with string arrays. Fill loads
 * stored values and Collect reads them back, while the On handlers change rows through the item
 * dialog. Append writes a row's number once, so moves swap only the texts in column 1 and deletes
 * leave the other numbers as they were.
 */
#include "MenuItemRows.h"

namespace {
constexpr int kMaxSegments = 1001;
}  // namespace

void CMenuItemRows::SetUp() {
  list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  CRect window;
  list_.GetWindowRect(&window);
  list_.InsertColumn(0, _T("序号"), LVCFMT_LEFT, 75);
  // The second column takes the list's width less 105, that is the first column's 75 and 30 more;
  // a 400-wide list gives 295.
  list_.InsertColumn(1, _T("选项"), LVCFMT_LEFT, window.Width() - 105);
}

void CMenuItemRows::Append(int number, const CString& text) {
  CString shown;
  shown.Format(_T("%d"), number);
  const int row = list_.InsertItem(list_.GetItemCount(), shown);
  list_.SetItemText(row, 1, text);
}

void CMenuItemRows::Fill(const CStringArray& values) {
  for (INT_PTR i = 0; i < values.GetSize(); ++i) {
    CString text = values[i];
    text.Trim();
    // Numbers follow the array index, so values "a", "", "b" give rows numbered 1 and 3.
    if (!text.IsEmpty()) Append(static_cast<int>(i) + 1, text);
  }
}

void CMenuItemRows::Collect(CStringArray& values) const {
  values.RemoveAll();
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    CString text = list_.GetItemText(row, 1);
    text.Trim();
    if (!text.IsEmpty()) values.Add(text);
  }
}

int CMenuItemRows::Selected() const {
  // Scans from the top, so with several rows selected the lowest index wins.
  for (int row = 0; row < list_.GetItemCount(); ++row)
    if (list_.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) return row;
  return -1;
}

void CMenuItemRows::Select(int row) {
  list_.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list_.EnsureVisible(row, FALSE);
}

void CMenuItemRows::AddText(const CString& text) {
  int start = 0;
  // Testing start <= length lets the text after the last ";" count as a segment too, so "a;b"
  // gives "a" and "b"; the cap stops after 1001 segments whatever follows.
  for (int segment = 0; segment < kMaxSegments && start <= text.GetLength(); ++segment) {
    int end = text.Find(_T(';'), start);
    if (end < 0) end = text.GetLength();
    CString item = text.Mid(start, end - start);
    item.Trim();
    if (!item.IsEmpty()) Append(list_.GetItemCount() + 1, item);
    start = end + 1;
  }
  // Selects the last row even when nothing was added, so an all-blank text moves the selection to
  // the existing last row.
  if (list_.GetItemCount() > 0) Select(list_.GetItemCount() - 1);
}

void CMenuItemRows::OnNew(CWnd* parent) {
  CEntityAttributeMenuItemDlg dlg(parent, kind_);
  if (dlg.DoModal() != IDOK) return;
  AddText(dlg.m_strItem);
}

void CMenuItemRows::OnEdit(CWnd* parent) {
  const int row = Selected();
  if (row < 0) return;
  CEntityAttributeMenuItemDlg dlg(parent, kind_);
  dlg.m_nEditMode = 1;
  dlg.m_strItem = list_.GetItemText(row, 1);
  if (dlg.DoModal() != IDOK) return;
  list_.SetItemText(row, 1, dlg.m_strItem);
}

void CMenuItemRows::OnDelete() {
  int row = Selected();
  if (row < 0) return;
  list_.DeleteItem(row);
  // The row that slid into the deleted place is selected; deleting the last row selects the new
  // last, and an emptied list selects nothing.
  if (row >= list_.GetItemCount()) row = list_.GetItemCount() - 1;
  if (row >= 0) Select(row);
}

void CMenuItemRows::SwapTexts(int a, int b) {
  const CString first = list_.GetItemText(a, 1);
  list_.SetItemText(a, 1, list_.GetItemText(b, 1));
  list_.SetItemText(b, 1, first);
}

void CMenuItemRows::OnUp() {
  const int row = Selected();
  if (row <= 0) return;
  SwapTexts(row, row - 1);
  // The old row is cleared, so the selection moves with the text rather than staying on both rows.
  list_.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  Select(row - 1);
}

void CMenuItemRows::OnDown() {
  const int row = Selected();
  if (row < 0 || row + 1 >= list_.GetItemCount()) return;
  SwapTexts(row, row + 1);
  list_.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  Select(row + 1);
}

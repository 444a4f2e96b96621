/*
 * A combo box that keeps a newest-first history. Entries are stored in the profile under section
 * as keys prefix0, prefix1 and so on, and the box's current text can be kept under its own key.
 * LoadFromProfile must run first, because it sets the section that SaveToProfile needs. Typing can
 * auto-complete from the list.
 */
#include "common/HistoryCombo.h"

#include "platform/Registry.h"

IMPLEMENT_DYNAMIC(CHistoryCombo, CComboBox)

BEGIN_MESSAGE_MAP(CHistoryCombo, CComboBox)
ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, OnEditUpdate)
END_MESSAGE_MAP()

BOOL CHistoryCombo::defaultAutoComplete = TRUE;

// Each box copies defaultAutoComplete when constructed. Changing the static later affects only
// boxes built afterwards.
CHistoryCombo::CHistoryCombo(BOOL keep) : autoComplete(defaultAutoComplete), completeNow(TRUE), keepSortStyle(keep) {}

CString CHistoryCombo::CurrentItemKey() const {
  if (!currentItemKey.IsEmpty()) return currentItemKey;
  // With no explicit key, the prefix names the current-text key: prefix "Path" gives "Path". With
  // no prefix, "Last" is used.
  return keyPrefix.IsEmpty() ? CString(u"Last") : keyPrefix;
}

BOOL CHistoryCombo::PreCreateWindow(CREATESTRUCT& cs) {
  // Sorting would move the new entry away from index 0 and break the newest-first order.
  if (!keepSortStyle) cs.style &= ~static_cast<LONG>(CBS_SORT);
  return CComboBox::PreCreateWindow(cs);
}

int CHistoryCombo::AddToHistory(const CString& text) {
  CString entry = text;
  entry.Trim();
  int at = InsertString(0, entry);
  if (at < 0) return at;
  // The same text further down (in any letter case) goes: it moved to the top.
  int dup = FindStringExact(0, entry);
  // A search started at 0 looks after the new top item, so a result of 0 means only the new entry
  // matched.
  if (dup > 0) DeleteString(static_cast<UINT>(dup));
  while (GetCount() > maxItems) DeleteString(static_cast<UINT>(maxItems));
  SetCurSel(0);
  return 0;
}

void CHistoryCombo::StoreCurrentText(BOOL ignoreIfEmpty) {
  CString text;
  GetWindowText(text);
  if (ignoreIfEmpty && text.IsEmpty()) return;
  AddToHistory(text);
}

CString CHistoryCombo::LoadFromProfile(const char16_t* section, const char16_t* prefix, BOOL saveRestore,
                                       const char16_t* currentKey) {
  // A null section or prefix, or an empty section, leaves the list untouched and records no
  // section.
  if (!section || !prefix || !*section) return CString();
  ResetContent();
  profileSection = section;
  keyPrefix = prefix;
  currentItemKey = currentKey ? CString(currentKey) : CString();
  saveRestoreCurrent = saveRestore;
  for (int n = 0; n < maxItems; ++n) {
    CString key;
    key.Format(u"%s%d", keyPrefix, n);
    CString value = platform::GetProfileString(profileSection, key, u"");
    // Reading stops at the first missing key, so a gap hides any later entries.
    if (value.IsEmpty()) break;
    AddString(value);
  }
  CString current;
  if (saveRestoreCurrent) {
    current = platform::GetProfileString(profileSection, CurrentItemKey(), u"");
    if (!current.IsEmpty()) {
      // The restored text is selected if it is in the list. Otherwise it is written into the edit
      // field only when style bit 2 is set.
      int i = FindStringExact(-1, current);
      if (i >= 0)
        SetCurSel(i);
      else if (GetStyle() & 2)
        SetWindowText(current);
    }
  }
  return current;
}

void CHistoryCombo::SaveToProfile(BOOL addCurrent) {
  if (profileSection.IsEmpty()) return;
  if (addCurrent) StoreCurrentText(TRUE);
  // The stale-key pass starts here. With 3 entries now and 5 stored before, keys 3 and 4 are
  // cleared, and the loop stops at the missing key 5.
  int n = std::min(GetCount(), maxItems + 1);
  for (int i = 0; i < n; ++i) {
    CString key, text;
    key.Format(u"%s%d", keyPrefix, i);
    GetLBText(i, text);
    platform::WriteProfileString(profileSection, key, text);
  }
  // Older entries beyond the list go, up to the first one that is missing.
  for (int i = n; i < 1000; ++i) {
    CString key;
    key.Format(u"%s%d", keyPrefix, i);
    if (platform::GetProfileString(profileSection, key, u"").IsEmpty()) break;
    platform::WriteProfileString(profileSection, key, nullptr);
  }
  if (saveRestoreCurrent) {
    CString text;
    GetWindowText(text);
    platform::WriteProfileString(profileSection, CurrentItemKey(), text);
  }
}

BOOL CHistoryCombo::PreTranslateMessage(MSG* msg) {
  if (autoComplete && msg && msg->message == WM_KEYDOWN) {
    // Deleting does not complete again.
    completeNow = !(msg->wParam == VK_DELETE || msg->wParam == VK_BACK);
  }
  return CComboBox::PreTranslateMessage(msg);
}

BOOL CHistoryCombo::OnEditUpdate() {
  // Returning FALSE from a reflected handler lets the parent still get the notification.
  if (!autoComplete || !completeNow) return FALSE;
  CString text;
  GetWindowText(text);
  const int length = text.GetLength();
  DWORD sel = GetEditSel();
  // Each half is cast to short so that -1 stays -1.
  const int start = static_cast<short>(LOWORD(sel)), end = static_cast<short>(HIWORD(sel));
  const bool hadSelection = sel != static_cast<DWORD>(CB_ERR);
  // SelectString finds the first entry that begins with the typed text and fills the edit field
  // with it. With no match, the typed text and its selection are restored.
  if (SelectString(-1, text) == CB_ERR) {
    SetWindowText(text);
    if (hadSelection) SetEditSel(start, end);
    return FALSE;
  }
  // Otherwise the completed tail is selected: typing "Su" against "Survey" selects "rvey", so the
  // next key replaces it.
  if (end < length && hadSelection)
    SetEditSel(start, end);
  else
    SetEditSel(length, -1);
  return FALSE;
}

/*
 * Puts the Windows combo-box calls on a QComboBox: rows, selection, find, item data, the edit
 * box's text and selection, and the drop-down list. Each call looks up the widget through C and
 * returns CB_ERR, 0 or FALSE when it is not a combo. Insertions and deletions run inside a
 * KeepState, which records the current row, text, caret and selection, then puts them back once Qt
 * has reacted, shifting the saved row to follow the change. Calls that set the selection hold a
 * platform::Silence on the bridge while they do so.
 */
#include <QAbstractItemView>
#include <QLineEdit>

#include "ControlWidgets.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace {
// The result is null whenever the widget is not a QComboBox, which is why each method checks it
// first.
QComboBox* C(const CWnd* w) { return qobject_cast<QComboBox*>(w->GetWidget()); }

// Qt selects the first item of an empty combo and changes an editable
// combo's text when items come and go; a Windows combo does neither, and
// leaves its box's caret and selection where they were.
struct KeepState {
  // The snapshot is taken before the caller changes the items; selStart stays -1 and cursor 0 when
  // there is no line edit.
  KeepState(QComboBox* c, platform::WndBridge* b) : combo(c), quiet(b) {
    index = c->currentIndex();
    text = c->currentText();
    if (QLineEdit* e = c->lineEdit()) {
      cursor = e->cursorPosition();
      selStart = e->selectionStart();
      selLength = static_cast<int>(e->selectedText().size());
    }
  }
  // The quiet member is destroyed only after this body has run, so the restore also happens under
  // the Silence.
  ~KeepState() {
    if (!restore) return;
    combo->setCurrentIndex(index);
    QLineEdit* e = combo->lineEdit();
    if (!e) return;
    if (e->text() != text) e->setText(text);
    // A selection that existed is put back; otherwise only the caret position is restored.
    if (selLength > 0)
      e->setSelection(selStart, selLength);
    else
      e->setCursorPosition(cursor);
  }
  QComboBox* combo;
  platform::Silence quiet;
  int index;
  QString text;
  int cursor = 0;
  int selStart = -1;
  int selLength = 0;
  bool restore = true;
};

// This is a linear scan that goes past every item comparing less or equal with case ignored, so a
// duplicate lands after its equals: with apple, Banana, cherry, the string banana goes at 2.
int SortedPosition(QComboBox* c, const QString& text) {
  int i = 0;
  while (i < c->count() && QString::compare(c->itemText(i), text, Qt::CaseInsensitive) <= 0) ++i;
  return i;
}
}  // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"COMBOBOX", nullptr, style, rect, parent, id);
}

int CComboBox::AddString(const char16_t* text) {
  QComboBox* c = C(this);
  if (!c) return CB_ERR;
  QString t = platform::QStringOf(text);
  int at = (GetStyle() & CBS_SORT) ? SortedPosition(c, t) : c->count();
  KeepState keep(c, bridge_);
  // The saved row follows its item down: with row 2 selected, an insertion at 1 restores row 3.
  if (keep.index >= at) ++keep.index;
  c->insertItem(at, t);
  return at;
}

int CComboBox::InsertString(int index, const char16_t* text) {
  QComboBox* c = C(this);
  if (!c || index > c->count()) return CB_ERR;
  // A negative index appends to the end; an index above the count fails.
  if (index < 0) index = c->count();
  KeepState keep(c, bridge_);
  if (keep.index >= index) ++keep.index;
  c->insertItem(index, platform::QStringOf(text));
  return index;
}

int CComboBox::DeleteString(UINT index) {
  QComboBox* c = C(this);
  if (!c || static_cast<int>(index) >= c->count()) return CB_ERR;
  KeepState keep(c, bridge_);
  int i = static_cast<int>(index);
  // Deleting the selected row leaves no selection, and rows after it move up by one.
  if (keep.index == i)
    keep.index = -1;
  else if (keep.index > i)
    --keep.index;
  c->removeItem(i);
  return c->count();
}

void CComboBox::ResetContent() {
  QComboBox* c = C(this);
  if (!c) return;
  platform::Silence quiet(bridge_);
  c->clear();
  // Clearing is followed by explicitly setting no current row and, for an editable combo, an empty
  // edit text.
  c->setCurrentIndex(-1);
  if (c->isEditable()) c->setEditText(QString());
}

int CComboBox::GetCount() const {
  QComboBox* c = C(this);
  return c ? c->count() : 0;
}

int CComboBox::GetCurSel() const {
  QComboBox* c = C(this);
  if (!c) return CB_ERR;
  int i = c->currentIndex();
  // An editable combo whose text was typed over has no selection.
  if (i >= 0 && c->isEditable() && c->currentText() != c->itemText(i)) return CB_ERR;
  return i < 0 ? CB_ERR : i;
}

int CComboBox::SetCurSel(int index) {
  QComboBox* c = C(this);
  if (!c) return CB_ERR;
  platform::Silence quiet(bridge_);
  // Any index out of range, -1 included, clears the selection and still returns CB_ERR.
  if (index < 0 || index >= c->count()) {
    c->setCurrentIndex(-1);
    if (c->isEditable()) c->setEditText(QString());
    return CB_ERR;
  }
  c->setCurrentIndex(index);
  if (c->isEditable()) {
    // The row's text shows from its first character, as any text the
    // program puts in the box.
    c->setEditText(c->itemText(index));
    if (QLineEdit* e = c->lineEdit()) e->setCursorPosition(0);
  }
  return index;
}

void CComboBox::GetLBText(int index, CString& text) const {
  QComboBox* c = C(this);
  text = (c && index >= 0 && index < c->count()) ? platform::CStringOf(c->itemText(index)) : CString();
}

int CComboBox::GetLBText(int index, char16_t* buffer) const {
  QComboBox* c = C(this);
  if (!c || !buffer || index < 0 || index >= c->count()) return CB_ERR;
  CString s = platform::CStringOf(c->itemText(index));
  // The caller's buffer must hold GetLBTextLen plus one characters, because a terminator is
  // written after the text; the returned length does not count that terminator.
  for (int i = 0; i < s.GetLength(); ++i) buffer[i] = s[i];
  buffer[s.GetLength()] = 0;
  return s.GetLength();
}

int CComboBox::GetLBTextLen(int index) const {
  QComboBox* c = C(this);
  if (!c || index < 0 || index >= c->count()) return CB_ERR;
  return static_cast<int>(c->itemText(index).size());
}

namespace {
// Searches after startAfter, wrapping round to it, ignoring letter case.
int Search(QComboBox* c, int startAfter, const QString& text, bool exact) {
  int n = c->count();
  if (n == 0) return CB_ERR;
  // Search starts at 0 when startAfter is -1 or out of range; otherwise it starts just after
  // startAfter and wraps, so with 5 rows and startAfter 3 the order checked is 4, 0, 1, 2, 3.
  int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    const QString item = c->itemText(i);
    bool hit =
        exact ? QString::compare(item, text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive);
    if (hit) return i;
  }
  return CB_ERR;
}
}  // namespace

int CComboBox::FindString(int startAfter, const char16_t* text) const {
  QComboBox* c = C(this);
  return c ? Search(c, startAfter, platform::QStringOf(text), false) : CB_ERR;
}

int CComboBox::FindStringExact(int startAfter, const char16_t* text) const {
  QComboBox* c = C(this);
  return c ? Search(c, startAfter, platform::QStringOf(text), true) : CB_ERR;
}

int CComboBox::SelectString(int startAfter, const char16_t* text) {
  int i = FindString(startAfter, text);
  // A failed search leaves the current selection untouched and returns CB_ERR.
  if (i != CB_ERR) SetCurSel(i);
  return i;
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  QComboBox* c = C(this);
  if (!c || index < 0 || index >= c->count()) return CB_ERR;
  // The data is stored as qulonglong under Qt::UserRole; a row that never had data set reads back
  // as 0.
  c->setItemData(index, QVariant::fromValue<qulonglong>(data), Qt::UserRole);
  return 0;
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  QComboBox* c = C(this);
  if (!c || index < 0 || index >= c->count()) return static_cast<DWORD_PTR>(CB_ERR);
  return static_cast<DWORD_PTR>(c->itemData(index, Qt::UserRole).toULongLong());
}

DWORD CComboBox::GetEditSel() const {
  QComboBox* c = C(this);
  QLineEdit* e = c ? c->lineEdit() : nullptr;
  if (!e) return static_cast<DWORD>(CB_ERR);
  // The start goes in the low word and the end in the high word; with no selection both hold the
  // caret, so a caret at 4 gives MAKELONG(4, 4).
  int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  int end = e->hasSelectedText() ? e->selectionEnd() : s;
  return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(end));
}

BOOL CComboBox::SetEditSel(int start, int end) {
  QComboBox* c = C(this);
  QLineEdit* e = c ? c->lineEdit() : nullptr;
  if (!e) return FALSE;
  int len = static_cast<int>(e->text().size());
  if (start < 0) {
    e->deselect();
    return TRUE;
  }
  // An end that is negative or past the text means the end of the text: on five characters,
  // SetEditSel(2, -1) selects three.
  if (end < 0 || end > len) end = len;
  start = std::min(start, len);
  e->setSelection(start, end - start);
  return TRUE;
}

BOOL CComboBox::LimitText(int max) {
  QComboBox* c = C(this);
  QLineEdit* e = c ? c->lineEdit() : nullptr;
  if (!e) return FALSE;
  // Zero or a negative limit means 32767 characters.
  e->setMaxLength(max <= 0 ? 32767 : max);
  return TRUE;
}

void CComboBox::ShowDropDown(BOOL show) {
  QComboBox* c = C(this);
  if (!c) return;
  if (show)
    c->showPopup();
  else
    c->hidePopup();
}

BOOL CComboBox::GetDroppedState() const {
  auto* c = dynamic_cast<platform::ComboWidget*>(GetWidget());
  // Only a ComboWidget tracks whether its list is open; any other widget reports FALSE.
  return c && c->dropped;
}

int CComboBox::SetDroppedWidth(UINT width) {
  QComboBox* c = C(this);
  if (!c) return CB_ERR;
  c->view()->setMinimumWidth(static_cast<int>(width));
  return static_cast<int>(width);
}

int CComboBox::GetDroppedWidth() const {
  QComboBox* c = C(this);
  // The reported width is never narrower than the combo itself.
  return c ? std::max(c->view()->minimumWidth(), c->width()) : CB_ERR;
}

void CComboBox::GetDroppedControlRect(LPRECT r) const {
  if (!r) return;
  GetWindowRect(r);
  QComboBox* c = C(this);
  if (c) r->bottom = r->top + c->height() + c->view()->sizeHint().height();
}

// The requested height is ignored, and GetItemHeight reports the widget's height for any index.
int CComboBox::SetItemHeight(int, UINT) { return 0; }

int CComboBox::GetItemHeight(int) const {
  QComboBox* c = C(this);
  return c ? c->height() : 0;
}

void CComboBox::Clear() {
  QComboBox* c = C(this);
  // QLineEdit::del removes the selected text, or the character to the right of the caret when
  // nothing is selected.
  if (c && c->lineEdit()) c->lineEdit()->del();
}
void CComboBox::Copy() {
  QComboBox* c = C(this);
  if (c && c->lineEdit()) c->lineEdit()->copy();
}
void CComboBox::Cut() {
  QComboBox* c = C(this);
  if (c && c->lineEdit()) c->lineEdit()->cut();
}
void CComboBox::Paste() {
  QComboBox* c = C(this);
  if (c && c->lineEdit()) c->lineEdit()->paste();
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CWnd::DefWindowProc(message, wParam, lParam);
}

/*
 * Implements CListBox on a QListWidget reached through the window's widget. Each method returns
 * LB_ERR or a neutral value when that widget is not a list, and otherwise reads or changes items
 * directly. Item text, per-item data under Qt::UserRole and the selection all live in the widget
 * itself. The horizontal extent is kept as a dynamic property that MakeItem reads, so items added
 * later take the same width. Calls that change items or the selection hold a platform::Silence on
 * bridge_ for their duration.
 */
#include <QListWidget>
#include <QScrollBar>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {
QListWidget* L(const CWnd* w) { return qobject_cast<QListWidget*>(w->GetWidget()); }
bool InRange(QListWidget* l, int i) { return l && i >= 0 && i < l->count(); }

int Search(QListWidget* l, int startAfter, const QString& text, bool exact) {
  int n = l->count();
  if (n == 0) return LB_ERR;
  // The search begins just after startAfter and wraps around once; a startAfter of -1 or past the
  // end begins at item 0. With 5 items and startAfter 3 the order is 4, 0, 1, 2, 3.
  int start = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    QString item = l->item(i)->text();
    // Both modes ignore case: exact match compares whole strings, otherwise the item need only
    // start with text.
    if (exact ? QString::compare(item, text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive))
      return i;
  }
  return LB_ERR;
}

QListWidgetItem* MakeItem(QListWidget* l, const QString& text) {
  auto* item = new QListWidgetItem(text);
  int extent = l->property("platform.extent").toInt();
  // A positive extent set by SetHorizontalExtent fixes the new item's width; its height is font
  // height plus 2.
  if (extent > 0) item->setSizeHint(QSize(extent, l->fontMetrics().height() + 2));
  return item;
}
}  // namespace

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"LISTBOX", nullptr, style, rect, parent, id);
}

int CListBox::AddString(const char16_t* text) {
  QListWidget* l = L(this);
  if (!l) return LB_ERR;
  QString t = platform::QStringOf(text);
  int at = l->count();
  if (GetStyle() & LBS_SORT) {
    // Sorted lists insert after every item that compares less or equal, ignoring case, so equal
    // strings keep insertion order: adding "b" to "a", "c" returns 1.
    at = 0;
    while (at < l->count() && QString::compare(l->item(at)->text(), t, Qt::CaseInsensitive) <= 0) ++at;
  }
  platform::Silence quiet(bridge_);
  l->insertItem(at, MakeItem(l, t));
  return at;
}

int CListBox::InsertString(int index, const char16_t* text) {
  QListWidget* l = L(this);
  if (!l || index > l->count()) return LB_ERR;
  // Any negative index appends; an index past the count fails.
  if (index < 0) index = l->count();
  platform::Silence quiet(bridge_);
  l->insertItem(index, MakeItem(l, platform::QStringOf(text)));
  return index;
}

int CListBox::DeleteString(UINT index) {
  QListWidget* l = L(this);
  if (!InRange(l, static_cast<int>(index))) return LB_ERR;
  platform::Silence quiet(bridge_);
  delete l->takeItem(static_cast<int>(index));
  // Returns the count left after the removal.
  return l->count();
}

void CListBox::ResetContent() {
  QListWidget* l = L(this);
  if (!l) return;
  platform::Silence quiet(bridge_);
  l->clear();
}

int CListBox::GetCount() const {
  QListWidget* l = L(this);
  return l ? l->count() : 0;
}

int CListBox::GetCurSel() const {
  QListWidget* l = L(this);
  if (!l) return LB_ERR;
  // In any mode other than single selection the focused row is returned, selected or not; single
  // selection returns the selected row or LB_ERR.
  if (l->selectionMode() != QAbstractItemView::SingleSelection) return l->currentRow();
  auto sel = l->selectedItems();
  return sel.isEmpty() ? LB_ERR : l->row(sel.front());
}

int CListBox::SetCurSel(int index) {
  QListWidget* l = L(this);
  if (!l) return LB_ERR;
  platform::Silence quiet(bridge_);
  if (!InRange(l, index)) {
    // An out-of-range index, -1 included, clears both the selection and the current row.
    l->clearSelection();
    l->setCurrentRow(-1, QItemSelectionModel::Clear);
    return index == -1 ? LB_ERR : LB_ERR;
  }
  l->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  l->scrollToItem(l->item(index));
  return index;
}

int CListBox::GetText(int index, CString& text) const {
  QListWidget* l = L(this);
  if (!InRange(l, index)) {
    text.Empty();
    return LB_ERR;
  }
  text = platform::CStringOf(l->item(index)->text());
  return text.GetLength();
}

int CListBox::GetText(int index, char16_t* buffer) const {
  CString s;
  int n = GetText(index, s);
  if (n == LB_ERR || !buffer) return LB_ERR;
  // Copies the text and a terminator, so buffer must hold GetTextLen(index) + 1 characters.
  for (int i = 0; i < n; ++i) buffer[i] = s[i];
  buffer[n] = 0;
  return n;
}

int CListBox::GetTextLen(int index) const {
  QListWidget* l = L(this);
  return InRange(l, index) ? static_cast<int>(l->item(index)->text().size()) : LB_ERR;
}

int CListBox::FindString(int startAfter, const char16_t* text) const {
  QListWidget* l = L(this);
  return l ? Search(l, startAfter, platform::QStringOf(text), false) : LB_ERR;
}

int CListBox::FindStringExact(int startAfter, const char16_t* text) const {
  QListWidget* l = L(this);
  return l ? Search(l, startAfter, platform::QStringOf(text), true) : LB_ERR;
}

int CListBox::SelectString(int startAfter, const char16_t* text) {
  int i = FindString(startAfter, text);
  if (i != LB_ERR) SetCurSel(i);
  return i;
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  QListWidget* l = L(this);
  if (!InRange(l, index)) return LB_ERR;
  l->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return 0;
}

DWORD_PTR CListBox::GetItemData(int index) const {
  QListWidget* l = L(this);
  // An out-of-range index yields LB_ERR converted to DWORD_PTR.
  if (!InRange(l, index)) return static_cast<DWORD_PTR>(LB_ERR);
  return static_cast<DWORD_PTR>(l->item(index)->data(Qt::UserRole).toULongLong());
}

int CListBox::GetSel(int index) const {
  QListWidget* l = L(this);
  return InRange(l, index) ? (l->item(index)->isSelected() ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int index, BOOL select) {
  QListWidget* l = L(this);
  if (!l) return LB_ERR;
  platform::Silence quiet(bridge_);
  if (index == -1) {
    // Index -1 applies select to every item.
    for (int i = 0; i < l->count(); ++i) l->item(i)->setSelected(select);
    return 0;
  }
  if (!InRange(l, index)) return LB_ERR;
  l->item(index)->setSelected(select);
  return 0;
}

int CListBox::GetSelCount() const {
  QListWidget* l = L(this);
  return l ? static_cast<int>(l->selectedItems().size()) : LB_ERR;
}

int CListBox::GetSelItems(int max, LPINT items) const {
  QListWidget* l = L(this);
  if (!l || !items) return LB_ERR;
  int n = 0;
  // Writes at most max selected indexes, in row order, and returns how many were written.
  for (int i = 0; i < l->count() && n < max; ++i)
    if (l->item(i)->isSelected()) items[n++] = i;
  return n;
}

int CListBox::GetTopIndex() const {
  QListWidget* l = L(this);
  if (!l || l->count() == 0) return 0;
  // The row under viewport point (2, 2) is taken as the top one; with no item there the answer is
  // 0.
  QListWidgetItem* it = l->itemAt(2, 2);
  return it ? l->row(it) : 0;
}

int CListBox::SetTopIndex(int index) {
  QListWidget* l = L(this);
  if (!InRange(l, index)) return LB_ERR;
  l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
  return 0;
}

// The width the list can scroll across: items are laid out that wide.
void CListBox::SetHorizontalExtent(int extent) {
  QListWidget* l = L(this);
  if (!l) return;
  // Negative extents count as 0, which clears every item's fixed size below.
  extent = std::max(extent, 0);
  l->setProperty("platform.extent", extent);
  l->setUniformItemSizes(false);
  int h = l->fontMetrics().height() + 2;
  for (int i = 0; i < l->count(); ++i) l->item(i)->setSizeHint(extent > 0 ? QSize(extent, h) : QSize());
  // An extent wider than the viewport turns the scroll bar to as-needed; otherwise the current
  // policy stays, and WS_HSCROLL forces as-needed in any case.
  l->setHorizontalScrollBarPolicy(extent > l->viewport()->width() ? Qt::ScrollBarAsNeeded
                                                                  : l->horizontalScrollBarPolicy());
  if (GetStyle() & WS_HSCROLL) l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

int CListBox::GetHorizontalExtent() const {
  QListWidget* l = L(this);
  return l ? l->property("platform.extent").toInt() : 0;
}

// The index argument is not read: every item takes the new height and keeps its width.
int CListBox::SetItemHeight(int, UINT height) {
  QListWidget* l = L(this);
  if (!l) return LB_ERR;
  for (int i = 0; i < l->count(); ++i)
    l->item(i)->setSizeHint(QSize(l->item(i)->sizeHint().width(), static_cast<int>(height)));
  return 0;
}

int CListBox::GetItemHeight(int) const {
  QListWidget* l = L(this);
  // Answers font height plus 2, the height MakeItem uses, whatever SetItemHeight set.
  return l ? l->fontMetrics().height() + 2 : LB_ERR;
}

int CListBox::GetItemRect(int index, LPRECT r) const {
  QListWidget* l = L(this);
  if (!r || !InRange(l, index)) return LB_ERR;
  // Item rectangles are in viewport coordinates; adding the viewport's offset gives coordinates in
  // the list widget.
  QRect q = l->visualItemRect(l->item(index)).translated(l->viewport()->pos());
  *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
  return 0;
}

int CListBox::ItemFromPoint(CPoint p, BOOL& outside) const {
  QListWidget* l = L(this);
  outside = TRUE;
  if (!l) return 0;
  // p is in list-widget coordinates and is shifted into the viewport; with no item there, outside
  // stays TRUE and 0 is returned.
  QListWidgetItem* it = l->itemAt(QPoint(p.x, p.y) - l->viewport()->pos());
  outside = it == nullptr;
  return it ? l->row(it) : 0;
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return CWnd::DefWindowProc(message, wParam, lParam);
}

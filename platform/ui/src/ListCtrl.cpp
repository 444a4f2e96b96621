/*
 * Implements CListCtrl as a thin layer over platform::ListView. Rows and columns live in the
 * view's rows and cols vectors; each method checks bounds, edits those vectors, then calls the
 * view (InsertRow, SetRowState, RowChanged and the like) so the Qt model, the selection model and
 * parent notifications stay in step. While the view is batching, model and header updates are left
 * out and applied when batching ends. Item state keeps LVIS_* bits plus a state-image index in
 * bits 12 and up, which the check box calls use. Methods answer a failure value when the window's
 * widget is not a ListView.
 */
#include <QHeaderView>
#include <QScrollBar>

#include "ListView.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"

using platform::ListView;
using platform::LvColumn;
using platform::LvRow;

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {
// Casts the window's widget to ListView; null for any other widget, which the methods below treat
// as failure.
ListView* V(const CWnd* w) { return dynamic_cast<ListView*>(w->GetWidget()); }
bool InRange(const ListView* v, int item) { return v && item >= 0 && item < static_cast<int>(v->rows.size()); }
}  // namespace

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"SysListView32", nullptr, style, rect, parent, id);
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ListView* v = V(this)) {
    switch (message) {
      case LVM_SETICONSPACING:
        // -1 (or 0) on an axis brings that axis's default back.
        return static_cast<LRESULT>(v->SetIconSpacing(static_cast<short>(LOWORD(lParam)),
                                                       static_cast<short>(HIWORD(lParam))));
      case LVM_GETITEMSPACING: {
        if (wParam) return 0;  // small-icon view is drawn as rows
        const QSize s = v->IconSpacing();
        // Packs the spacing as width in the low word and height in the high word.
        return MAKELONG(static_cast<WORD>(s.width()), static_cast<WORD>(s.height()));
      }
      case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        // As with the Windows message, the rectangle's left field carries the LVIR_* code in, and
        // the rectangle comes back out.
        return r ? GetItemRect(static_cast<int>(wParam), r, static_cast<UINT>(r->left)) : FALSE;
      }
      case LVM_GETITEMPOSITION: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        RECT r{};
        // The position is the top-left corner of the item's full bounds.
        if (!pt || !GetItemRect(static_cast<int>(wParam), &r, LVIR_BOUNDS)) return FALSE;
        *pt = POINT{r.left, r.top};
        return TRUE;
      }
      case LVM_HITTEST:
        return HitTest(reinterpret_cast<LVHITTESTINFO*>(lParam));
      default:
        break;
    }
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- columns

int CListCtrl::InsertColumn(int col, const char16_t* heading, int format, int width, int) {
  ListView* v = V(this);
  if (!v || col < 0) return -1;
  LvColumn c;
  c.text = platform::QStringOf(heading);
  c.fmt = format;
  // A negative width falls back to 60 pixels; the last parameter is not read.
  c.width = width >= 0 ? width : 60;
  // An index past the end appends, and the index actually used is returned.
  col = std::min(col, static_cast<int>(v->cols.size()));
  v->InsertColumn(col, c);
  return col;
}

int CListCtrl::InsertColumn(int col, const LVCOLUMN* column) {
  if (!column) return -1;
  return InsertColumn(col, (column->mask & LVCF_TEXT) ? column->pszText : u"",
                      (column->mask & LVCF_FMT) ? column->fmt : LVCFMT_LEFT,
                      (column->mask & LVCF_WIDTH) ? column->cx : -1, column->iSubItem);
}

BOOL CListCtrl::DeleteColumn(int col) {
  ListView* v = V(this);
  if (!v || col < 0 || col >= static_cast<int>(v->cols.size())) return FALSE;
  v->RemoveColumn(col);
  return TRUE;
}

int CListCtrl::GetColumnWidth(int col) const {
  ListView* v = V(this);
  if (!v || col < 0 || col >= static_cast<int>(v->cols.size())) return 0;
  return v->cols[static_cast<size_t>(col)].width;
}

BOOL CListCtrl::SetColumnWidth(int col, int width) {
  ListView* v = V(this);
  if (!v || col < 0 || col >= static_cast<int>(v->cols.size())) return FALSE;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    QFontMetrics fm(v->font());
    // Autosize takes the widest text in this column plus 8 pixels; the header variant also counts
    // the heading plus 12. A 50-pixel heading over cells of at most 30 pixels gives 62 with the
    // header and 38 without.
    int w = width == LVSCW_AUTOSIZE_USEHEADER ? fm.horizontalAdvance(v->cols[static_cast<size_t>(col)].text) + 12 : 0;
    for (const LvRow& r : v->rows)
      if (static_cast<size_t>(col) < r.texts.size())
        w = std::max(w, fm.horizontalAdvance(r.texts[static_cast<size_t>(col)]) + 8);
    width = w;
  }
  v->cols[static_cast<size_t>(col)].width = width;
  // While batching only the stored width changes; ending the batch applies all widths through
  // ApplyColumnWidths.
  if (!v->Batching()) v->horizontalHeader()->resizeSection(col, width);
  return TRUE;
}

BOOL CListCtrl::GetColumn(int col, LVCOLUMN* column) const {
  ListView* v = V(this);
  if (!v || !column || col < 0 || col >= static_cast<int>(v->cols.size())) return FALSE;
  const LvColumn& c = v->cols[static_cast<size_t>(col)];
  if (column->mask & LVCF_FMT) column->fmt = c.fmt;
  if (column->mask & LVCF_WIDTH) column->cx = c.width;
  if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0) {
    CString s = platform::CStringOf(c.text);
    // At most cchTextMax - 1 characters are copied, then a terminator.
    int n = std::min(s.GetLength(), column->cchTextMax - 1);
    for (int i = 0; i < n; ++i) column->pszText[i] = s[i];
    column->pszText[n] = 0;
  }
  return TRUE;
}

BOOL CListCtrl::SetColumn(int col, const LVCOLUMN* column) {
  ListView* v = V(this);
  if (!v || !column || col < 0 || col >= static_cast<int>(v->cols.size())) return FALSE;
  LvColumn& c = v->cols[static_cast<size_t>(col)];
  if (column->mask & LVCF_FMT) c.fmt = column->fmt;
  if (column->mask & LVCF_WIDTH) c.width = column->cx;
  if (column->mask & LVCF_TEXT) c.text = platform::QStringOf(column->pszText);
  if (!v->Batching()) {
    // Outside a batch the header is refreshed and stored widths re-applied, since the edits above
    // touch only the vector.
    v->Model()->HeaderChanged();
    v->ApplyColumnWidths();
  }
  return TRUE;
}

int CListCtrl::GetColumnCount() const {
  ListView* v = V(this);
  return v ? static_cast<int>(v->cols.size()) : 0;
}

// ---------------------------------------------------------------- items

int CListCtrl::InsertItem(UINT mask, int item, const char16_t* text, UINT state, UINT stateMask, int image,
                          LPARAM param) {
  ListView* v = V(this);
  if (!v || item < 0) return -1;
  LvRow r;
  // Every row gets one text slot per column, and one even with no columns, so column 0 always
  // exists.
  r.texts.resize(std::max<size_t>(1, v->cols.size()));
  if (mask & LVIF_TEXT) r.texts[0] = platform::QStringOf(text);
  if (mask & LVIF_IMAGE) r.image = image;
  if (mask & LVIF_PARAM) r.data = param;
  // With check boxes on, new rows start at state image 1, which GetCheck reads as unchecked.
  if (v->exStyle & LVS_EX_CHECKBOXES) r.state = INDEXTOSTATEIMAGEMASK(1u);
  item = std::min(item, static_cast<int>(v->rows.size()));
  v->InsertRow(item, std::move(r));
  // State is applied after insertion, so LVN_INSERTITEM goes out first and the state change then
  // arrives as LVN_ITEMCHANGED.
  if ((mask & LVIF_STATE) && stateMask) v->SetRowState(item, state, stateMask);
  return item;
}

int CListCtrl::InsertItem(int item, const char16_t* text) { return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int item, const char16_t* text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(const LVITEM* item) {
  if (!item) return -1;
  return InsertItem(item->mask, item->iItem, item->pszText, item->state, item->stateMask, item->iImage, item->lParam);
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char16_t* text) {
  ListView* v = V(this);
  // Sub-item 0 is accepted even when no column exists; any other must name an existing column.
  if (!InRange(v, item) || subItem < 0 || (subItem > 0 && subItem >= static_cast<int>(v->cols.size()))) return FALSE;
  LvRow& r = v->rows[static_cast<size_t>(item)];
  // Rows with fewer texts grow to reach the sub-item.
  if (r.texts.size() <= static_cast<size_t>(subItem)) r.texts.resize(static_cast<size_t>(subItem) + 1);
  r.texts[static_cast<size_t>(subItem)] = platform::QStringOf(text);
  v->RowChanged(item);
  return TRUE;
}

CString CListCtrl::GetItemText(int item, int subItem) const {
  ListView* v = V(this);
  if (!InRange(v, item) || subItem < 0) return CString();
  const LvRow& r = v->rows[static_cast<size_t>(item)];
  if (static_cast<size_t>(subItem) >= r.texts.size()) return CString();
  return platform::CStringOf(r.texts[static_cast<size_t>(subItem)]);
}

int CListCtrl::GetItemText(int item, int subItem, char16_t* buffer, int max) const {
  if (!buffer || max <= 0) return 0;
  CString s = GetItemText(item, subItem);
  // Text longer than max - 1 characters is cut, the terminator is always written, and the count
  // copied is returned.
  int n = std::min(s.GetLength(), max - 1);
  for (int i = 0; i < n; ++i) buffer[i] = s[i];
  buffer[n] = 0;
  return n;
}

BOOL CListCtrl::SetItem(int item, int subItem, UINT mask, const char16_t* text, int image, UINT state, UINT stateMask,
                        LPARAM param) {
  ListView* v = V(this);
  if (!InRange(v, item)) return FALSE;
  // Text goes through SetItemText, so a bad sub-item fails the whole call before the other fields
  // change.
  if ((mask & LVIF_TEXT) && !SetItemText(item, subItem, text)) return FALSE;
  LvRow& r = v->rows[static_cast<size_t>(item)];
  // Only sub-item 0, the item itself, has an image.
  if ((mask & LVIF_IMAGE) && subItem == 0) r.image = image;
  if (mask & LVIF_PARAM) r.data = param;
  if (mask & LVIF_STATE) v->SetRowState(item, state, stateMask);
  v->RowChanged(item);
  return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* item) {
  if (!item) return FALSE;
  return SetItem(item->iItem, item->iSubItem, item->mask, item->pszText, item->iImage, item->state, item->stateMask,
                 item->lParam);
}

BOOL CListCtrl::GetItem(LVITEM* item) const {
  ListView* v = V(this);
  if (!item || !InRange(v, item->iItem)) return FALSE;
  const LvRow& r = v->rows[static_cast<size_t>(item->iItem)];
  if (item->mask & LVIF_TEXT) GetItemText(item->iItem, item->iSubItem, item->pszText, item->cchTextMax);
  if (item->mask & LVIF_IMAGE) item->iImage = r.image;
  if (item->mask & LVIF_PARAM) item->lParam = r.data;
  // Only bits named in stateMask are returned.
  if (item->mask & LVIF_STATE) item->state = r.state & item->stateMask;
  return TRUE;
}

BOOL CListCtrl::DeleteItem(int item) {
  ListView* v = V(this);
  if (!InRange(v, item)) return FALSE;
  v->RemoveRow(item);
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  ListView* v = V(this);
  if (!v) return FALSE;
  v->RemoveAll();
  return TRUE;
}

int CListCtrl::GetItemCount() const {
  ListView* v = V(this);
  return v ? static_cast<int>(v->rows.size()) : 0;
}

BOOL CListCtrl::SetItemData(int item, DWORD_PTR data) {
  ListView* v = V(this);
  if (!InRange(v, item)) return FALSE;
  v->rows[static_cast<size_t>(item)].data = static_cast<LPARAM>(data);
  return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int item) const {
  ListView* v = V(this);
  return InRange(v, item) ? static_cast<DWORD_PTR>(v->rows[static_cast<size_t>(item)].data) : 0;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask) {
  ListView* v = V(this);
  if (!v) return FALSE;
  if (item == -1) {
    // -1 changes every row.
    for (int i = 0; i < static_cast<int>(v->rows.size()); ++i) v->SetRowState(i, state, mask);
    return TRUE;
  }
  if (!InRange(v, item)) return FALSE;
  v->SetRowState(item, state, mask);
  return TRUE;
}

BOOL CListCtrl::SetItemState(int item, LVITEM* state) {
  return state ? SetItemState(item, state->state, state->stateMask) : FALSE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const {
  ListView* v = V(this);
  return InRange(v, item) ? (v->rows[static_cast<size_t>(item)].state & mask) : 0;
}

int CListCtrl::GetNextItem(int item, int flags) const {
  ListView* v = V(this);
  if (!v) return -1;
  UINT want = 0;
  // Only the selected and focused flags are read. With neither, want is 0 and the row after item
  // matches; item -1 starts the search at row 0.
  if (flags & LVNI_SELECTED) want |= LVIS_SELECTED;
  if (flags & LVNI_FOCUSED) want |= LVIS_FOCUSED;
  for (int i = std::max(item + 1, 0); i < static_cast<int>(v->rows.size()); ++i)
    if ((v->rows[static_cast<size_t>(i)].state & want) == want) return i;
  return -1;
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int i = GetNextItem(-1, LVNI_SELECTED);
  // Positions are row plus 1, so row 0 is not confused with the null end marker.
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  if (!pos) return -1;
  // Returns the row pos stands for and moves pos to the next selected row, or to null when none is
  // left.
  int i = static_cast<int>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
  int next = GetNextItem(i, LVNI_SELECTED);
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next) + 1);
  return i;
}

UINT CListCtrl::GetSelectedCount() const {
  ListView* v = V(this);
  if (!v) return 0;
  UINT n = 0;
  for (const LvRow& r : v->rows)
    if (r.state & LVIS_SELECTED) ++n;
  return n;
}

int CListCtrl::GetSelectionMark() const {
  ListView* v = V(this);
  return v ? v->selectionMark : -1;
}

int CListCtrl::SetSelectionMark(int index) {
  ListView* v = V(this);
  if (!v) return -1;
  int old = v->selectionMark;
  // Returns the previous mark.
  v->selectionMark = index;
  return old;
}

// The state-image index sits in bits 12 and up, and index 2 means checked: state 0x2000 gives
// TRUE, 0x1000 gives FALSE, and 0 wraps to a large unsigned value and gives FALSE.
BOOL CListCtrl::GetCheck(int item) const { return ((GetItemState(item, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1; }

BOOL CListCtrl::SetCheck(int item, BOOL check) {
  // Checked is image index 2, unchecked 1.
  return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? 2u : 1u), LVIS_STATEIMAGEMASK);
}

BOOL CListCtrl::EnsureVisible(int item, BOOL) {
  ListView* v = V(this);
  // Fails while the view is batching.
  if (!InRange(v, item) || v->Batching()) return FALSE;
  v->scrollTo(v->Model()->index(item, 0), QAbstractItemView::EnsureVisible);
  return TRUE;
}

BOOL CListCtrl::RedrawItems(int first, int last) {
  ListView* v = V(this);
  if (!v) return FALSE;
  // first is raised to 0 and the loop stops at the last row, so the range may run past either end.
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(v->rows.size()); ++i) v->RowChanged(i);
  v->viewport()->update();
  return TRUE;
}

BOOL CListCtrl::Update(int item) { return RedrawItems(item, item); }

int CListCtrl::GetTopIndex() const {
  ListView* v = V(this);
  // Icon view has no top item: 0, as Windows answers.
  if (!v || v->rows.empty() || v->IconView()) return 0;
  // The row at viewport y 0; -1 there becomes 0.
  int r = v->rowAt(0);
  return r < 0 ? 0 : r;
}

int CListCtrl::GetCountPerPage() const {
  ListView* v = V(this);
  if (!v) return 0;
  // Icon view counts every item as on the page.
  if (v->IconView()) return static_cast<int>(v->rows.size());
  int h = v->RowHeight();
  // Whole rows only: a 200-pixel viewport with 18-pixel rows gives 11.
  return h > 0 ? v->viewport()->height() / h : 0;
}

BOOL CListCtrl::GetItemRect(int item, LPRECT r, UINT code) const {
  ListView* v = V(this);
  if (!r || !InRange(v, item)) return FALSE;
  // code is passed through as an LVIR_* value; ListView::ItemRect decides the rectangle.
  QRect q = v->ItemRect(item, static_cast<int>(code));
  *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
  return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int item, int subItem, int, CRect& r) const {
  ListView* v = V(this);
  // With no columns, sub-item 0 still answers.
  if (!InRange(v, item) || subItem < 0 || subItem >= std::max<int>(1, static_cast<int>(v->cols.size()))) return FALSE;
  QRect q = v->CellRect(item, subItem);
  r = CRect(q.left(), q.top(), q.left() + q.width(), q.top() + q.height());
  return TRUE;
}

int CListCtrl::HitTest(CPoint p, UINT* flags) const {
  ListView* v = V(this);
  UINT where = LVHT_NOWHERE;
  const int row = v ? v->HitItem(QPoint(p.x, p.y), &where) : -1;
  if (flags) *flags = where;
  return row;
}

int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  if (!info) return -1;
  info->iItem = HitTest(CPoint(info->pt), &info->flags);
  return info->iItem;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) const {
  ListView* v = V(this);
  if (!info || !v) return -1;
  int col = -1;
  if (v->IconView()) {
    info->iItem = v->HitItem(QPoint(info->pt.x, info->pt.y), &info->flags);
    info->iSubItem = 0;
    return info->iItem;
  }
  info->iItem = v->RowAt(QPoint(info->pt.x, info->pt.y), &col);
  info->iSubItem = col;
  // In report view any cell hit counts as the label.
  info->flags = info->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
  return info->iItem;
}

BOOL CListCtrl::SortItems(int (*compare)(LPARAM, LPARAM, LPARAM), DWORD_PTR data) {
  ListView* v = V(this);
  if (!v || !compare) return FALSE;
  // A stable sort over each row's data: rows the callback calls equal keep their order, and states
  // move with their rows.
  std::stable_sort(v->rows.begin(), v->rows.end(), [&](const LvRow& a, const LvRow& b) {
    return compare(a.data, b.data, static_cast<LPARAM>(data)) < 0;
  });
  if (!v->Batching()) {
    // An empty reset tells Qt every row may have changed; the selection model is then rebuilt from
    // the moved state bits.
    v->Model()->BeginReset();
    v->Model()->EndReset();
    v->ApplyColumnWidths();
    v->SyncSelection();
  }
  return TRUE;
}

// ---------------------------------------------------------------- styles

DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
  ListView* v = V(this);
  if (!v) return 0;
  DWORD old = v->exStyle;
  // Every bit is replaced; the old style is returned.
  v->ApplyExStyle(exStyle);
  return old;
}

DWORD CListCtrl::GetExtendedStyle() const {
  ListView* v = V(this);
  return v ? v->exStyle : 0;
}

CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
  ListView* v = V(this);
  if (!v) return nullptr;
  CImageList* old = nullptr;
  // Any kind other than state or normal sets the small list.
  if (kind == LVSIL_STATE) {
    old = v->stateImages;
    v->stateImages = list;
  } else if (kind == LVSIL_NORMAL) {
    // The large icons of icon view; the other views draw the small ones.
    old = v->normalImages;
    v->normalImages = list;
    v->Relayout();
  } else {
    old = v->smallImages;
    v->smallImages = list;
  }
  // Row height is recomputed for every kind, since small and state images both count toward it.
  v->UpdateRowHeight();
  v->viewport()->update();
  return old;
}

CImageList* CListCtrl::GetImageList(int kind) const {
  ListView* v = V(this);
  if (!v) return nullptr;
  if (kind == LVSIL_NORMAL) return v->normalImages;
  return kind == LVSIL_STATE ? v->stateImages : v->smallImages;
}

int CListCtrl::GetRowHeight() const {
  ListView* v = V(this);
  return v ? v->RowHeight() : 0;
}

COLORREF CListCtrl::GetBkColor() const {
  ListView* v = V(this);
  return v ? v->bkColor : 0;
}
BOOL CListCtrl::SetBkColor(COLORREF c) {
  ListView* v = V(this);
  if (!v) return FALSE;
  v->bkColor = c;
  v->viewport()->update();
  return TRUE;
}
COLORREF CListCtrl::GetTextColor() const {
  ListView* v = V(this);
  return v ? v->textColor : 0;
}
BOOL CListCtrl::SetTextColor(COLORREF c) {
  ListView* v = V(this);
  if (!v) return FALSE;
  v->textColor = c;
  v->viewport()->update();
  return TRUE;
}
COLORREF CListCtrl::GetTextBkColor() const {
  ListView* v = V(this);
  return v ? v->textBkColor : 0;
}
BOOL CListCtrl::SetTextBkColor(COLORREF c) {
  ListView* v = V(this);
  if (!v) return FALSE;
  v->textBkColor = c;
  v->viewport()->update();
  return TRUE;
}

CEdit* CListCtrl::EditLabel(int item) {
  ListView* v = V(this);
  return InRange(v, item) ? v->StartLabelEdit(item, 0) : nullptr;
}

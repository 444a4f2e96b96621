/*
 * Provides the widget behind CListCtrl: a QTableView subclass whose rows and cols vectors are the
 * single store of items, read by ListModel for Qt and drawn cell by cell by ListDelegate. Report
 * view is the table itself; icon view overrides geometry (visualRect, indexAt, scrollTo,
 * moveCursor, updateGeometries) and painting to lay items out in a grid of IconSpacing cells. Row
 * state bits are kept in step with Qt's selection model in both directions, with syncing_ stopping
 * the echo and batch_ deferring model updates until SetBatch(false). Changes, clicks, scrolling,
 * label edits and custom drawing reach the parent through WndBridge::NotifyParent.
 */
#include "ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include "TextWrap.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Screen.h"

namespace platform {

namespace {
// Converts a COLORREF for painting through ColorToQRgb.
QColor Q(COLORREF c) { return QColor::fromRgb(ColorToQRgb(c)); }
// Side of the check box square, shared by painting and the click zone in mouseReleaseEvent.
constexpr int kCheckSize = 13;
// Icon view: room above the icon and between the icon and its label.
constexpr int kIconTop = 2;
constexpr int kIconGap = 2;
// The default spacing adds this to the icon size (75 for 32-pixel icons).
constexpr int kDefaultSpacingMargin = 43;
// An unfocused label shows at most this many lines, the last one elided.
constexpr int kLabelLines = 2;
}  // namespace

// ---------------------------------------------------------------- model

int ListModel::rowCount(const QModelIndex& parent) const {
  // Flat list: only the root has children.
  return parent.isValid() ? 0 : static_cast<int>(view_->rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const {
  // At least one column, so rows stay visible when no column was inserted.
  return parent.isValid() ? 0 : std::max<int>(1, static_cast<int>(view_->cols.size()));
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  // Only display text comes from the model; the delegate paints images, check boxes and highlight
  // from rows directly.
  if (!index.isValid() || index.row() >= static_cast<int>(view_->rows.size())) return QVariant();
  const LvRow& r = view_->rows[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    size_t c = static_cast<size_t>(index.column());
    return c < r.texts.size() ? r.texts[c] : QString();
  }
  return QVariant();
}

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= static_cast<int>(view_->cols.size())) return QVariant();
  const LvColumn& c = view_->cols[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return c.text;
  if (role == Qt::TextAlignmentRole) {
    // Column 0 is always left-aligned; the others use the low two bits of fmt.
    int fmt = section == 0 ? LVCFMT_LEFT : (c.fmt & 3);
    Qt::Alignment a = fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
    return QVariant::fromValue(a | Qt::AlignVCenter);
  }
  return QVariant();
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Editing goes through StartLabelEdit, not the model.
bool ListModel::setData(const QModelIndex&, const QVariant&, int) { return false; }

// Covers every column of the row.
void ListModel::RowChanged(int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); }

// ---------------------------------------------------------------- delegate

QSize ListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // Width is nominal; height follows RowHeight so images and text fit.
  return QSize(60, view_->RowHeight());
}

void ListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  int row = index.row(), col = index.column();
  if (row < 0 || row >= static_cast<int>(view_->rows.size())) return;
  ListView::CellLook look = view_->PrepareCell(row, col, option.rect);
  QRect r = option.rect;
  // When custom draw asked to skip default drawing, the cell is copied from the surface the parent
  // drew on; that surface spans the whole widget, so the viewport offset is added.
  if (look.skip) {
    QRect src = r.translated(view_->viewport()->pos());
    p->drawImage(r, view_->DrawSurface(), src);
    return;
  }
  const LvRow& data = view_->rows[static_cast<size_t>(row)];
  bool selected = data.state & LVIS_SELECTED;
  bool fullRow = view_->exStyle & LVS_EX_FULLROWSELECT;
  // Without full-row select only column 0 shows the highlight.
  bool highlight = selected && (fullRow || col == 0);
  // CLR_DEFAULT and CLR_NONE fall back to the list background.
  COLORREF back = look.textBk == CLR_DEFAULT || look.textBk == CLR_NONE ? view_->bkColor : look.textBk;
  p->fillRect(r, Q(back));
  int x = r.left() + 2;
  if (col == 0) {
    if (view_->exStyle & LVS_EX_CHECKBOXES) {
      QRect box(x, r.top() + (r.height() - kCheckSize) / 2, kCheckSize, kCheckSize);
      p->fillRect(box, Qt::white);
      p->setPen(Qt::black);
      p->drawRect(box.adjusted(0, 0, -1, -1));
      // A check mark for state image index 2.
      if (((data.state & LVIS_STATEIMAGEMASK) >> 12) == 2) {
        p->drawLine(box.left() + 3, box.center().y(), box.center().x() - 1, box.bottom() - 3);
        p->drawLine(box.center().x() - 1, box.bottom() - 3, box.right() - 3, box.top() + 3);
      }
      x = box.right() + 3;
    }
    if (view_->smallImages) {
      int cx = 0, cy = 0;
      view_->smallImages->GetIconSize(&cx, &cy);
      if (const QImage* img = view_->smallImages->GetImage(data.image))
        p->drawImage(QPoint(x, r.top() + (r.height() - cy) / 2), *img);
      // x moves by the icon width even when the row's image index has no image, so texts line up.
      x += cx;
    }
  }
  QRect textRect(x, r.top(), r.right() - x - 1, r.height());
  if (highlight) {
    // In column 0 the highlight starts after the check box and icon.
    QRect hr = col == 0 ? QRect(x, r.top(), r.right() - x + 1, r.height()) : r;
    p->fillRect(hr, Q(GetSysColor(COLOR_HIGHLIGHT)));
  }
  size_t c = static_cast<size_t>(col);
  QString text = c < data.texts.size() ? data.texts[c] : QString();
  int fmt = col == 0 || c >= view_->cols.size() ? LVCFMT_LEFT : (view_->cols[c].fmt & 3);
  Qt::Alignment a = fmt == LVCFMT_RIGHT ? Qt::AlignRight : fmt == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft;
  p->setFont(view_->font());
  p->setPen(Q(highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look.text));
  QFontMetrics fm(view_->font());
  // Text too wide for the cell ends in an ellipsis.
  QString shown = fm.elidedText(text, Qt::ElideRight, std::max(0, textRect.width() - 2));
  p->drawText(textRect.adjusted(1, 0, -1, 0), static_cast<int>(a | Qt::AlignVCenter), shown);
}

// ---------------------------------------------------------------- view

ListView::ListView(DWORD style, QWidget* parent)
    : QTableView(parent), model_(new ListModel(this)), delegate_(new ListDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->hide();
  // Rows keep the default section size set by UpdateRowHeight; a minimum of 1 lets it go below
  // Qt's usual minimum.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A header click is sent as LVN_COLUMNCLICK with iItem -1 and the column in iSubItem.
  QObject::connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
    WndBridge* b = WndBridge::FromWidget(this);
    if (!b) return;
    NMLISTVIEW nm{};
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = section;
    b->NotifyParent(&nm.hdr);
  });
  QObject::connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // Widths dragged by the user are written back so GetColumnWidth sees them.
    if (section >= 0 && section < static_cast<int>(cols.size())) cols[static_cast<size_t>(section)].width = size;
  });
  // Scroll bar actions go to the list's own window as WM_VSCROLL and WM_HSCROLL.
  QObject::connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
                   [this](int action) { SendOwnScroll(false, action); });
  QObject::connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
                   [this](int action) { SendOwnScroll(true, action); });
  ApplyStyle(style);
  UpdateRowHeight();
}

ListView::~ListView() {
  endingEdit_ = true;  // no notification while the list goes away
  if (labelEdit_ && labelEdit_->GetWidget()) labelEdit_->GetWidget()->removeEventFilter(this);
}

void ListView::SendOwnScroll(bool horizontal, int action) {
  WndBridge* b = WndBridge::FromWidget(this);
  const int code = ScrollCodeOfAction(action);
  // No message while the bridge is silent or for actions with no scroll code.
  if (!b || b->silent || code < 0) return;
  // The slider position goes in the high word as a signed 16-bit value.
  const QScrollBar* bar = horizontal ? horizontalScrollBar() : verticalScrollBar();
  ::SendMessage(b->hwnd, horizontal ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(static_cast<short>(bar->sliderPosition()))), 0);
}

CEdit* ListView::StartLabelEdit(int row, int col) {
  WndBridge* b = WndBridge::FromWidget(this);
  if (!b || row < 0 || row >= static_cast<int>(rows.size()) || col < 0 ||
      col >= std::max<int>(1, static_cast<int>(cols.size())))
    return nullptr;
  // An edit in progress is ended with its text before a new one starts.
  if (labelEdit_) EndLabelEdit(true);
  const LvRow& r = rows[static_cast<size_t>(row)];
  const QString text = static_cast<size_t>(col) < r.texts.size() ? r.texts[static_cast<size_t>(col)] : QString();
  // Scrolls first so CellRect measures the cell where it will be shown.
  scrollTo(model_->index(row, col));
  QRect cell = CellRect(row, col);
  auto edit = std::make_unique<CEdit>();
  // QRect right and bottom are inclusive, hence the +1 for RECT's exclusive edges.
  if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                    RECT{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1}, b->wnd, 1))
    return nullptr;
  // editRow_ and editCol_ are set only once the edit exists; EndLabelEdit reports them.
  editRow_ = row;
  editCol_ = col;
  edit->SetWindowText(CStringOf(text));
  edit->SetSel(0, -1);
  if (QWidget* w = edit->GetWidget()) {
    w->raise();
    // This view's eventFilter watches the edit for Enter, Escape and focus loss.
    w->installEventFilter(this);
  }
  labelEdit_ = std::move(edit);
  labelEdit_->SetFocus();
  return labelEdit_.get();
}

void ListView::EndLabelEdit(bool withText) {
  // endingEdit_ stops re-entry: hiding the edit or the parent's handler can move focus, and the
  // resulting FocusOut would call back here.
  if (!labelEdit_ || endingEdit_) return;
  endingEdit_ = true;
  // Ownership leaves labelEdit_ first, so the edit counts as finished during the notification.
  CEdit* edit = labelEdit_.release();
  CString text;
  edit->GetWindowText(text);
  if (QWidget* w = edit->GetWidget()) w->removeEventFilter(this);
  // The text is copied into a buffer that outlives the notification; pszText points into it, or is
  // null when the edit was cancelled.
  std::u16string buffer(text.GetString());
  WndBridge* b = WndBridge::FromWidget(this);
  NMLVDISPINFO end{};
  end.hdr.code = LVN_ENDLABELEDIT;
  end.item.mask = LVIF_TEXT | LVIF_PARAM;
  end.item.iItem = editRow_;
  end.item.iSubItem = editCol_;
  end.item.pszText = withText ? buffer.data() : nullptr;
  end.item.lParam =
      editRow_ >= 0 && editRow_ < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(editRow_)].data : 0;
  // Focus is checked before hiding, since hiding moves it away.
  const bool hadFocus = edit->GetWidget() && edit->GetWidget()->hasFocus();
  edit->ShowWindow(SW_HIDE);
  const LRESULT accepted = b ? b->NotifyParent(&end.hdr) : 0;
  // As Windows does: a TRUE answer takes the text as the label.
  if (accepted && withText && editRow_ >= 0 && editRow_ < static_cast<int>(rows.size())) {
    LvRow& r = rows[static_cast<size_t>(editRow_)];
    if (r.texts.size() <= static_cast<size_t>(editCol_)) r.texts.resize(static_cast<size_t>(editCol_) + 1);
    r.texts[static_cast<size_t>(editCol_)] = QStringOf(buffer.c_str());
    RowChanged(editRow_);
  }
  editRow_ = -1;
  edit->DestroyWindow();
  // The edit may be inside its own event handling: freed afterwards.
  QTimer::singleShot(0, [edit] { delete edit; });
  // Focus comes back to the list only if the edit had it.
  if (hadFocus) setFocus(Qt::OtherFocusReason);
  endingEdit_ = false;
}

bool ListView::eventFilter(QObject* watched, QEvent* event) {
  if (labelEdit_ && watched == labelEdit_->GetWidget()) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Enter keys commit and Escape cancels, and the key is consumed either way; losing focus
      // commits.
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        EndLabelEdit(key != Qt::Key_Escape);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      EndLabelEdit(true);
    }
  }
  return QTableView::eventFilter(watched, event);
}

void ListView::keyPressEvent(QKeyEvent* e) {
  WndBridge* b = WndBridge::FromWidget(this);
  // F2 edits the current row's first column when the window has LVS_EDITLABELS; otherwise the
  // table handles the key.
  if (e->key() == Qt::Key_F2 && b && (b->style & LVS_EDITLABELS)) {
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row >= 0 && StartLabelEdit(row, 0)) return;
  }
  QTableView::keyPressEvent(e);
}

void ListView::ApplyStyle(DWORD style) {
  setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  // Only LVS_ICON selects icon view; every other view type is drawn as the table.
  const bool icons = (style & LVS_TYPEMASK) == LVS_ICON;
  const bool changed = icons != iconView_;
  iconView_ = icons;
  // The header is hidden in icon view whatever the style says.
  horizontalHeader()->setVisible(!iconView_ && !(style & LVS_NOCOLUMNHEADER));
  horizontalHeader()->setSectionsClickable(!(style & LVS_NOSORTHEADER));
  // Switching between views redoes geometry so the matching layout takes over.
  if (changed) {
    updateGeometries();
    viewport()->update();
  }
}

void ListView::ApplyExStyle(DWORD ex) {
  exStyle = ex;
  setShowGrid(ex & LVS_EX_GRIDLINES);
  horizontalHeader()->setSectionsMovable(ex & LVS_EX_HEADERDRAGDROP);
  // Track select needs mouse moves with no button pressed, which Qt sends only with tracking on.
  setMouseTracking(ex & LVS_EX_TRACKSELECT);
  viewport()->update();
}

int ListView::RowHeight() const {
  QFontMetrics fm(font());
  int text = fm.ascent() + fm.descent();
  // For example, 15-pixel text with 16-pixel small icons gives 16; with no image list it gives 17.
  int cy = 0;
  if (smallImages) smallImages->GetIconSize(nullptr, &cy);
  if (stateImages) {
    int sy = 0;
    stateImages->GetIconSize(nullptr, &sy);
    cy = std::max(cy, sy);
  }
  // An image list sets the rows to its height when it is the taller one.
  return cy > 0 ? std::max(cy, text) : text + 2;
}

// The table's rows take this height; call it after an image list or the font changes.
void ListView::UpdateRowHeight() { verticalHeader()->setDefaultSectionSize(RowHeight()); }

void ListView::ApplyColumnWidths() {
  for (size_t i = 0; i < cols.size(); ++i) horizontalHeader()->resizeSection(static_cast<int>(i), cols[i].width);
}

void ListView::SetBatch(bool on) {
  // Repeated calls in the same state do nothing, so on and off must alternate.
  if (on == batch_) return;
  batch_ = on;
  if (on) {
    // While batching the model sits inside a reset, so row and column changes skip their own model
    // signals.
    model_->BeginReset();
  } else {
    // Ending the batch finishes the reset, then restores widths, the selection from row states,
    // and the icon layout.
    model_->EndReset();
    ApplyColumnWidths();
    SyncSelection();
    Relayout();
  }
}

void ListView::NotifyRow(UINT code, int row) {
  WndBridge* b = WndBridge::FromWidget(this);
  if (!b) return;
  NMLISTVIEW nm{};
  nm.hdr.code = code;
  nm.iItem = row;
  // lParam is the row's data, or 0 for -1 or a row out of range.
  nm.lParam = row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)].data : 0;
  b->NotifyParent(&nm.hdr);
}

void ListView::InsertRow(int at, LvRow row) {
  at = std::clamp(at, 0, static_cast<int>(rows.size()));
  if (!batch_) model_->BeginInsertRows(at, at);
  rows.insert(rows.begin() + at, std::move(row));
  if (!batch_) model_->EndInsertRows();
  Relayout();
  // The mark follows the row it named when a row is inserted at or before it; the notification
  // goes out once the row is in place.
  if (selectionMark >= at) ++selectionMark;
  NotifyRow(LVN_INSERTITEM, at);
}

void ListView::RemoveRow(int at) {
  if (at < 0 || at >= static_cast<int>(rows.size())) return;
  // Notified before removal, while the row's data is still there for lParam.
  NotifyRow(LVN_DELETEITEM, at);
  if (!batch_) model_->BeginRemoveRows(at, at);
  rows.erase(rows.begin() + at);
  if (!batch_) model_->EndRemoveRows();
  Relayout();
  // A mark on the removed row is dropped; marks below it move up one.
  if (selectionMark == at)
    selectionMark = -1;
  else if (selectionMark > at)
    --selectionMark;
}

void ListView::RemoveAll() {
  // LVN_DELETEALLITEMS goes out once with iItem -1, and no per-row LVN_DELETEITEM follows.
  NotifyRow(LVN_DELETEALLITEMS, -1);
  if (!batch_) model_->BeginReset();
  rows.clear();
  if (!batch_) {
    model_->EndReset();
    ApplyColumnWidths();
  }
  Relayout();
  selectionMark = -1;
}

void ListView::InsertColumn(int at, LvColumn col) {
  at = std::clamp(at, 0, static_cast<int>(cols.size()));
  bool grows = !cols.empty();  // the model always shows at least one column
  if (!batch_ && grows) model_->BeginInsertColumns(at, at);
  cols.insert(cols.begin() + at, std::move(col));
  // Texts shift only for a new column after the first, and only in rows holding at least at
  // entries; inserting at 0 leaves every row's texts in place. With texts sized 2, inserting at 1
  // puts an empty string at index 1.
  for (LvRow& r : rows)
    if (static_cast<size_t>(at) <= r.texts.size() && at > 0) r.texts.insert(r.texts.begin() + at, QString());
  if (!batch_ && grows) model_->EndInsertColumns();
  if (!batch_) {
    model_->HeaderChanged();
    ApplyColumnWidths();
  }
}

void ListView::RemoveColumn(int at) {
  if (at < 0 || at >= static_cast<int>(cols.size())) return;
  // The model never shows fewer than one column, so removing the last one changes no model column.
  bool shrinks = cols.size() > 1;
  if (!batch_ && shrinks) model_->BeginRemoveColumns(at, at);
  cols.erase(cols.begin() + at);
  for (LvRow& r : rows)
    if (static_cast<size_t>(at) < r.texts.size()) r.texts.erase(r.texts.begin() + at);
  if (!batch_ && shrinks) model_->EndRemoveColumns();
  if (!batch_) {
    model_->HeaderChanged();
    ApplyColumnWidths();
  }
}

void ListView::RowChanged(int row) {
  // Skipped while batching, as the closing reset redraws everything.
  if (!batch_ && row >= 0 && row < static_cast<int>(rows.size())) model_->RowChanged(row);
}

void ListView::NotifyChanged(int row, UINT oldState, UINT newState) {
  WndBridge* b = WndBridge::FromWidget(this);
  // Nothing is sent when the state did not change. row must be valid, since rows is read without a
  // check.
  if (!b || oldState == newState) return;
  NMLISTVIEW nm{};
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.iItem = row;
  nm.iSubItem = 0;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = LVIF_STATE;
  nm.lParam = rows[static_cast<size_t>(row)].data;
  b->NotifyParent(&nm.hdr);
}

void ListView::SetRowState(int row, UINT state, UINT mask) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  LvRow& r = rows[static_cast<size_t>(row)];
  UINT old = r.state;
  // Only bits in mask change: old 0x3 with state 0 and mask 0x2 gives 0x1.
  UINT now = (old & ~mask) | (state & mask);
  if (old == now) return;
  // A single-selection list keeps one selected row.
  if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && selectionMode() == QAbstractItemView::SingleSelection) {
    // Other selected rows are cleared first, by recursion, so their LVN_ITEMCHANGED goes out
    // before this row's.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (i != row && (rows[static_cast<size_t>(i)].state & LVIS_SELECTED)) SetRowState(i, 0, LVIS_SELECTED);
  }
  if (now & LVIS_FOCUSED) {
    // Focus is unique in any selection mode: the previously focused row loses it.
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
      if (i != row && (rows[static_cast<size_t>(i)].state & LVIS_FOCUSED)) SetRowState(i, 0, LVIS_FOCUSED);
  }
  r.state = now;
  if (!batch_) {
    // syncing_ marks the selection-model updates as coming from here, so selectionChanged and
    // currentChanged do not write states back.
    ++syncing_;
    if ((old ^ now) & LVIS_SELECTED)
      selectionModel()->select(model_->index(row, 0),
                               ((now & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                   QItemSelectionModel::Rows);
    // Losing focus does not clear Qt's current index; only gaining it moves the index.
    if ((old ^ now) & LVIS_FOCUSED && (now & LVIS_FOCUSED))
      selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
    --syncing_;
    RowChanged(row);
  }
  // Sent even during a batch.
  NotifyChanged(row, old, now);
}

void ListView::SyncSelection() {
  if (batch_) return;
  ++syncing_;
  // Rebuilds the whole selection from the state bits; if several rows are flagged focused, the
  // last one becomes current.
  QItemSelection sel;
  int current = -1;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    if (rows[static_cast<size_t>(i)].state & LVIS_SELECTED)
      sel.select(model_->index(i, 0), model_->index(i, model_->columnCount() - 1));
    if (rows[static_cast<size_t>(i)].state & LVIS_FOCUSED) current = i;
  }
  selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
  if (current >= 0) selectionModel()->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
  --syncing_;
}

void ListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (syncing_ || batch_) return;
  // The user changed the selection: bring the rows' states in step.
  std::vector<int> changed;
  // Qt reports cells, so a row appears once per column; sorting and removing duplicates leaves
  // each row once.
  for (const QModelIndex& i : deselected.indexes()) changed.push_back(i.row());
  for (const QModelIndex& i : selected.indexes()) changed.push_back(i.row());
  std::sort(changed.begin(), changed.end());
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (int row : changed) {
    if (row < 0 || row >= static_cast<int>(rows.size())) continue;
    // The row's final selection is read from the model rather than from the deltas.
    bool sel = selectionModel()->isRowSelected(row, QModelIndex());
    LvRow& r = rows[static_cast<size_t>(row)];
    UINT old = r.state;
    r.state = sel ? (old | LVIS_SELECTED) : (old & ~LVIS_SELECTED);
    // The mark moves to each newly selected row, ending at the highest one.
    if (sel) selectionMark = row;
    NotifyChanged(row, old, r.state);
  }
}

void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (syncing_ || batch_) return;
  // Focus moves from the previous row to the current one, each change notified.
  if (previous.isValid() && previous.row() < static_cast<int>(rows.size())) {
    LvRow& r = rows[static_cast<size_t>(previous.row())];
    UINT old = r.state;
    r.state &= ~LVIS_FOCUSED;
    NotifyChanged(previous.row(), old, r.state);
  }
  if (current.isValid() && current.row() < static_cast<int>(rows.size())) {
    LvRow& r = rows[static_cast<size_t>(current.row())];
    UINT old = r.state;
    r.state |= LVIS_FOCUSED;
    NotifyChanged(current.row(), old, r.state);
  }
}

QRect ListView::CellRect(int row, int col) const {
  // Icon view answers the item's grid cell whatever col is.
  if (iconView_) return IconCell(row).translated(viewport()->pos());
  QRect r = visualRect(model_->index(row, std::max(col, 0)));
  // col -1 asks for the whole row, from column 0 to the last column.
  if (col < 0 && !cols.empty()) {
    // The whole row.
    QRect last = visualRect(model_->index(row, static_cast<int>(cols.size()) - 1));
    r = r.united(last);
  }
  // Results are in widget coordinates, not viewport ones.
  return r.translated(viewport()->pos());
}

int ListView::RowAt(QPoint clientPoint, int* col) const {
  // clientPoint is in widget coordinates; indexAt wants viewport ones.
  QPoint vp = clientPoint - viewport()->pos();
  QModelIndex i = indexAt(vp);
  if (col) *col = i.isValid() ? i.column() : -1;
  return i.isValid() ? i.row() : -1;
}

void ListView::SendClick(UINT code, QPoint viewportPos) {
  WndBridge* b = WndBridge::FromWidget(this);
  if (!b) return;
  QModelIndex i = indexAt(viewportPos);
  NMITEMACTIVATE nm{};
  nm.hdr.code = code;
  nm.iItem = i.isValid() ? i.row() : -1;
  // A click away from items reports iItem -1 and sub-item 0; ptAction is in widget coordinates.
  nm.iSubItem = i.isValid() ? i.column() : 0;
  QPoint client = viewportPos + viewport()->pos();
  nm.ptAction = POINT{client.x(), client.y()};
  b->NotifyParent(&nm.hdr);
}

void ListView::mousePressEvent(QMouseEvent* e) {
  QTableView::mousePressEvent(e);
  // A tap beside the items of icon view clears the selection, as Windows
  // does (the table keeps it).
  if (iconView_ && e->button() == Qt::LeftButton && !(e->modifiers() & Qt::ControlModifier) &&
      !indexAt(e->position().toPoint()).isValid())
    clearSelection();
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
  QPoint pos = e->position().toPoint();
  QModelIndex i = indexAt(pos);
  if (!iconView_ && (exStyle & LVS_EX_CHECKBOXES) && i.isValid() && i.column() == 0) {
    QRect cell = visualRect(i);
    // The check box zone runs from the cell's left edge for 2 + 13 + 2 = 17 pixels.
    if (pos.x() >= cell.left() && pos.x() < cell.left() + 2 + kCheckSize + 2) {
      UINT st = rows[static_cast<size_t>(i.row())].state;
      // Index 2 toggles to 1; any other index, 0 included, becomes 2.
      UINT next = ((st & LVIS_STATEIMAGEMASK) >> 12) == 2 ? INDEXTOSTATEIMAGEMASK(1u) : INDEXTOSTATEIMAGEMASK(2u);
      SetRowState(i.row(), next, LVIS_STATEIMAGEMASK);
    }
  }
  QTableView::mouseReleaseEvent(e);
  // The check state changes before the table handles the release, so NM_CLICK sees the new state.
  if (e->button() == Qt::LeftButton) SendClick(NM_CLICK, pos);
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
  QTableView::mouseDoubleClickEvent(e);
  SendClick(NM_DBLCLK, e->position().toPoint());
}

void ListView::mouseMoveEvent(QMouseEvent* e) {
  QTableView::mouseMoveEvent(e);
  // Only while no button is held.
  if ((exStyle & LVS_EX_TRACKSELECT) && e->buttons() == Qt::NoButton) {
    // Track select: the row under the pen becomes the selected one.
    QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid() && !(rows[static_cast<size_t>(i.row())].state & LVIS_SELECTED)) {
      // Every other row is deselected before the hovered row is selected and focused.
      for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        if (r != i.row()) SetRowState(r, 0, LVIS_SELECTED);
      SetRowState(i.row(), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
  }
}

void ListView::paintEvent(QPaintEvent* e) {
  WndBridge* b = WndBridge::FromWidget(this);
  // Each paint starts clean: cached per-row answers cleared, the prepaint answer reset, and a
  // fresh transparent surface the widget's size, at least 1 by 1, given a CDC so the parent can
  // draw on it.
  rowLooks_.clear();
  prepaint_ = CDRF_DODEFAULT;
  surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  surface_.fill(Qt::transparent);
  surfaceDc_ = std::make_unique<CDC>();
  surfaceDc_->AttachImage(&surface_);
  // CDDS_PREPAINT goes out unless the bridge is silent; its answer decides in PrepareCell whether
  // per-item notifications follow.
  if (b && !b->silent) {
    NMLVCUSTOMDRAW nm{};
    nm.nmcd.hdr.code = NM_CUSTOMDRAW;
    nm.nmcd.dwDrawStage = CDDS_PREPAINT;
    nm.nmcd.hdc = surfaceDc_->GetSafeHdc();
    nm.nmcd.rc = RECT{0, 0, width(), height()};
    nm.clrText = textColor;
    nm.clrTextBk = textBkColor;
    prepaint_ = b->NotifyParent(&nm.nmcd.hdr);
  }
  // inPaint_ limits custom draw to this painting pass; the CDC is released afterwards.
  inPaint_ = true;
  if (iconView_)
    PaintIcons(e);
  else
    QTableView::paintEvent(e);
  inPaint_ = false;
  surfaceDc_.reset();
}

ListView::CellLook ListView::PrepareCell(int row, int col, const QRect& viewportRect) {
  CellLook look;
  look.text = textColor;
  look.textBk = textBkColor;
  WndBridge* b = WndBridge::FromWidget(this);
  // Outside painting, without a bridge, or when the prepaint answer did not ask for item
  // notifications, the list's own colors are used.
  if (!inPaint_ || !b || !(prepaint_ & CDRF_NOTIFYITEMDRAW) || !surfaceDc_) return look;
  auto it = rowLooks_.find(row);
  // CDDS_ITEMPREPAINT is sent once per row per paint; the answer and colors are cached for that
  // row's other cells.
  if (it == rowLooks_.end()) {
    NMLVCUSTOMDRAW nm{};
    nm.nmcd.hdr.code = NM_CUSTOMDRAW;
    nm.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    nm.nmcd.hdc = surfaceDc_->GetSafeHdc();
    QRect rr = CellRect(row, -1);
    nm.nmcd.rc = RECT{rr.left(), rr.top(), rr.left() + rr.width(), rr.top() + rr.height()};
    nm.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    nm.nmcd.uItemState = (rows[static_cast<size_t>(row)].state & LVIS_SELECTED) ? CDIS_SELECTED : 0;
    nm.nmcd.lItemlParam = rows[static_cast<size_t>(row)].data;
    nm.clrText = textColor;
    nm.clrTextBk = textBkColor;
    LRESULT r = b->NotifyParent(&nm.nmcd.hdr);
    CellLook rowLook;
    rowLook.text = nm.clrText;
    rowLook.textBk = nm.clrTextBk;
    rowLook.skip = (r & CDRF_SKIPDEFAULT) != 0;
    it = rowLooks_.emplace(row, std::make_pair(r, rowLook)).first;
  }
  look = it->second.second;
  // If the row answer asked for sub-item notifications, each cell gets its own, starting from the
  // row's colors, and its answer replaces the skip flag.
  if (it->second.first & CDRF_NOTIFYSUBITEMDRAW) {
    NMLVCUSTOMDRAW nm{};
    nm.nmcd.hdr.code = NM_CUSTOMDRAW;
    nm.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
    nm.nmcd.hdc = surfaceDc_->GetSafeHdc();
    QRect cr = viewportRect.translated(viewport()->pos());
    nm.nmcd.rc = RECT{cr.left(), cr.top(), cr.left() + cr.width(), cr.top() + cr.height()};
    nm.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    nm.nmcd.lItemlParam = rows[static_cast<size_t>(row)].data;
    nm.iSubItem = col;
    nm.clrText = look.text;
    nm.clrTextBk = look.textBk;
    LRESULT r = b->NotifyParent(&nm.nmcd.hdr);
    look.text = nm.clrText;
    look.textBk = nm.clrTextBk;
    look.skip = (r & CDRF_SKIPDEFAULT) != 0;
  }
  return look;
}

// ---------------------------------------------------------------- icon view

QSize ListView::IconSize() const {
  int cx = 0, cy = 0;
  // Without a normal image list, or with an empty icon size, the system icon size is used.
  if (normalImages && normalImages->GetIconSize(&cx, &cy) && cx > 0 && cy > 0) return QSize(cx, cy);
  return QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

QSize ListView::IconSpacing() const {
  const QSize icon = IconSize();
  // A spacing of 0 on an axis means icon size plus the margin there: with 32-pixel icons and
  // spacing (100, 0) the result is 100 by 75.
  return QSize(iconSpacing_.width() > 0 ? iconSpacing_.width() : icon.width() + kDefaultSpacingMargin,
               iconSpacing_.height() > 0 ? iconSpacing_.height() : icon.height() + kDefaultSpacingMargin);
}

DWORD ListView::SetIconSpacing(int cx, int cy) {
  const QSize old = IconSpacing();
  // Negative values are stored as 0, meaning default; the previous spacing is returned packed as
  // width low, height high.
  iconSpacing_ = QSize(std::max(cx, 0), std::max(cy, 0));
  Relayout();
  return MAKELONG(static_cast<WORD>(old.width()), static_cast<WORD>(old.height()));
}

// Whole cells per line, at least 1: a 300-pixel viewport with 75-pixel spacing gives 4.
int ListView::IconColumns() const { return std::max(1, viewport()->width() / std::max(1, IconSpacing().width())); }

QRect ListView::IconCell(int row) const {
  const QSize s = IconSpacing();
  const int n = IconColumns();
  // Items fill lines left to right in viewport coordinates: with 4 per line and 75-pixel spacing,
  // item 5 sits at (75, 75) less the scroll offset.
  return QRect((row % n) * s.width(), (row / n) * s.height() - verticalOffset(), s.width(), s.height());
}

// With 32-pixel icons the label starts 36 pixels into the cell.
int ListView::LabelTop() const { return kIconTop + IconSize().height() + kIconGap; }

QStringList ListView::LabelLines(int row, int* lineHeight) const {
  const QFontMetrics fm(font());
  if (lineHeight) *lineHeight = fm.height();
  const LvRow& r = rows[static_cast<size_t>(row)];
  const QString text = r.texts.empty() ? QString() : r.texts[0];
  // Empty text gives no lines.
  if (text.isEmpty()) return {};
  const int width = std::max(1, IconSpacing().width() - 4);
  // Lines that fit below the icon, kept between 1 and kLabelLines: spacing height 75, label top 36
  // and 16-pixel lines give (75 - 36 - 2) / 16 = 2.
  const int room = (IconSpacing().height() - LabelTop() - 2) / std::max(1, fm.height());
  const int most = std::clamp(room, 1, kLabelLines);
  QStringList lines = WrapText(text, fm, width, true);
  if (lines.size() > most) {
    // What does not fit ends in an ellipsis on the last line shown.
    const QString rest = lines.mid(most - 1).join(QChar(u' '));
    lines = lines.mid(0, most - 1);
    lines << fm.elidedText(rest, Qt::ElideRight, width);
  }
  return lines;
}

QRect ListView::LabelBox(int row, const QRect& cell) const {
  int lh = 0;
  const QStringList lines = LabelLines(row, &lh);
  const QFontMetrics fm(font());
  int w = 0;
  for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
  // The box is the widest line plus 4, capped at the cell width and centered; its height covers at
  // least one line even with no text.
  const int boxW = std::min(cell.width(), w + 4);
  const int boxH = std::max(1, static_cast<int>(lines.size())) * lh + 2;
  return QRect(cell.left() + (cell.width() - boxW) / 2, cell.top() + LabelTop(), boxW, boxH);
}

QRect ListView::ItemRect(int row, int code) const {
  // Report view: LVIR_BOUNDS is the whole row, any other code the first column's cell.
  if (!iconView_) return code == LVIR_BOUNDS ? CellRect(row, -1) : CellRect(row, 0);
  const QRect cell = IconCell(row);
  const QRect icon(cell.left(), cell.top(), cell.width(), LabelTop());
  QRect r = cell;
  // Icon view: LVIR_ICON is the strip above the label, LVIR_LABEL the label box, LVIR_SELECTBOUNDS
  // both together, anything else the whole cell.
  if (code == LVIR_ICON)
    r = icon;
  else if (code == LVIR_LABEL)
    r = LabelBox(row, cell);
  else if (code == LVIR_SELECTBOUNDS)
    r = icon.united(LabelBox(row, cell));
  return r.translated(viewport()->pos());
}

int ListView::HitItem(QPoint clientPoint, UINT* flags) const {
  if (flags) *flags = LVHT_NOWHERE;
  if (!iconView_) {
    const int row = RowAt(clientPoint, nullptr);
    // In report view any hit row counts as the label.
    if (flags && row >= 0) *flags = LVHT_ONITEMLABEL;
    return row;
  }
  const QModelIndex i = indexAt(clientPoint - viewport()->pos());
  if (!i.isValid()) return -1;
  // The whole cell answers for its item: the strip of the icon, and below it the label.
  if (flags) {
    // y is measured from the top of the item's cell.
    const int y = clientPoint.y() - viewport()->pos().y() - IconCell(i.row()).top();
    *flags = y < LabelTop() ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  }
  return i.row();
}

void ListView::Relayout() {
  // Only icon view needs this, and a batch defers it to SetBatch(false).
  if (!iconView_ || batch_) return;
  updateGeometries();
  viewport()->update();
}

QRect ListView::visualRect(const QModelIndex& index) const {
  if (!iconView_) return QTableView::visualRect(index);
  if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return QRect();
  return IconCell(index.row());
}

QModelIndex ListView::indexAt(const QPoint& p) const {
  if (!iconView_) return QTableView::indexAt(p);
  const QSize s = IconSpacing();
  // Points outside the viewport, right of the last full column or past the last item hit nothing.
  // With 75-pixel spacing, 4 per line and no scroll, (160, 10) gives item 2.
  if (p.x() < 0 || p.y() < 0 || p.x() >= viewport()->width() || p.y() >= viewport()->height()) return QModelIndex();
  const int n = IconColumns();
  const int col = p.x() / s.width();
  if (col >= n) return QModelIndex();
  const int row = (p.y() + verticalOffset()) / s.height();
  const long long item = static_cast<long long>(row) * n + col;
  if (item >= static_cast<long long>(rows.size())) return QModelIndex();
  return model_->index(static_cast<int>(item), 0);
}

void ListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!iconView_) {
    QTableView::scrollTo(index, hint);
    return;
  }
  if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return;
  QScrollBar* bar = verticalScrollBar();
  const QRect cell = IconCell(index.row());
  const int h = viewport()->height();
  // Positions are in content pixels: the cell's viewport top plus the scroll value.
  const int top = cell.top() + bar->value();
  int value = bar->value();
  switch (hint) {
    case PositionAtTop:
      value = top;
      break;
    case PositionAtBottom:
      value = top + cell.height() - h;
      break;
    case PositionAtCenter:
      value = top - (h - cell.height()) / 2;
      break;
    default:
      // EnsureVisible and any other hint scroll only when the cell is out of view; a cell below is
      // brought up to the bottom edge, but never so far that its top leaves the view.
      if (cell.top() < 0)
        value = top;
      else if (cell.bottom() >= h)
        value = std::min(top, top + cell.height() - h);
      break;
  }
  bar->setValue(value);
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (!iconView_) return QTableView::moveCursor(action, modifiers);
  const int count = static_cast<int>(rows.size());
  if (count == 0) return QModelIndex();
  const int cur = currentIndex().isValid() ? currentIndex().row() : -1;
  // Without a valid current item the first item is taken.
  if (cur < 0 || cur >= count) return model_->index(0, 0);
  const int n = IconColumns();
  const int perPage = std::max(1, viewport()->height() / std::max(1, IconSpacing().height()));
  // The last item of the current column.
  const int lastInColumn = cur + (count - 1 - cur) / n * n;
  // With 10 items, 4 per line and the cursor on 1, the last item in its column is 1 + (8 / 4) * 4
  // = 9.
  int next = cur;
  switch (action) {
    case MoveLeft:
    case MovePrevious:
      // Left and right stay within the current line; up and down move by a whole line.
      if (cur % n > 0) next = cur - 1;
      break;
    case MoveRight:
    case MoveNext:
      if (cur % n < n - 1 && cur + 1 < count) next = cur + 1;
      break;
    case MoveUp:
      if (cur >= n) next = cur - n;
      break;
    case MoveDown:
      if (cur + n < count) next = cur + n;
      break;
    case MovePageUp:
      // Page moves go perPage lines at once and stop at the first or last item of the current
      // column.
      next = std::max(cur % n, cur - perPage * n);
      break;
    case MovePageDown:
      next = std::min(lastInColumn, cur + perPage * n);
      break;
    case MoveHome:
      next = 0;
      break;
    case MoveEnd:
      next = count - 1;
      break;
  }
  return model_->index(next, 0);
}

// Icon view has no horizontal scrolling; its vertical offset is the scroll bar value in pixels.
int ListView::horizontalOffset() const { return iconView_ ? 0 : QTableView::horizontalOffset(); }

int ListView::verticalOffset() const { return iconView_ ? verticalScrollBar()->value() : QTableView::verticalOffset(); }

void ListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  if (!iconView_) {
    QTableView::setSelection(rect, flags);
    return;
  }
  const QRect r = rect.normalized();
  const int last = model_->columnCount() - 1;
  QItemSelection sel;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (IconCell(i).intersects(r)) sel.select(model_->index(i, 0), model_->index(i, last));
  selectionModel()->select(sel, flags);
}

QRegion ListView::visualRegionForSelection(const QItemSelection& selection) const {
  if (!iconView_) return QTableView::visualRegionForSelection(selection);
  QRegion region;
  for (const QItemSelectionRange& range : selection)
    for (int row = range.top(); row <= range.bottom() && row < static_cast<int>(rows.size()); ++row)
      region += IconCell(row);
  return region;
}

void ListView::updateGeometries() {
  if (!iconView_) {
    QTableView::updateGeometries();
    return;
  }
  // Icon view has no header, so the viewport keeps no margin for one.
  setViewportMargins(0, 0, 0, 0);
  const QSize s = IconSpacing();
  const int n = IconColumns();
  // Lines are rounded up: 10 items at 4 per line make 3 lines, and with 75-pixel spacing and a
  // 200-pixel viewport the scroll range is 0 to 25.
  const int lines = (static_cast<int>(rows.size()) + n - 1) / n;
  const int h = viewport()->height();
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(s.height());
  bar->setPageStep(std::max(1, h));
  bar->setRange(0, std::max(0, lines * s.height() - h));
  // No horizontal scrolling in icon view.
  horizontalScrollBar()->setRange(0, 0);
  // Calls QAbstractItemView directly, passing over the table's own geometry.
  QAbstractItemView::updateGeometries();
}

void ListView::scrollContentsBy(int dx, int dy) {
  if (!iconView_) {
    QTableView::scrollContentsBy(dx, dy);
    return;
  }
  // Cells are placed from the scroll value at paint time, so a repaint replaces pixel scrolling.
  viewport()->update();
}

void ListView::PaintIcons(QPaintEvent* e) {
  QPainter p(viewport());
  p.fillRect(e->rect(), Q(bkColor));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const QRect cell = IconCell(i);
    // Cells run downward in item order, so the first one below the viewport ends the loop.
    if (cell.top() >= viewport()->height()) break;
    if (!cell.intersects(e->rect())) continue;
    const CellLook look = PrepareCell(i, 0, cell);
    if (look.skip) {
      p.drawImage(cell, DrawSurface(), cell.translated(viewport()->pos()));
      continue;
    }
    DrawIconItem(p, i, cell, look);
  }
}

void ListView::DrawIconItem(QPainter& p, int row, const QRect& cell, const CellLook& look) {
  const LvRow& data = rows[static_cast<size_t>(row)];
  const bool selected = data.state & LVIS_SELECTED;
  const QColor highlight = Q(GetSysColor(COLOR_HIGHLIGHT));
  p.save();
  // Drawing is clipped to the cell so long labels and large icons stay inside it.
  p.setClipRect(cell);
  if (normalImages) {
    if (const QImage* img = normalImages->GetImage(data.image)) {
      // The icon is centered across the cell, kIconTop below its top.
      const QPoint at(cell.left() + (cell.width() - img->width()) / 2, cell.top() + kIconTop);
      if (selected) {
        // A selected icon is drawn half blended with the highlight.
        QImage tinted = img->convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter t(&tinted);
        t.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor half = highlight;
        half.setAlpha(128);
        t.fillRect(tinted.rect(), half);
        t.end();
        p.drawImage(at, tinted);
      } else {
        p.drawImage(at, *img);
      }
    }
  }
  int lh = 0;
  const QStringList lines = LabelLines(row, &lh);
  const QRect box = LabelBox(row, cell);
  // Selected labels fill with the highlight; others fill only when custom draw gave a text
  // background.
  if (selected)
    p.fillRect(box, highlight);
  else if (look.textBk != CLR_DEFAULT && look.textBk != CLR_NONE)
    p.fillRect(box, Q(look.textBk));
  p.setFont(font());
  p.setPen(selected ? Q(GetSysColor(COLOR_HIGHLIGHTTEXT)) : Q(look.text));
  int y = box.top() + 1;
  for (const QString& line : lines) {
    // Each line is centered over the full cell width.
    p.drawText(QRect(cell.left(), y, cell.width(), lh), static_cast<int>(Qt::AlignHCenter | Qt::AlignTop), line);
    y += lh;
  }
  // The dotted focus box is drawn only while the list itself has focus.
  if ((data.state & LVIS_FOCUSED) && hasFocus()) {
    QPen dots(selected ? Q(GetSysColor(COLOR_HIGHLIGHTTEXT)) : Q(look.text));
    dots.setStyle(Qt::DotLine);
    p.setPen(dots);
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(0, 0, -1, -1));
  }
  p.restore();
}

// Creates the list widget for the given style under parent.
QWidget* MakeListView(DWORD style, QWidget* parent) { return new ListView(style, parent); }

}  // namespace platform

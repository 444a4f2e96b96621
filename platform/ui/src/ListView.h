// The widget behind CListCtrl: rows kept in plain vectors, drawn cell by
// cell with the owner's custom-draw answers. Report, list and small-icon
// views show rows; icon view lays the items out in a grid of cells the size
// of the icon spacing, each icon above its label.
#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QStyledItemDelegate>
#include <QTableView>
#include <map>
#include <vector>

#include "platform/Controls.h"

#ifndef LVM_FIRST
#define LVM_FIRST 0x1000u
#define LVM_GETITEMRECT (LVM_FIRST + 14u)
#define LVM_GETITEMPOSITION (LVM_FIRST + 16u)
#define LVM_HITTEST (LVM_FIRST + 18u)
#define LVM_GETITEMSPACING (LVM_FIRST + 51u)
#define LVM_SETICONSPACING (LVM_FIRST + 53u)
#endif
#ifndef LVIR_SELECTBOUNDS
#define LVIR_SELECTBOUNDS 3
#endif

namespace platform {

struct LvColumn {
  QString text;
  int fmt = LVCFMT_LEFT;
  int width = 60;
};

struct LvRow {
  std::vector<QString> texts;
  int image = -1;
  LPARAM data = 0;
  UINT state = 0;  // LVIS_SELECTED, LVIS_FOCUSED and the state image (check box)
};

class ListView;

class ListModel : public QAbstractTableModel {
 public:
  explicit ListModel(ListView* view) : view_(view) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // Wrappers so that the view can announce changes.
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void BeginInsertRows(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
  void EndInsertRows() { endInsertRows(); }
  void BeginRemoveRows(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
  void EndRemoveRows() { endRemoveRows(); }
  void BeginInsertColumns(int first, int last) { beginInsertColumns(QModelIndex(), first, last); }
  void EndInsertColumns() { endInsertColumns(); }
  void BeginRemoveColumns(int first, int last) { beginRemoveColumns(QModelIndex(), first, last); }
  void EndRemoveColumns() { endRemoveColumns(); }
  void RowChanged(int row);
  void HeaderChanged() { headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }

 private:
  ListView* view_;
};

class ListDelegate : public QStyledItemDelegate {
 public:
  explicit ListDelegate(ListView* view) : view_(view) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  ListView* view_;
};

class ListView : public QTableView {
 public:
  ListView(DWORD style, QWidget* parent);
  ~ListView() override;

  std::vector<LvColumn> cols;
  std::vector<LvRow> rows;
  DWORD exStyle = 0;
  CImageList* normalImages = nullptr;  // icon view
  CImageList* smallImages = nullptr;
  CImageList* stateImages = nullptr;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF textBkColor = CLR_DEFAULT;
  int selectionMark = -1;

  ListModel* Model() const { return model_; }
  void ApplyStyle(DWORD style);
  void ApplyExStyle(DWORD ex);
  void SetBatch(bool on);
  bool Batching() const { return batch_; }
  int RowHeight() const;
  void UpdateRowHeight();
  void ApplyColumnWidths();

  // Icon view (LVS_ICON): the items in cells of the icon spacing, left to
  // right, wrapping at the client width, scrolled vertically.
  bool IconView() const { return iconView_; }
  // The spacing in use: the one set, or the default for the icon size.
  QSize IconSpacing() const;
  // Sets the spacing; 0 or -1 on an axis restores that axis's default.
  // Returns the previous spacing as MAKELONG(cx, cy).
  DWORD SetIconSpacing(int cx, int cy);
  QSize IconSize() const;
  int IconColumns() const;
  // Viewport rectangle of an item's cell, scrolled.
  QRect IconCell(int row) const;
  // Client rectangle of a part of an item (LVIR_BOUNDS, LVIR_ICON,
  // LVIR_LABEL, LVIR_SELECTBOUNDS), in every view.
  QRect ItemRect(int row, int code) const;
  // The item under a client point and where on it (LVHT_*), or -1.
  int HitItem(QPoint clientPoint, UINT* flags) const;
  // Lays the items out again after a change of items, size or spacing.
  void Relayout();

  // Row bookkeeping that keeps the view in step (or waits while batching).
  void InsertRow(int at, LvRow row);
  void RemoveRow(int at);
  void RemoveAll();
  void InsertColumn(int at, LvColumn col);
  void RemoveColumn(int at);
  void RowChanged(int row);
  // Changes the state bits of a row, selects it in the view and tells the
  // parent (LVN_ITEMCHANGED) as Windows does for every state change.
  void SetRowState(int row, UINT state, UINT mask);
  void SyncSelection();
  // The whole control's client rectangle of a cell (header included).
  QRect CellRect(int row, int col) const;
  int RowAt(QPoint clientPoint, int* col) const;

  // Icon view's answers to the item view's questions; the table's own in
  // the other views.
  QRect visualRect(const QModelIndex& index) const override;
  QModelIndex indexAt(const QPoint& p) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

  // Custom drawing, within one paint.
  struct CellLook {
    bool skip = false;
    COLORREF text = 0;
    COLORREF textBk = CLR_DEFAULT;
  };
  CellLook PrepareCell(int row, int col, const QRect& viewportRect);
  const QImage& DrawSurface() const { return surface_; }

  // In-place label editing: an edit over the cell, ended by Enter or by
  // leaving it (with its text) or Escape (without), then LVN_ENDLABELEDIT
  // to the parent.
  CEdit* StartLabelEdit(int row, int col);
  void EndLabelEdit(bool withText);
  CEdit* LabelEdit() const { return labelEdit_.get(); }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void PaintIcons(QPaintEvent* e);
  void DrawIconItem(QPainter& p, int row, const QRect& cell, const CellLook& look);
  // The label's lines as drawn in a cell, and the box around them
  // (viewport coordinates).
  QStringList LabelLines(int row, int* lineHeight) const;
  QRect LabelBox(int row, const QRect& cell) const;
  // Top of the label under the icon, from the cell's top.
  int LabelTop() const;
  // The list's own scroll bars tell the list (WM_HSCROLL, WM_VSCROLL).
  void SendOwnScroll(bool horizontal, int action);
  void NotifyChanged(int row, UINT oldState, UINT newState);
  void NotifyRow(UINT code, int row);
  void SendClick(UINT code, QPoint viewportPos);
  ListModel* model_;
  ListDelegate* delegate_;
  bool batch_ = false;
  int syncing_ = 0;
  // custom draw of the paint in progress
  bool inPaint_ = false;
  LRESULT prepaint_ = 0;
  std::map<int, std::pair<LRESULT, CellLook>> rowLooks_;
  QImage surface_;
  std::unique_ptr<CDC> surfaceDc_;
  std::unique_ptr<CEdit> labelEdit_;
  int editRow_ = -1;
  int editCol_ = 0;
  bool endingEdit_ = false;
  bool iconView_ = false;
  QSize iconSpacing_;  // 0 on an axis: the default
};

QWidget* MakeListView(DWORD style, QWidget* parent);
// The SB_ code of a Qt slider action, or -1 for none (scroll bars and the
// list's own bars).
int ScrollCodeOfAction(int action);

}  // namespace platform

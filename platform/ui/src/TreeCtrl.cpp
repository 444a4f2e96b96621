#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"
#include "platform/Gdi.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
QTreeWidget* T(const CWnd* w) { return qobject_cast<QTreeWidget*>(w->GetWidget()); }
// A plain cast with no check that the pointer belongs to this tree.
QTreeWidgetItem* I(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }
HTREEITEM H(QTreeWidgetItem* i) { return reinterpret_cast<HTREEITEM>(i); }
// These handles mark positions, not items, so the item methods reject them or treat them as the
// root.
bool Special(HTREEITEM h) { return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT; }
}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"SysTreeView32", nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const char16_t* text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(text, -1, -1, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const char16_t* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after) {
  QTreeWidget* t = T(this);
  if (!t) return nullptr;
  platform::Silence quiet(bridge_);
  auto* item = new QTreeWidgetItem(QStringList(platform::QStringOf(text)));
  // Run before insertion; with no image list or image -1 the item gets an empty icon.
  SetItemImage(H(item), image, selectedImage);
  // The style is read when the item is inserted, so items added before TVS_CHECKBOXES was set get
  // no check box.
  if (GetStyle() & TVS_CHECKBOXES) item->setCheckState(0, Qt::Unchecked);
  QTreeWidgetItem* p = (parent == nullptr || parent == TVI_ROOT) ? nullptr : I(parent);
  int count = p ? p->childCount() : t->topLevelItemCount();
  // The default is to append, which covers TVI_LAST, a null after and any after that is not found.
  int at = count;
  if (after == TVI_FIRST) {
    at = 0;
  } else if (after == TVI_SORT) {
    // Sorted insert scans the siblings case-insensitively and stops at the first greater title.
    // With "apple" and "Cherry", "banana" goes to 1; equal titles go after the existing ones.
    at = 0;
    while (at < count) {
      QTreeWidgetItem* c = p ? p->child(at) : t->topLevelItem(at);
      if (QString::compare(c->text(0), item->text(0), Qt::CaseInsensitive) > 0) break;
      ++at;
    }
  } else if (after && !Special(after)) {
    // An after that is not a child of this parent gives -1 and the item is appended.
    int i = p ? p->indexOfChild(I(after)) : t->indexOfTopLevelItem(I(after));
    if (i >= 0) at = i + 1;
  }
  if (p)
    p->insertChild(at, item);
  else
    t->insertTopLevelItem(at, item);
  return H(item);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  QTreeWidget* t = T(this);
  if (!t || !item) return FALSE;
  // TVI_ROOT stands for the whole tree.
  if (item == TVI_ROOT) return DeleteAllItems();
  platform::Silence quiet(bridge_);
  // Deleting a QTreeWidgetItem detaches it from the tree and deletes its children too.
  delete I(item);
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  QTreeWidget* t = T(this);
  if (!t) return FALSE;
  platform::Silence quiet(bridge_);
  t->clear();
  return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  return item && !Special(item) ? platform::CStringOf(I(item)->text(0)) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char16_t* text) {
  if (!item || Special(item)) return FALSE;
  I(item)->setText(0, platform::QStringOf(text));
  return TRUE;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  if (!item || Special(item)) return FALSE;
  // Data that was never set reads back as 0 in GetItemData.
  I(item)->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  if (!item || Special(item)) return 0;
  return static_cast<DWORD_PTR>(I(item)->data(0, Qt::UserRole).toULongLong());
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  QTreeWidget* t = T(this);
  return t && t->topLevelItemCount() > 0 ? H(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
  // A null handle or TVI_ROOT asks for the first top-level item.
  if (!item || item == TVI_ROOT) return GetRootItem();
  return I(item)->childCount() > 0 ? H(I(item)->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
  QTreeWidget* t = T(this);
  if (!t || !item || Special(item)) return nullptr;
  QTreeWidgetItem* p = I(item)->parent();
  // Top-level items have no parent item, so their index comes from the widget.
  int i = p ? p->indexOfChild(I(item)) : t->indexOfTopLevelItem(I(item));
  int n = p ? p->childCount() : t->topLevelItemCount();
  // An index of -1, for an item not in this tree, also gives null.
  if (i < 0 || i + 1 >= n) return nullptr;
  return H(p ? p->child(i + 1) : t->topLevelItem(i + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const {
  QTreeWidget* t = T(this);
  if (!t || !item || Special(item)) return nullptr;
  QTreeWidgetItem* p = I(item)->parent();
  int i = p ? p->indexOfChild(I(item)) : t->indexOfTopLevelItem(I(item));
  if (i <= 0) return nullptr;
  return H(p ? p->child(i - 1) : t->topLevelItem(i - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
  // Top-level items return null, since their parent item is null.
  return item && !Special(item) ? H(I(item)->parent()) : nullptr;
}

// Codes other than the six below return null.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  switch (code) {
    case TVGN_ROOT:
      return GetRootItem();
    case TVGN_NEXT:
      return GetNextSiblingItem(item);
    case TVGN_PREVIOUS:
      return GetPrevSiblingItem(item);
    case TVGN_PARENT:
      return GetParentItem(item);
    case TVGN_CHILD:
      return GetChildItem(item);
    case TVGN_CARET:
      return GetSelectedItem();
    default:
      return nullptr;
  }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  QTreeWidget* t = T(this);
  // The current item is returned, which may differ from the selected set.
  return t ? H(t->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
  QTreeWidget* t = T(this);
  // Past this check TRUE is returned for any handle; a null or special handle clears the current
  // item.
  if (!t) return FALSE;
  // Selecting by program tells the parent as well (TVN_SELCHANGED).
  t->setCurrentItem(item && !Special(item) ? I(item) : nullptr);
  return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  if (!item || Special(item)) return FALSE;
  QTreeWidgetItem* i = I(item);
  // Codes other than the three below leave the item unchanged but still return TRUE.
  if (code == TVE_EXPAND)
    i->setExpanded(true);
  else if (code == TVE_COLLAPSE)
    i->setExpanded(false);
  else if (code == TVE_TOGGLE)
    i->setExpanded(!i->isExpanded());
  return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  // For null or a special handle, whether the tree has any top-level item.
  if (!item || Special(item)) return GetRootItem() != nullptr;
  return I(item)->childCount() > 0;
}

UINT CTreeCtrl::GetCount() const {
  QTreeWidget* t = T(this);
  if (!t) return 0;
  UINT n = 0;
  // Counts every item, collapsed ones included: two top-level items with three children each give
  // 8.
  std::function<void(QTreeWidgetItem*)> count = [&](QTreeWidgetItem* i) {
    ++n;
    for (int k = 0; k < i->childCount(); ++k) count(i->child(k));
  };
  for (int k = 0; k < t->topLevelItemCount(); ++k) count(t->topLevelItem(k));
  return n;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const {
  // Only Qt::Checked counts; a partly checked item reads as FALSE.
  return item && !Special(item) && I(item)->checkState(0) == Qt::Checked;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
  if (!item || Special(item)) return FALSE;
  I(item)->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
  return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  QTreeWidget* t = T(this);
  if (!t || !item || Special(item)) return FALSE;
  t->scrollToItem(I(item));
  return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
  // Only the normal list is kept; other kinds return null and store nothing.
  if (kind != TVSIL_NORMAL) return nullptr;
  CImageList* old = images_;
  // Icons of items already in the tree stay as they are; the new list applies to later inserts and
  // SetItemImage calls.
  images_ = list;
  return old;
}

// The item shows the normal list's image; the selection does not change it.
BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int) {
  if (!item || Special(item)) return FALSE;
  // No list, a negative index or a null image from the list clears the icon.
  const QImage* img = images_ && image >= 0 ? images_->GetImage(image) : nullptr;
  I(item)->setIcon(0, img ? QIcon(QPixmap::fromImage(*img)) : QIcon());
  return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint p, UINT* flags) const {
  QTreeWidget* t = T(this);
  if (!t) return nullptr;
  // The point is in the widget's coordinates and is moved into the viewport's by subtracting its
  // position: (10,20) with the viewport at (1,1) is looked up at (9,19).
  QTreeWidgetItem* i = t->itemAt(QPoint(p.x, p.y) - t->viewport()->pos());
  // flags gets one fixed value when an item lies under the point and another when none does.
  if (flags) *flags = i ? 0x0004u : 0x0001u;
  return H(i);
}

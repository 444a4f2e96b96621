/*
 * Runs the tab control on a TabWidget whose QTabBar holds the tabs, their titles and, as tab data,
 * each tab's lParam. Calls that change the bar hold a platform::Silence on the bridge for their
 * duration. Insertion gives the bar its compact style sheet on first use and keeps the selected
 * tab the same tab. Rectangles are reported in the TabWidget's coordinates by shifting from the
 * bar's own.
 */
#include <QTabBar>

#include "ControlWidgets.h"
#include "UiInternal.h"
#include "WndBridge.h"
#include "platform/Controls.h"
#include "platform/Screen.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {
// Null when the window has no TabWidget; every caller checks this except the TCITEM insert, which
// runs only after a successful insert.
platform::TabWidget* T(const CWnd* w) { return dynamic_cast<platform::TabWidget*>(w->GetWidget()); }

// The controller's tabs are as wide as their titles with a few pixels on
// each side: the pages' tab rows fit their dialogs, so no tab is reached
// only through the bar's scroll arrows.
void MakeTabsCompact(QTabBar* bar) {
  // A bar that already has a style sheet keeps it, so the sheet is set once and one set elsewhere
  // wins.
  if (!bar->styleSheet().isEmpty()) return;
  const int s = platform::GetScreenScale();
  // Sizes scale with the screen: at scale 2 the padding is 4px by 6px and the gap between tabs
  // 2px.
  bar->setStyleSheet(QStringLiteral("QTabBar::tab { padding: %1px %2px; border: 1px solid #808080; border-bottom: none;"
                                    " background: #d4d0c8; margin-right: %3px; }"
                                    " QTabBar::tab:selected { background: white; }")
                         .arg(2 * s)
                         .arg(3 * s)
                         .arg(s));
}
}  // namespace

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(u"SysTabControl32", nullptr, style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int item, const char16_t* text) {
  platform::TabWidget* t = T(this);
  // Negative indexes fail; indexes past the end append, e.g. item 10 with 3 tabs inserts at 3.
  if (!t || item < 0) return -1;
  platform::Silence quiet(bridge_);
  MakeTabsCompact(t->bar);
  // With tabs 0..2 and tab 1 selected, inserting at 0 gives keep 1 >= at 0, so index 2 is
  // selected: the same tab.
  int keep = t->bar->currentIndex();
  int at = t->bar->insertTab(std::min(item, t->bar->count()), platform::QStringOf(text));
  // The first tab becomes the selection; inserting others moves nothing.
  if (keep >= 0) t->bar->setCurrentIndex(keep >= at ? keep + 1 : keep);
  // Height follows the bar's size hint after each insert, so the bar fits the compact padding.
  t->bar->resize(t->width(), t->bar->sizeHint().height());
  return at;
}

LONG CTabCtrl::InsertItem(int item, const char16_t* text, int) { return InsertItem(item, text); }

LONG CTabCtrl::InsertItem(int item, TCITEM* tab) {
  if (!tab) return -1;
  // Without TCIF_TEXT the tab gets an empty title.
  LONG at = InsertItem(item, (tab->mask & TCIF_TEXT) ? tab->pszText : u"");
  if (at >= 0 && (tab->mask & TCIF_PARAM)) T(this)->bar->setTabData(at, QVariant::fromValue<qlonglong>(tab->lParam));
  return at;
}

BOOL CTabCtrl::DeleteItem(int item) {
  platform::TabWidget* t = T(this);
  // Out-of-range indexes return FALSE and leave the bar as it is.
  if (!t || item < 0 || item >= t->bar->count()) return FALSE;
  platform::Silence quiet(bridge_);
  t->bar->removeTab(item);
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  platform::TabWidget* t = T(this);
  if (!t) return FALSE;
  platform::Silence quiet(bridge_);
  while (t->bar->count() > 0) t->bar->removeTab(0);
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  platform::TabWidget* t = T(this);
  return t ? t->bar->count() : 0;
}

int CTabCtrl::GetCurSel() const {
  platform::TabWidget* t = T(this);
  return t ? t->bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int item) {
  platform::TabWidget* t = T(this);
  // An invalid index returns -1 and keeps the current selection; otherwise the old index is
  // returned.
  if (!t || item < 0 || item >= t->bar->count()) return -1;
  platform::Silence quiet(bridge_);
  int old = t->bar->currentIndex();
  t->bar->setCurrentIndex(item);
  return old;
}

// Focus and selection are the same tab here.
int CTabCtrl::GetCurFocus() const { return GetCurSel(); }
void CTabCtrl::SetCurFocus(int item) { SetCurSel(item); }

BOOL CTabCtrl::GetItemRect(int item, LPRECT r) const {
  platform::TabWidget* t = T(this);
  if (!t || !r || item < 0 || item >= t->bar->count()) return FALSE;
  // tabRect is in the bar's coordinates; adding the bar's position gives the widget's. A tab at
  // (0,0) sized 60x20 on a bar at (0,0) becomes {0,0,60,20}.
  QRect q = t->bar->tabRect(item).translated(t->bar->pos());
  *r = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
  return TRUE;
}

// TRUE grows a display area into the window area: the bar's height above and 2 pixels on each
// other side. FALSE shrinks it: with a bar 24 high, {0,0,200,100} becomes {2,24,198,98}.
void CTabCtrl::AdjustRect(BOOL larger, LPRECT r) {
  platform::TabWidget* t = T(this);
  if (!t || !r) return;
  int h = t->bar->sizeHint().height();
  if (larger) {
    r->top -= h;
    r->left -= 2;
    r->right += 2;
    r->bottom += 2;
  } else {
    r->top += h;
    r->left += 2;
    r->right -= 2;
    r->bottom -= 2;
  }
}

BOOL CTabCtrl::GetItem(int item, TCITEM* tab) const {
  platform::TabWidget* t = T(this);
  if (!t || !tab || item < 0 || item >= t->bar->count()) return FALSE;
  if ((tab->mask & TCIF_TEXT) && tab->pszText && tab->cchTextMax > 0) {
    CString s = platform::CStringOf(t->bar->tabText(item));
    // Copies at most cchTextMax-1 characters and always terminates: "Settings" with cchTextMax 5
    // gives "Sett".
    int n = std::min(s.GetLength(), tab->cchTextMax - 1);
    for (int i = 0; i < n; ++i) tab->pszText[i] = s[i];
    tab->pszText[n] = 0;
  }
  // A tab inserted without TCIF_PARAM has no data, which reads as 0.
  if (tab->mask & TCIF_PARAM) tab->lParam = static_cast<LPARAM>(t->bar->tabData(item).toLongLong());
  return TRUE;
}

BOOL CTabCtrl::SetItem(int item, TCITEM* tab) {
  platform::TabWidget* t = T(this);
  if (!t || !tab || item < 0 || item >= t->bar->count()) return FALSE;
  if (tab->mask & TCIF_TEXT) t->bar->setTabText(item, platform::QStringOf(tab->pszText));
  if (tab->mask & TCIF_PARAM) t->bar->setTabData(item, QVariant::fromValue<qlonglong>(tab->lParam));
  return TRUE;
}

// Image lists are not used; the call returns null.
CImageList* CTabCtrl::SetImageList(CImageList*) { return nullptr; }

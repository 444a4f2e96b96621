/*
 * Colours are kept by row index in m_rowColors and applied during custom draw. The reflected
 * insert and delete notices renumber the map so each colour stays with its row.
 */
#include "common/ColorListCtrl.h"

IMPLEMENT_DYNAMIC(CColorListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CColorListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_REFLECT_EX(LVN_INSERTITEM, OnInsertItem)
ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, OnDeleteItem)
ON_NOTIFY_REFLECT_EX(LVN_DELETEALLITEMS, OnDeleteAllItems)
END_MESSAGE_MAP()

void CColorListCtrl::SetItemBkColor(int row, COLORREF colour) {
  if (row < 0) return;
  m_rowColors[static_cast<DWORD>(row)] = colour;
  // Redraws just that row and paints at once rather than at the next paint.
  RedrawItems(row, row);
  UpdateWindow();
}

COLORREF CColorListCtrl::GetItemBkColor(int row) const {
  auto it = m_rowColors.find(static_cast<DWORD>(row));
  return it == m_rowColors.end() ? CLR_NONE : it->second;
}

void CColorListCtrl::OnCustomDraw(NMHDR* hdr, LRESULT* result) {
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
  *result = CDRF_DODEFAULT;
  // Asking for item notifications at prepaint is what makes the item stage, where the row's text
  // background is set, arrive at all.
  if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    auto it = m_rowColors.find(static_cast<DWORD>(cd->nmcd.dwItemSpec));
    if (it != m_rowColors.end()) cd->clrTextBk = it->second;
  }
}

// Colours move with their rows when rows come and go, so a coloured step
// stays coloured whatever is inserted or deleted above it.
BOOL CColorListCtrl::OnInsertItem(NMHDR* hdr, LRESULT*) {
  const auto at = static_cast<DWORD>(reinterpret_cast<NMLISTVIEW*>(hdr)->iItem);
  std::map<DWORD, COLORREF> moved;
  // Rows at or after the insert point move down one: colours at 2 and 5 with an insert at 3 become
  // 2 and 6.
  for (const auto& [row, colour] : m_rowColors) moved[row >= at ? row + 1 : row] = colour;
  m_rowColors.swap(moved);
  // FALSE lets the parent window receive the notice as well.
  return FALSE;
}

BOOL CColorListCtrl::OnDeleteItem(NMHDR* hdr, LRESULT*) {
  const auto at = static_cast<DWORD>(reinterpret_cast<NMLISTVIEW*>(hdr)->iItem);
  std::map<DWORD, COLORREF> moved;
  for (const auto& [row, colour] : m_rowColors) {
    // The deleted row's colour goes with it and later rows move up, so deleting row 2 turns
    // colours at 2 and 5 into one at 4.
    if (row == at) continue;
    moved[row > at ? row - 1 : row] = colour;
  }
  m_rowColors.swap(moved);
  return FALSE;
}

BOOL CColorListCtrl::OnDeleteAllItems(NMHDR*, LRESULT*) {
  m_rowColors.clear();
  return FALSE;
}

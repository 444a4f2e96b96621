/*
 * Paints column 1 of each row as a swatch of the colour held in the row's item data, using
 * custom-draw notifications that the list reflects to itself. It also stores edited label text in
 * the item, and takes the keyboard focus before either scroll bar moves.
 */
#include "common/ListCtrlEx.h"

IMPLEMENT_DYNAMIC(CListCtrlEx, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlEx, CListCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CListCtrlEx::OnCustomDraw(NMHDR* hdr, LRESULT* result) {
  auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
  *result = CDRF_DODEFAULT;
  const DWORD stage = cd->nmcd.dwDrawStage;
  // Each stage asks for the next finer one: the whole paint asks for items, and each item asks for
  // its subitems. Only subitem 1 is drawn here; every other cell keeps the default drawing.
  if (stage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (stage == CDDS_ITEMPREPAINT) {
    *result = CDRF_NOTIFYSUBITEMDRAW;
  } else if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM) && cd->iSubItem == 1) {
    CDC* dc = CDC::FromHandle(cd->nmcd.hdc);
    const int row = static_cast<int>(cd->nmcd.dwItemSpec);
    const auto colour = static_cast<COLORREF>(GetItemData(row));
    CRect bounds;
    // Without a DC or cell bounds, the preset CDRF_DODEFAULT stands and the control draws the cell
    // itself.
    if (!dc || !GetSubItemRect(row, 1, LVIR_BOUNDS, bounds)) return;
    // A box in the DC's pen and brush, filled inside with the row's colour.
    CRect box(bounds.left + 1, bounds.top, bounds.right, bounds.bottom - 1);
    dc->Rectangle(&box);
    box.DeflateRect(1, 1);
    dc->FillSolidRect(&box, colour);
    *result = CDRF_SKIPDEFAULT;
  }
}

void CListCtrlEx::OnEndLabelEdit(NMHDR* hdr, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
  // A null text means the edit was cancelled, and the item keeps its old text.
  if (info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
  *result = 0;
}

// Scrolling first gives the list the keyboard focus.
void CListCtrlEx::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (GetFocus() != this) SetFocus();
  CListCtrl::OnHScroll(code, pos, bar);
}

void CListCtrlEx::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (GetFocus() != this) SetFocus();
  CListCtrl::OnVScroll(code, pos, bar);
}

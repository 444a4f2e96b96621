/*
 * Draws a large owner-drawn tile: the face is filled 3 pixels inside the edge, the icon is centred
 * across the top, and the caption is centred in a fixed bottom strip. A press turns the face green
 * and shifts both icon and caption by one pixel.
 */
#include "common/IconButton_Big.h"

IMPLEMENT_DYNAMIC(CIconButton_Big, CButton)

void CIconButton_Big::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  CRect r(dis->rcItem);
  const bool pressed = dis->itemState & ODS_SELECTED;
  // A big button keeps its text colour when disabled.
  COLORREF face = pressed ? RGB(0, 255, 0) : GetSysColor(COLOR_BTNFACE);
  COLORREF text = pressed ? RGB(255, 0, 255) : GetSysColor(COLOR_BTNTEXT);
  // With style bit 0x8000 clear, focus shows only as a one-pixel border in the face colour.
  if (!(GetStyle() & 0x8000) && (dis->itemState & ODS_FOCUS)) {
    dc->FillSolidRect(r.left, r.top, r.Width(), 1, face);
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, face);
    dc->FillSolidRect(r.left, r.top, 1, r.Height(), face);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), face);
  }
  CRect inner = r;
  inner.DeflateRect(3, 3);
  dc->FillSolidRect(&inner, face);
  int shift = pressed ? 1 : 0;
  if (buttonIcon) {
    // The +1 rounds an odd gap to the right: a width of 101 with cx 48 gives left 27.
    int left = r.left + (r.Width() - cx + 1) / 2;
    DrawIconEx(dis->hDC, left + shift, r.top + shift, buttonIcon, cx, cy, 0, nullptr, DI_NORMAL);
  }
  CString caption;
  GetWindowText(caption);
  // The caption strip is 45 pixels at every screen size.
  CRect strip(r.left, r.bottom - 45, r.right, r.bottom);
  strip.OffsetRect(shift, shift);
  dc->SetTextColor(text);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(caption, &strip, DT_CENTER | DT_TOP | DT_SINGLELINE);
  dc->SetBkMode(oldMode);
}

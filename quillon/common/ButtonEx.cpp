#include "common/ButtonEx.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

IMPLEMENT_DYNAMIC(CButtonEx, CButton)

BEGIN_MESSAGE_MAP(CButtonEx, CButton)
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CButtonEx::CButtonEx() { SetDefaultColors(FALSE); }

DWORD CButtonEx::SetFlat(BOOL flat, BOOL repaintNow) {
  flatLook = flat;
  if (repaintNow && GetSafeHwnd()) Invalidate(TRUE);
  return 0;
}

void CButtonEx::SetTextColor(COLORREF colour) {
  normalText = colour;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

DWORD CButtonEx::SetDefaultColors(BOOL repaintNow) {
  hoverFace = normalFace = focusFace = GetSysColor(COLOR_BTNFACE);
  hoverText = normalText = focusText = GetSysColor(COLOR_BTNTEXT);
  if (repaintNow && GetSafeHwnd()) Invalidate(TRUE);
  return 0;
}

void CButtonEx::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  if ((GetStyle() & 0x1F) == BS_DEFPUSHBUTTON) isDefault = TRUE;
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);
  // Hover tracking needs the pointer's moves without a button down.
  if (QWidget* w = GetWidget()) w->setMouseTracking(true);
}

// Quick taps count as separate presses.
void CButtonEx::OnLButtonDblClk(UINT flags, CPoint point) {
  SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CButtonEx::OnMouseMove(UINT flags, CPoint point) {
  CButton::OnMouseMove(flags, point);
  if (((flags & MK_LBUTTON) && !hovered) || !flatLook) return;
  QWidget* w = GetWidget();
  if (w && QApplication::widgetAt(QCursor::pos()) == w && !hovered) {
    hovered = TRUE;
    Invalidate(TRUE);
  }
}

DWORD CButtonEx::DrawFace(CDC* dc, CRect& r) {
  COLORREF face = (hovered || lastPressed) ? hoverFace : (lastFocused ? focusFace : normalFace);
  dc->FillSolidRect(&r, face);
  return 0;
}

DWORD CButtonEx::DrawBorder(CDC* dc, CRect& r) {
  if (lastPressed)
    dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  else
    dc->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  return 0;
}

void CButtonEx::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  const CRect item(dis->rcItem);
  CRect r = item;
  lastPressed = (dis->itemState & ODS_SELECTED) != 0;
  lastFocused = (dis->itemState & ODS_FOCUS) != 0;
  lastDisabled = (dis->itemState & ODS_DISABLED) != 0;
  int oldMode = dc->SetBkMode(TRANSPARENT);
  if (!flatLook && (lastFocused || isDefault)) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&r, &black);
    r.DeflateRect(1, 1);
  }
  DrawFace(dc, r);
  // The drop-down arrow.
  CRect a = r;
  a.DeflateRect(4, 4);
  int x = a.right - 7, y = (a.top + a.bottom) / 2;
  POINT tri[3] = {{x - 4, y}, {x + 4, y}, {x, y + 6}};
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CBrush fill(RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&fill);
  dc->Polygon(tri, 3);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  DrawBorder(dc, r);
  CString caption;
  GetWindowText(caption);
  if (caption.GetLength() > 255) caption = caption.Left(255);
  if (!caption.IsEmpty()) {
    CRect t = item;
    if (!lastPressed) t.OffsetRect(1, 1);
    t.left += 1;
    t.top += 3;
    if (lastDisabled) {
      CRect emboss = t;
      emboss.OffsetRect(1, 1);
      COLORREF old = dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
      dc->DrawText(caption, &emboss, DT_LEFT | DT_TOP);
      dc->SetTextColor(GetSysColor(COLOR_BTNSHADOW));
      dc->DrawText(caption, &t, DT_LEFT | DT_TOP);
      dc->SetTextColor(old);
    } else {
      bool hot = hovered || lastPressed;
      COLORREF oldText = dc->SetTextColor(hot ? hoverText : normalText);
      COLORREF oldBk = dc->SetBkColor(hot ? hoverFace : normalFace);
      dc->DrawText(caption, &t, DT_LEFT | DT_TOP | DT_WORDBREAK);
      dc->SetTextColor(oldText);
      dc->SetBkColor(oldBk);
    }
  }
  if (lastFocused && (!flatLook || flatFocus)) {
    CRect focus = item;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
  dc->SetBkMode(oldMode);
}

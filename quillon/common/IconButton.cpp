#include "common/IconButton.h"

#include <algorithm>
#include <cmath>

namespace {
// The width of the push-button frame: the face is filled inside it.
constexpr int kFrameInset = 3;
}  // namespace

BEGIN_MESSAGE_MAP(CIconButton, CButton)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CIconButton::CIconButton() = default;

CIconButton::~CIconButton() {
  if (buttonIcon) DestroyIcon(buttonIcon);
}

BOOL CIconButton::SetIcon(UINT iconId, int w, int h) {
  HICON icon = LoadIconResource(iconId, w, h);
  if (!icon) return FALSE;
  if (buttonIcon) DestroyIcon(buttonIcon);
  buttonIcon = icon;
  cx = w;
  cy = h;
  Invalidate();
  return TRUE;
}

// Owner-drawn, left-aligned and vertically centred: a template push button
// asking for right or centre alignment thus ends centred.
void CIconButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  ModifyStyle(0, 0x0D4B);
}

// The pushed look shows at once, before the button's own handling.
void CIconButton::OnLButtonDown(UINT flags, CPoint point) {
  SendMessage(BM_SETSTATE, 1, 0);
  CButton::OnLButtonDown(flags, point);
}

void CIconButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  CRect r(dis->rcItem);
  const UINT state = dis->itemState;
  const bool pressed = state & ODS_SELECTED;
  COLORREF face, text;
  if (pressed) {
    face = RGB(0, 255, 0);
    text = RGB(255, 0, 255);
  } else {
    face = GetSysColor(COLOR_BTNFACE);
    text = (state & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
  }
  if (drawFrame) {
    CRect frame = r;
    dc->DrawFrameControl(&frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  }
  CRect inner = r;
  inner.DeflateRect(kFrameInset, kFrameInset);
  dc->FillSolidRect(&inner, face);
  dc->SetTextColor(text);
  dc->SetBkColor(face);
  CString caption;
  GetWindowText(caption);

  const bool centred = (GetStyle() & BS_CENTER) == BS_CENTER;
  // With its frame drawn the button keeps the frame's width clear: the icon
  // starts inside it and the caption ends before it.
  const int margin = drawFrame ? kFrameInset : 0;
  const CSize ext = dc->GetTextExtent(caption);
  const int clipRight = r.right - margin;
  CRect iconRect;
  CSize iconSize(cx, cy);
  if (buttonIcon) {
    iconRect.top = r.top + (r.Height() - cy) / 2;
    if (centred) {
      iconRect.left = r.left + (r.Width() - cx) / 2;
    } else {
      iconRect.left = r.left + margin;
      if (cx > static_cast<int>(std::lround(1.5 * cy))) iconRect.left += 2;
    }
    iconRect.right = iconRect.left + cx;
    iconRect.bottom = iconRect.top + cy;
  }
  CRect textRect = r;
  textRect.left = buttonIcon ? iconRect.right : 0;
  if (buttonIcon && centred) textRect.top = iconRect.bottom;
  bool fits = textRect.left + ext.cx <= clipRight;
  if (buttonIcon && !fits && !caption.IsEmpty()) {
    // The caption does not fit beside the icon. The words matter more than
    // the picture: the icon goes above the caption where the button is tall
    // enough, else it shrinks to the room the caption leaves beside it, else
    // it is left out.
    CRect room = r;
    room.DeflateRect(margin, margin);
    // The scale at which the icon fits beside the caption, in thousandths.
    const int besideScale =
        cx > 0 && cy > 0 ? std::min(1000 * (room.Width() - static_cast<int>(ext.cx)) / cx, 1000 * room.Height() / cy)
                         : 0;
    if (room.Height() >= cy + ext.cy && room.Width() >= std::max<int>(cx, ext.cx)) {
      iconRect.left = room.left + (room.Width() - cx) / 2;
      iconRect.top = room.top + (room.Height() - cy - ext.cy) / 2;
      iconRect.right = iconRect.left + cx;
      iconRect.bottom = iconRect.top + cy;
      textRect = CRect(room.left, iconRect.bottom, room.right, iconRect.bottom + ext.cy + 2);
    } else if (besideScale >= 500) {
      iconSize = CSize(cx * besideScale / 1000, cy * besideScale / 1000);
      iconRect = CRect(room.left, r.top + (r.Height() - iconSize.cy) / 2, room.left + iconSize.cx,
                       r.top + (r.Height() - iconSize.cy) / 2 + iconSize.cy);
      textRect = CRect(iconRect.right, r.top, room.right, r.bottom);
    } else {
      iconRect.SetRectEmpty();
      textRect = r;
    }
    fits = textRect.left + ext.cx <= clipRight;
  }
  if (buttonIcon && !iconRect.IsRectEmpty()) {
    const int shift = pressed ? 1 : 0;
    DrawIconEx(dis->hDC, iconRect.left + shift, iconRect.top + shift, buttonIcon, iconSize.cx, iconSize.cy, 0, nullptr,
               DI_NORMAL);
  }
  // Centred in what the icon leaves; a caption too wide for that starts at
  // its left and is clipped before the frame, never drawn under the icon.
  CRect at(fits ? textRect.left + (textRect.Width() - ext.cx) / 2 : textRect.left,
           textRect.top + (textRect.Height() - ext.cy) / 2 - 1, 0, 0);
  if (fits && at.left + ext.cx > clipRight) at.left = clipRight - ext.cx;
  at.right = at.left + ext.cx;
  at.bottom = at.top + ext.cy;
  if (pressed) at.OffsetRect(1, 1);
  if (!fits) at.right = clipRight;
  int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(caption, &at, DT_LEFT | DT_TOP | DT_SINGLELINE | (fits ? DT_NOCLIP : 0u));
  dc->SetBkMode(oldMode);
  if (state & ODS_FOCUS) {
    CRect focus = r;
    focus.DeflateRect(2 * GetSystemMetrics(SM_CXEDGE), 2 * GetSystemMetrics(SM_CYEDGE));
    dc->DrawFocusRect(&focus);
  }
}

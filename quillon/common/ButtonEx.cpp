#include "common/ButtonEx.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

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

namespace {

// A caption wider than its room is written in a narrower cut of the same
// face at the same height, so that it stays whole on its one line instead
// of running under the arrow or breaking onto a line the cell has no
// height for: first a little narrower, then without bold (its strokes fill
// a condensed Chinese character), then narrower down to half the width.
// Selects that cut into the DC and returns the font it replaced; null when
// the caption fits as it is.
CFont* SelectFittingFont(CDC* dc, const CString& caption, int room, CFont& narrow) {
  if (room <= 0 || dc->GetTextExtent(caption).cx <= room) return nullptr;
  CFont* current = dc->GetCurrentFont();
  LOGFONT given{};
  TEXTMETRIC tm{};
  if (!current || !current->GetLogFont(&given) || !dc->GetTextMetrics(&tm) || tm.tmAveCharWidth <= 1) return nullptr;
  const int average = tm.tmAveCharWidth;
  std::vector<std::pair<LONG, LONG>> cuts;  // weight, average character width (0: the face's own)
  const LONG bold = given.lfWeight;
  for (int width = average - 1; width * 100 >= average * 85; --width) cuts.emplace_back(bold, width);
  const LONG plain = std::min<LONG>(bold <= 0 ? FW_NORMAL : bold, FW_NORMAL);
  if (plain != bold) cuts.emplace_back(plain, 0);
  for (int width = average - 1; width * 2 >= average; --width) cuts.emplace_back(plain, width);
  if (cuts.empty()) return nullptr;
  LOGFONT lf = given;
  for (const auto& [weight, width] : cuts) {
    lf.lfWeight = weight;
    lf.lfWidth = width;
    CFont trial;
    if (!trial.CreateFontIndirect(&lf)) return nullptr;
    CFont* before = dc->SelectObject(&trial);
    const int cx = dc->GetTextExtent(caption).cx;
    dc->SelectObject(before);
    if (cx <= room) break;
  }
  if (!narrow.CreateFontIndirect(&lf)) return nullptr;
  return dc->SelectObject(&narrow);
}

}  // namespace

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
    // The caption keeps to the room left of the arrow, a blank column
    // between them, so that the arrow never covers its end.
    t.right = std::min(t.right, static_cast<LONG>(x - 4 - 1));
    CFont narrow;
    CFont* wideFont = SelectFittingFont(dc, caption, t.Width(), narrow);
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
    if (wideFont) dc->SelectObject(wideFont);
  }
  if (lastFocused && (!flatLook || flatFocus)) {
    CRect focus = item;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
  dc->SetBkMode(oldMode);
}

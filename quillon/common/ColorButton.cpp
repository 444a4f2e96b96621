/*
 * Paints an owner-drawn button by hand. DrawItem fills the face and has DrawFrame stack bevel
 * rings chosen by the button state. DrawCaption then places one or more text lines by the BS_
 * alignment styles. Colours start as the system's button colours, and SetFaceColor replaces the
 * face and forces black text.
 */
#include "common/ColorButton.h"

#include <vector>

CColorButton::CColorButton()
    : m_crText(GetSysColor(COLOR_BTNTEXT)),
      m_crFace(GetSysColor(COLOR_BTNFACE)),
      m_crFaceDisabled(GetSysColor(COLOR_BTNFACE)),
      m_crLight(GetSysColor(COLOR_3DLIGHT)),
      m_crHighlight(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crShadow(GetSysColor(COLOR_BTNSHADOW)),
      m_crDarkShadow(GetSysColor(COLOR_3DDKSHADOW)) {}

void CColorButton::SetFaceColor(COLORREF colour) {
  m_crFace = colour;
  m_crText = RGB(0, 0, 0);
  // Repaints only once the button has a window; before that, the new colour shows on the first
  // paint.
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CColorButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  CRect item(dis->rcItem);
  CRect text = item;
  text.OffsetRect(-1, -1);
  CRect pressedText = item;
  CRect focus = item;
  focus.DeflateRect(4, 4);
  CString caption;
  GetWindowText(caption);
  const UINT state = dis->itemState;
  dc->FillSolidRect(&item, (state & ODS_DISABLED) ? m_crFaceDisabled : m_crFace);
  // A pressed button gets the sunken rings, a focused one a black ring outside the raised bevel,
  // and any other the raised bevel alone.
  if (state & ODS_SELECTED)
    DrawFrame(dc, item, 1);
  else if (state & ODS_FOCUS)
    DrawFrame(dc, item, 4 | 2);
  else
    DrawFrame(dc, item, 2);
  if (state & ODS_DISABLED) {
    // Embossed: white one pixel lower right, grey over it.
    DrawCaption(dc, pressedText, caption, RGB(255, 255, 255));
    DrawCaption(dc, text, caption, RGB(128, 128, 128));
  } else if (state & ODS_SELECTED) {
    DrawCaption(dc, pressedText, caption, m_crText);
  } else {
    DrawCaption(dc, text, caption, m_crText);
  }
  if (state & ODS_FOCUS) dc->DrawFocusRect(&focus);
}

// Draws the top and left edges in one colour and the bottom and right edges, one pixel inside, in
// the other. It then shrinks r by one so the next ring nests inside this one.
void CColorButton::DrawRing(CDC* dc, CRect& r, COLORREF topLeft, COLORREF bottomRight) {
  CPen tl(PS_SOLID, 1, topLeft), br(PS_SOLID, 1, bottomRight);
  CPen* old = dc->SelectObject(&tl);
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.right, r.top);
  dc->MoveTo(r.left, r.top);
  dc->LineTo(r.left, r.bottom);
  dc->SelectObject(&br);
  dc->MoveTo(r.left, r.bottom - 1);
  dc->LineTo(r.right, r.bottom - 1);
  dc->MoveTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom);
  dc->SelectObject(old);
  r.DeflateRect(1, 1);
}

// r is a copy: the rings shrink it for each other but not the caller's rectangle. Flags 6 give
// three nested rings: black, then highlight over dark shadow, then light over shadow.
void CColorButton::DrawFrame(CDC* dc, CRect r, int flags) {
  if (flags & 4) DrawRing(dc, r, RGB(0, 0, 0), RGB(0, 0, 0));
  if (flags & 2) {
    DrawRing(dc, r, m_crHighlight, m_crDarkShadow);
    DrawRing(dc, r, m_crLight, m_crShadow);
  }
  if (flags & 1) {
    DrawRing(dc, r, m_crDarkShadow, m_crDarkShadow);
    DrawRing(dc, r, m_crShadow, m_crShadow);
  }
}

void CColorButton::DrawCaption(CDC* dc, CRect r, const CString& caption, COLORREF colour) {
  const DWORD style = GetStyle();
  std::vector<CString> lines;
  // Multiline captions split at each line feed: "A\nB" gives "A" and "B", and a trailing line feed
  // adds an empty last line.
  if (style & BS_MULTILINE) {
    int start = 0;
    for (;;) {
      int lf = caption.Find(u'\n', start);
      if (lf < 0) {
        lines.push_back(caption.Mid(start));
        break;
      }
      lines.push_back(caption.Mid(start, lf - start));
      start = lf + 1;
    }
  } else {
    lines.push_back(caption);
  }
  // Every line takes the height of the last line's extent, and y is the top of the first line.
  const int height = dc->GetTextExtent(lines.back()).cy;
  const int n = static_cast<int>(lines.size());
  const DWORD v = style & BS_VCENTER;
  int y;
  if (v == BS_VCENTER || v == 0)
    y = (r.bottom - n * height - r.top) / 2 - 1;
  else if (v == BS_BOTTOM)
    y = r.bottom - n * height - 2;
  else
    y = r.top + 2;
  const DWORD h = style & BS_CENTER;
  UINT fmt = DT_SINGLELINE | DT_VCENTER;
  if (h == BS_CENTER)
    fmt |= DT_CENTER;
  else if (h == BS_RIGHT)
    fmt |= DT_RIGHT;
  else if (h == BS_LEFT)
    fmt |= DT_LEFT;
  else
    fmt |= DT_CENTER;
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldText = dc->SetTextColor(colour);
  for (const CString& line : lines) {
    CRect lr(r.left + 3, y, r.right - 3, y + height);
    dc->DrawText(line, &lr, fmt);
    y += height;
  }
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}

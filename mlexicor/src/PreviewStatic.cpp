/*
 * Paints a static's text centred on the button-face colour, using its own copy of the default GUI
 * font, then tells the owner window to draw over it.
 */
#include "PreviewStatic.h"

BEGIN_MESSAGE_MAP(CPreviewStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CPreviewStatic::CPreviewStatic() {
  LOGFONT lf{};
  CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&lf);
  m_Font.CreateFontIndirect(&lf);
  m_brFace.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

CPreviewStatic::~CPreviewStatic() = default;

void CPreviewStatic::OnPaint() {
  {
    // The CPaintDC ends its paint at the block's close, so the owner is told only once the static
    // is fully drawn.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &m_brFace);
    CFont* old = dc.SelectObject(&m_Font);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkMode(TRANSPARENT);
    CString text;
    GetWindowText(text);
    dc.DrawText(text, &client, DT_CENTER | DT_WORDBREAK);
    dc.SelectObject(old);
  }
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->SendMessage(WM_PREVIEW_PAINTED, 0, 0);
}

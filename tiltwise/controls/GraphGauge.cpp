/*
 * Base for round gauge controls on a static control. The first paint builds a cached background in
 * a memory DC through the virtual DrawBackground. Every repaint, and each SetValue once that cache
 * exists, composes background, pointer and fix marks in an off-screen bitmap and copies it in one
 * BitBlt. Fix angles are kept in a list without duplicates and redrawn on each compose.
 * ReconstructControl drops the cache so the next paint rebuilds it, which is how colour changes
 * take effect. BeginBackground, called from DrawBackground, sets the centre, diameter and unit
 * that the drawing methods use.
 */
#include "tiltwise/GraphGauge.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGraphGauge, CStatic)

BEGIN_MESSAGE_MAP(CGraphGauge, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGraphGauge::CGraphGauge() : m_crNeedleShadow(GetSysColor(COLOR_BTNSHADOW)) {}

// The original bitmap is put back before the DC is deleted, so the background bitmap is not
// selected in any DC when it is destroyed.
CGraphGauge::~CGraphGauge() {
  if (m_dcBackground.GetSafeHdc()) {
    if (m_pOldBitmap) m_dcBackground.SelectObject(m_pOldBitmap);
    m_dcBackground.DeleteDC();
  }
}

void CGraphGauge::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  ModifyStyle(0, 0x4000);
}

// No erase is needed, since ComposeTo covers the whole client area with an opaque copy.
BOOL CGraphGauge::OnEraseBkgnd(CDC*) { return FALSE; }

bool CGraphGauge::HasBackground() const {
  return m_dcBackground.GetSafeHdc() != nullptr && m_bmpBackground.GetSafeHandle() != nullptr;
}

void CGraphGauge::OnPaint() {
  CPaintDC dc(this);
  GetClientRect(&m_rectClient);
  if (!HasBackground()) {
    m_dcBackground.CreateCompatibleDC(&dc);
    m_bmpBackground.CreateCompatibleBitmap(&dc, m_rectClient.Width(), m_rectClient.Height());
    m_pOldBitmap = m_dcBackground.SelectObject(&m_bmpBackground);
    // The geometry is set during this call, so until the first paint no pointer or fix mark can be
    // drawn.
    DrawBackground(&m_dcBackground, m_rectClient);
  }
  ComposeTo(&dc);
}

// A fresh off-screen bitmap is made on each call; the old bitmap is reselected before the locals
// are destroyed, bitmap first and DC second.
void CGraphGauge::ComposeTo(CDC* dc) {
  const int w = m_rectClient.Width();
  const int h = m_rectClient.Height();
  CDC frame;
  frame.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, w, h);
  CBitmap* old = frame.SelectObject(&bitmap);
  frame.BitBlt(0, 0, w, h, &m_dcBackground, 0, 0, SRCCOPY);
  DrawPointer(&frame, m_dValue);
  DrawFixSign(&frame);
  dc->BitBlt(0, 0, w, h, &frame, 0, 0, SRCCOPY);
  frame.SelectObject(old);
}

void CGraphGauge::SetValue(double angle) {
  if (!AcceptsValue(angle)) return;
  m_dValue = angle;
  // The value is stored even when it cannot be drawn yet; the next paint shows it. An empty client
  // rectangle skips drawing.
  if (GetSafeHwnd() && HasBackground() && m_rectClient.Width() >= 1) {
    CDC* dc = GetDC();
    ComposeTo(dc);
    ReleaseDC(dc);
  }
}

void CGraphGauge::SetMeterBackColor(COLORREF color) {
  m_crMeterBack = color;
  ReconstructControl();
}

void CGraphGauge::ReconstructControl() {
  // m_pOldBitmap is cleared as well, so the destructor does not select it again into the deleted
  // DC.
  if (m_dcBackground.GetSafeHdc()) {
    if (m_pOldBitmap) m_dcBackground.SelectObject(m_pOldBitmap);
    m_pOldBitmap = nullptr;
    m_dcBackground.DeleteDC();
  }
  m_bmpBackground.DeleteObject();
  // The erase flag has no effect here, since OnEraseBkgnd returns FALSE; the paint that follows
  // finds no background and rebuilds it.
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CGraphGauge::SetFix(int angle) {
  if (!AcceptsFix(angle)) return;
  // An angle already in the list is ignored, so each mark is drawn only once per compose.
  if (std::find(m_fixes.begin(), m_fixes.end(), angle) != m_fixes.end()) return;
  m_fixes.push_back(angle);
  // Before the first paint there is no geometry yet: the mark appears then.
  if (GetSafeHwnd() && HasBackground()) {
    CDC* dc = GetDC();
    DrawFixMark(dc, angle);
    ReleaseDC(dc);
  }
}

void CGraphGauge::DrawFixSign(CDC* dc) {
  if (!dc) return;
  for (int angle : m_fixes) DrawFixMark(dc, angle);
}

void CGraphGauge::ClearFix() {
  m_fixes.clear();
  // Marks drawn straight onto the window by SetFix are not part of the cached background, so a
  // repaint without them removes them.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CGraphGauge::BeginBackground(CDC* dc, const CRect& rect) {
  // With the null pen the rectangle has no outline; the fill comes from FillRect and the brush.
  CPen* oldPen = static_cast<CPen*>(dc->SelectStockObject(NULL_PEN));
  CBrush back(m_crMeterBack);
  CBrush* oldBrush = dc->SelectObject(&back);
  dc->SetBkColor(m_crMeterBack);
  dc->FillRect(&rect, &back);
  dc->Rectangle(&rect);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  m_ptCenter = rect.CenterPoint();
  // The diameter is the shorter side minus 5 and the unit an integer sixtieth of it: 200 by 150
  // gives a diameter of 145 and a unit of 2.
  m_nDiameter = std::min(rect.Width(), rect.Height()) - 5;
  m_nUnit = m_nDiameter / 60;
}

void CGraphGauge::DrawScaleNumber(CDC* dc, int centreX, int centreY, const CString& text) {
  using namespace tiltgauge;
  CFont font;
  // Bold Tahoma, 18 units high; height, background mode and colour are restored afterwards, so
  // callers keep their DC settings.
  font.CreateFont(18, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  CFont* oldFont = dc->SelectObject(&font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(kNumberColor);
  // A square of kNumberHalfBox around the given centre; the text is centred across it and starts
  // at its top edge.
  CRect box(centreX - kNumberHalfBox, centreY - kNumberHalfBox, centreX + kNumberHalfBox, centreY + kNumberHalfBox);
  dc->DrawText(text, &box, DT_CENTER | DT_TOP);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldFont);
}

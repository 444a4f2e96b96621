/*
 * Draws the two vertical inclination bars. DrawBackground paints three nested frames, 17 tick
 * pairs and five numbers. DrawPointer draws a horizontal needle and DrawFixMark a short stroke,
 * each at a height that the subclass's ValueY or FixY maps from an angle. The left and right bars
 * differ only in those mappings and in NumberText, so the shared drawing code never needs to know
 * a bar's direction.
 */
#include "tiltwise/GraphIncline.h"

IMPLEMENT_DYNAMIC(CGraphInclineBar, CGraphGauge)
IMPLEMENT_DYNAMIC(CGraphIncline_Left, CGraphInclineBar)
IMPLEMENT_DYNAMIC(CGraphIncline_Right, CGraphInclineBar)

void CGraphInclineBar::DrawBackground(CDC* dc, CRect& rect) {
  using namespace tiltgauge;
  BeginBackground(dc, rect);
  // The three frames share top and bottom. The middle frame is 5 pixels narrower on each side and
  // the inner one 15 more, and the inner frame is the scale that the ticks and needle use.
  m_rectOuter = rect;
  m_rectMiddle = m_rectOuter;
  m_rectMiddle.left += 5;
  m_rectMiddle.right -= 5;
  m_rectInner = m_rectMiddle;
  m_rectInner.left += 15;
  m_rectInner.right -= 15;

  CBrush frameBrush(kRingBrush);
  CBrush* oldBrush = dc->SelectObject(&frameBrush);
  const struct {
    const CRect* frame;
    COLORREF color;
  } frames[] = {{&m_rectOuter, kBlueRing}, {&m_rectMiddle, kYellowRing}, {&m_rectInner, kBlueRing}};
  for (const auto& f : frames) {
    CPen pen(PS_SOLID, 2, f.color);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Rectangle(f.frame);
    dc->SelectObject(oldPen);
  }
  dc->SelectObject(oldBrush);

  CPen markPen(PS_SOLID, 2, kMarkColor);
  CPen* oldPen = dc->SelectObject(&markPen);
  // The inner height is split into 18 steps of 10 degrees. Ticks at steps 1 to 17 leave both ends
  // unmarked, and every third tick is 10 pixels long instead of 5.
  const double step = m_rectInner.Height() / 18.0;
  for (int i = 1; i <= 17; ++i) {
    const int y = static_cast<int>(m_rectInner.bottom - step * i + 0.5);
    const int length = i % 3 == 0 ? 10 : 5;
    dc->MoveTo(m_rectInner.left, y);
    dc->LineTo(m_rectInner.left + length, y);
    dc->MoveTo(m_rectInner.right, y);
    dc->LineTo(m_rectInner.right - length, y);
  }
  dc->SelectObject(oldPen);

  for (int i = 3; i <= 15; i += 3) {
    const int y = static_cast<int>(m_rectInner.bottom - step * i + 0.5);
    // Labels sit at steps 3, 6, 9, 12 and 15, centred just right of the long ticks and 8 pixels
    // below them.
    DrawScaleNumber(dc, m_rectInner.left + 10 + kNumberHalfBox, y + 8, NumberText(i));
  }
}

void CGraphInclineBar::DrawPointer(CDC* dc, double v) {
  CPen pen(PS_SOLID, 2, m_crNeedle);
  CPen* oldPen = dc->SelectObject(&pen);
  // ValueY reads m_rectInner, which only DrawBackground sets, so the background must be drawn
  // before any pointer or fix mark.
  const int y = ValueY(v);
  dc->MoveTo(m_rectInner.left, y);
  dc->LineTo(m_rectInner.right, y);
  dc->SelectObject(oldPen);
}

void CGraphInclineBar::DrawFixMark(CDC* dc, int angle) {
  CPen pen(PS_SOLID, 3, m_crFix);
  CPen* oldPen = dc->SelectObject(&pen);
  const int y = FixY(angle);
  dc->MoveTo(m_rectMiddle.left, y);
  // The fix mark fills only the left 15-pixel band between the middle and inner frames.
  dc->LineTo(m_rectInner.left, y);
  dc->SelectObject(oldPen);
}

int CGraphIncline_Left::ValueY(double v) const {
  // With an inner frame from y 20 to 200 (height 180), v = 90 gives 200 - 90 + 0.5, so y 110, the
  // middle; 0 lands on the bottom and 180 on the top.
  return static_cast<int>(m_rectInner.bottom - m_rectInner.Height() * v / 180.0 + 0.5);
}

int CGraphIncline_Left::FixY(int f) const {
  return static_cast<int>(m_rectInner.bottom - (m_rectInner.Height() * f) / 180.0 + 0.5);
}

CString CGraphIncline_Left::NumberText(int i) const {
  CString text;
  // Labels fold at step 9: steps 3, 6, 9, 12 and 15 print 30, 60, 90, 60 and 30.
  text.Format(u"%d", i < 10 ? 10 * i : 180 - 10 * i);
  return text;
}

int CGraphIncline_Right::ValueY(double v) const {
  // With the same frame, v = 180 maps to the top (20), 270 to 110 and 360 to the bottom (200).
  return static_cast<int>(m_rectInner.top + m_rectInner.Height() * (v - 180) / 180.0 + 0.5);
}

int CGraphIncline_Right::FixY(int f) const {
  return static_cast<int>(m_rectInner.top + (m_rectInner.Height() * (f - 180)) / 180.0 + 0.5);
}

CString CGraphIncline_Right::NumberText(int i) const {
  CString text;
  // The minus sign gives -30, -60, -90, -60 and -30 from the bottom label to the top one.
  text.Format(u"-%d", i < 10 ? 10 * i : 180 - 10 * i);
  return text;
}

/*
 * Draws a compass face for the gauge base: three concentric rings, a tick every 10 degrees with a
 * longer one every 30, numbers 0 to 330, a four-cornered needle, and short marks for fixed angles.
 * PointAt converts a radius and an angle, measured clockwise from the top, into a point around
 * m_ptCenter; for angle 90 and radius 10 that is 10 pixels right of the centre. DrawBackground
 * must run first, since it sets the centre, diameter, unit and the three radii that the needle and
 * fix marks use.
 */
#include "tiltwise/GraphCompass.h"

#include <cmath>
#include <numbers>

IMPLEMENT_DYNAMIC(CGraphCompass, CGraphGauge)

namespace {
constexpr double kDegree = std::numbers::pi / 180.0;
// Adds 0.5 and truncates, which rounds halves upward for non-negative values.
int Round(double x) { return static_cast<int>(x + 0.5); }
}  // namespace

CPoint CGraphCompass::PointAt(double radius, double angle) const {
  return CPoint(Round(m_ptCenter.x + radius * std::sin(angle * kDegree)),
                Round(m_ptCenter.y - radius * std::cos(angle * kDegree)));
}

void CGraphCompass::DrawBackground(CDC* dc, CRect& rect) {
  using namespace tiltgauge;
  BeginBackground(dc, rect);
  const double d = m_nDiameter;
  // For a diameter of 300 the radii are 150, 144 and 131 (150 - 18.75 rounded).
  m_nRadius1 = Round(d / 2.0);
  m_nRadius2 = Round(d / 2.0 - d / 50.0);
  m_nRadius3 = Round(d / 2.0 - d / 16.0);

  CBrush ringBrush(kRingBrush);
  CBrush* oldBrush = dc->SelectObject(&ringBrush);
  const struct {
    int radius;
    COLORREF color;
  } rings[] = {{m_nRadius1, kBlueRing}, {m_nRadius2, kYellowRing}, {m_nRadius3, kBlueRing}};
  // Only the first pen replaced is kept and put back after each ring, so each loop pen is no
  // longer selected when it goes out of scope.
  CPen* oldPen = nullptr;
  for (const auto& ring : rings) {
    CPen pen(PS_SOLID, 2, ring.color);
    CPen* previous = dc->SelectObject(&pen);
    if (!oldPen) oldPen = previous;
    dc->Ellipse(m_ptCenter.x - ring.radius, m_ptCenter.y - ring.radius, m_ptCenter.x + ring.radius,
                m_ptCenter.y + ring.radius);
    dc->SelectObject(oldPen);
  }
  dc->SelectObject(oldBrush);

  CPen markPen(PS_SOLID, 2, kMarkColor);
  oldPen = dc->SelectObject(&markPen);
  // For a diameter of 300 the long ticks are 10 pixels and the short ones 5; ticks at 0, 30, 60
  // degrees and so on are long, and all point inward from the third radius.
  const int longMark = std::abs(m_nDiameter / 30);
  for (int i = 0; i < 36; ++i) {
    const int length = i % 3 == 0 ? longMark : longMark / 2;
    dc->MoveTo(PointAt(m_nRadius3, 10.0 * i));
    dc->LineTo(PointAt(m_nRadius3 - length, 10.0 * i));
  }
  dc->SelectObject(oldPen);

  // Twelve labels, 0 to 330, centred 35 pixels inside the third radius.
  for (int i = 0; i < 36; i += 3) {
    CString text;
    text.Format(u"%d", 10 * i);
    const CPoint c = PointAt(m_nRadius3 - 35, 10.0 * i);
    DrawScaleNumber(dc, c.x, c.y, text);
  }
}

// The tip is d/3 out along v and the tail d/6 the opposite way; the two side corners lie w either
// side of the centre, at right angles to v. For v = 0 and w = 11.25 they are 11 pixels left and
// right of the centre, with the tip straight up.
void CGraphCompass::GetNeedle(double v, POINT corners[4]) const {
  // m_nUnit * 18 is an integer product before the division by 8.0; a unit of 5 gives w = 11.25.
  const double w = m_nUnit * 18 / 8.0;
  const double c = std::cos(v * kDegree);
  const double s = std::sin(v * kDegree);
  corners[0] = POINT{m_ptCenter.x - Round(w * c), m_ptCenter.y - Round(w * s)};
  corners[1] = PointAt(m_nDiameter / 3.0, v);
  corners[2] = POINT{m_ptCenter.x + Round(w * c), m_ptCenter.y + Round(w * s)};
  corners[3] = PointAt(m_nDiameter / 6.0, v + 180.0);
}

void CGraphCompass::DrawPointer(CDC* dc, double v) {
  POINT needle[4];
  GetNeedle(v, needle);
  const POINT p0 = needle[0], p1 = needle[1], p2 = needle[2], p3 = needle[3];

  CPen fillPen(PS_SOLID, 1, m_crNeedle);
  CBrush fillBrush(m_crNeedle);
  CPen* oldPen = dc->SelectObject(&fillPen);
  CBrush* oldBrush = dc->SelectObject(&fillBrush);
  // The needle is filled first; the two outline polylines drawn after it lie over its edges.
  dc->Polygon(needle, 4);

  // The lit and the shaded side change over when the needle passes 90.
  CPen shadowPen(PS_SOLID, 2, m_crNeedleShadow);
  CPen edgePen(PS_SOLID, 1, m_crNeedleEdge);
  const POINT left[] = {p1, p0, p3};
  const POINT right[] = {p1, p2, p3};
  dc->SelectObject(&shadowPen);
  dc->Polyline(v > 90 ? left : right, 3);
  dc->SelectObject(&edgePen);
  dc->Polyline(v > 90 ? right : left, 3);

  // A black dot about five pixels wide marks the pivot over the needle.
  dc->SelectStockObject(BLACK_BRUSH);
  dc->Ellipse(m_ptCenter.x - 2, m_ptCenter.y - 2, m_ptCenter.x + 3, m_ptCenter.y + 3);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// A 3-pixel line across the band between the second and third radii at the given angle.
void CGraphCompass::DrawFixMark(CDC* dc, int angle) {
  CPen pen(PS_SOLID, 3, m_crFix);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(PointAt(m_nRadius2, angle));
  dc->LineTo(PointAt(m_nRadius3, angle));
  dc->SelectObject(oldPen);
}

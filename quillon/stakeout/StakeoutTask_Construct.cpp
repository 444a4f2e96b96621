/*
 * Stakes out one line from the line library: SetLine stores it and marks it present, ResetTarget
 * clears it, and DrawTarget shows it only while present. UpdatePosition accepts every fix without
 * giving guidance. ConstructCrossSectionOffsets turns the construct settings and a value c into
 * left and right offsets across the line.
 */
#include "stakeout/StakeoutTask_Construct.h"

#include <cmath>

#include "cartwell/MapConvert.h"

void CStakeoutTask_Construct::ResetTarget() {
  m_bHasLine = 0;
  m_Line.Name.Empty();
  m_Line.Index = -1;
  m_Line.StartMileage = 0.0;
  m_Line.Start = xyhCoord{};
  m_Line.End = xyhCoord{};
  m_bInPromptRange = 0;
}

BOOL CStakeoutTask_Construct::UpdatePosition(CGPSPositionData) { return TRUE; }

void CStakeoutTask_Construct::DrawTarget(CDC* dc) {
  if (m_pMapConvert == nullptr || !m_bHasLine) return;
  const xyhCoord& a = m_Line.Start;
  const xyhCoord& b = m_Line.End;
  const CPoint s = StakeoutWorldToClient(*m_pMapConvert, a.x, a.y);
  const CPoint e = StakeoutWorldToClient(*m_pMapConvert, b.x, b.y);
  const CPoint m = StakeoutWorldToClient(*m_pMapConvert, (a.x + b.x) / 2, (a.y + b.y) / 2);
  // Each icon is drawn 8 pixels left of and 26 above its point, and destroyed right after it is
  // used.
  for (auto [id, at] : {std::pair<UINT, CPoint>{204, s}, {203, e}, {181, m}}) {
    if (HICON icon = LoadIconResource(id, 32, 32)) {
      dc->DrawIcon(at.x - 8, at.y - 26, icon);
      DestroyIcon(icon);
    }
  }
  CPen pen(PS_DASH, 1, RGB(255, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(s.x, s.y);
  dc->LineTo(m.x, m.y);
  dc->LineTo(e.x, e.y);
  dc->SelectObject(oldPen);
  const COLORREF oldColor = dc->SetTextColor(RGB(255, 0, 0));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CString half;
  // The label is half the line's length: start (0, 0) and end (30, 40) give 50 m, shown as
  // "25.00m".
  half.Format(u"%.2fm", std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)) * 0.5);
  DrawLabel(dc, s.x, s.y, half);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

void CStakeoutTask_Construct::SetLine(LineLibraryItem line) {
  m_bHasLine = 1;
  m_Line = line;
}

BOOL CStakeoutTask_Construct::GetLine(LineLibraryItem& out) const {
  if (!m_bHasLine) return FALSE;
  out = m_Line;
  return TRUE;
}

BOOL ConstructCrossSectionOffsets(const Stakeout_ConstructSetting& s, double c, double& left, double& right) {
  // A slope ratio of 0 is a road without a side slope on that side.
  const double rightSlope = s.RightSlope != 0.0 ? std::fabs(c / s.RightSlope) : 0.0;
  const double leftSlope = s.LeftSlope != 0.0 ? std::fabs(c / s.LeftSlope) : 0.0;
  // E.g. c 2, slope 1.5, shoulder 0.5 and width 3.5 give right 1.333 + 0.5 + 3.5 = 5.333; the left
  // offset is the same sum made negative.
  right = rightSlope + s.RightShoulder + s.RoadWidth;
  left = -(leftSlope + s.LeftShoulder + s.RoadWidth);
  return std::isfinite(left) && std::isfinite(right) ? TRUE : FALSE;
}

/*
 * Guides a receiver to a single target point from m_PointList. Follow turns each fix into the
 * target-minus-position deltas, distance, azimuth and time to go in m_Guidance. DrawGuide uses
 * that record to redraw an XOR guide line, to toggle the prompt circles and sounds around the
 * target, and, farther out, to give away and turn prompts measured against a snapshot of an
 * earlier fix. Targets are chosen by index, by nearest or farthest, or by stepping with previous
 * and next. MoveTargetIndex can shift the index ahead of such a step, and a step that falls
 * outside the list undoes the shift. The configuration adds a block of seven filter switches to
 * the shared skeleton.
 */
#include "stakeout/StakeoutTask_Point.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cartwell/MapConvert.h"
#include "common/AngleText.h"
#include "common/TextHelpers.h"
#include "platform/Numbers.h"

namespace {

constexpr double kDegrees = 57.29577951308232;
constexpr COLORREF kPromptColor = RGB(255, 0, 255);
constexpr UINT kTargetIcon = 203;

// ResetMainPos makes each search start from the first sibling, so the elements may come in any
// order. A missing element leaves the value unchanged, and text that is not a number reads as 0.
void ReadInt(CMarkup& xml, const char16_t* name, int& value) {
  xml.ResetMainPos();
  if (xml.FindElem(name)) value = _ttoi(xml.GetData());
}

// North goes to x and East to y, the order every fix's Grid uses.
xyhCoord Grid(const PointData& p) { return xyhCoord{p.North, p.East, p.Height}; }

}  // namespace

CStakeoutTask_Point::CStakeoutTask_Point() { ResetTarget(); }

void CStakeoutTask_Point::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  LoadConfig();
}

// Keeps the last fix time and marks the blank target as a stakeout point. The index becomes −1 and
// the prompt-range flag is cleared; m_bClosePrompted is not.
void CStakeoutTask_Point::ResetTarget() {
  const TimeData fixTime = m_Guidance.FixTime;
  m_Guidance = Stakeout_PointGuidance{};
  m_Guidance.Target.PointType = POINTTYPE_STAKEOUT;
  m_Guidance.FixTime = fixTime;
  m_nTargetIndex = -1;
  m_bInPromptRange = 0;
}

// Follows from the live record, so a fix at rest keeps the last time to go.
BOOL CStakeoutTask_Point::UpdatePosition(CGPSPositionData fix) {
  m_Guidance = Follow(m_Guidance, fix);
  return m_Guidance.Valid ? TRUE : FALSE;
}

Stakeout_PointGuidance CStakeoutTask_Point::EmptyGuidance() const {
  Stakeout_PointGuidance g;
  g.HasTarget = m_Guidance.HasTarget;
  g.Target = m_Guidance.Target;
  return g;
}

Stakeout_PointGuidance CStakeoutTask_Point::GuidanceFor(const CGPSPositionData& fix) const {
  return Follow(EmptyGuidance(), fix);
}

// Deltas run from position to target, and the azimuth from target to position. Example: target
// (100, 200), fix (97, 204) gives dN 3, dE −4, distance 5 and atan2(4, −3) = 126.87 degrees. Any
// early return leaves Valid 0 with the other fields as given.
Stakeout_PointGuidance CStakeoutTask_Point::Follow(Stakeout_PointGuidance g, const CGPSPositionData& fix) const {
  g.Valid = 0;
  if (!fix.Valid || !g.HasTarget || fix.PosType == 0) return g;
  g.dN = g.Target.North - fix.Grid.x;
  g.dE = g.Target.East - fix.Grid.y;
  g.dH = g.Target.Height - fix.Grid.h;
  g.Distance = std::sqrt(g.dN * g.dN + g.dE * g.dE);
  g.Azimuth = std::atan2(fix.Grid.y - g.Target.East, fix.Grid.x - g.Target.North) * kDegrees;
  if (g.Azimuth < 1e-6) g.Azimuth += 360.0;
  const double speed = fix.Velocity;
  // At a speed of 0.01 or less the time to go keeps the starting record's value.
  if (std::fabs(speed) > 0.01) g.TimeToGo = TimeToGo(g.Distance, speed);
  g.FixTime = fix.LocalTime;
  g.Valid = 1;
  return g;
}

void CStakeoutTask_Point::ClearInfoText() {
  for (CString& s : m_InfoText) s = u"?";
}

// The name cell is filled once there is a target; the other six only after a valid fix.
void CStakeoutTask_Point::UpdateInfoText() {
  ClearInfoText();
  const Stakeout_PointGuidance& g = m_Guidance;
  if (!g.HasTarget) return;
  m_InfoText[0] = g.Target.NAME;
  if (!g.Valid) return;
  m_InfoText[1] = Metres3(g.Distance);
  m_InfoText[2] = AngleToString(g.Azimuth, 2, 2);
  m_InfoText[3] = Metres3(g.dN);
  m_InfoText[4] = Metres3(g.dE);
  m_InfoText[5] = Metres3(g.dH);
  m_InfoText[6] = TimeToGoText(g.TimeToGo);
}

// North bounds go to x and East bounds to y. An empty list gives FALSE and leaves the outputs
// untouched.
BOOL CStakeoutTask_Point::GetExtent(double& minX, double& maxX, double& minY, double& maxY) {
  if (m_PointList.empty()) return FALSE;
  minX = maxX = m_PointList[0].North;
  minY = maxY = m_PointList[0].East;
  for (const PointData& p : m_PointList) {
    minX = std::min(minX, p.North);
    maxX = std::max(maxX, p.North);
    minY = std::min(minY, p.East);
    maxY = std::max(maxY, p.East);
  }
  return TRUE;
}

// While both points are on screen the view is kept, unless they are more than 0.3 m apart yet
// within 60 pixels. The new scale fits twice the larger span, with 20 percent to spare, and
// centres the target. Example: height 400, width 300, spans 50 and 10 give 0.25 and 0.067, so
// scale 0.3 and origin.x = North − 60, with the position 50 m from centre.
BOOL CStakeoutTask_Point::CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return FALSE;
  const PointData& t = m_Guidance.Target;
  const double d = std::hypot(position.x - t.North, position.y - t.East);
  const CPoint pp = StakeoutWorldToClient(*m_pMapConvert, position.x, position.y);
  const CPoint tp = StakeoutWorldToClient(*m_pMapConvert, t.North, t.East);
  const double p = std::hypot(static_cast<double>(pp.x) - tp.x, static_cast<double>(pp.y) - tp.y);
  const CRect client = m_pMapConvert->GetClientRect();
  if (m_pMapConvert->PtInClientRect(pp) && m_pMapConvert->PtInClientRect(tp) && !(d > 0.3 && p < 60)) return FALSE;
  const double h = client.Height(), w = client.Width();
  if (h <= 0 || w <= 0) return FALSE;
  const double sx = 2.0 * std::fabs(position.x - t.North) / h;
  const double sy = 2.0 * std::fabs(position.y - t.East) / w;
  scale = std::max(sx, sy) * 1.2;
  if (scale < 0.01) scale = 0.01;
  origin = xyhCoord{t.North - h * scale * 0.5, t.East - w * scale * 0.5, 0.0};
  return TRUE;
}

// Without a config folder nothing is written. The filter block is written inside Filter_Property
// after the shared skeleton.
BOOL CStakeoutTask_Point::SaveConfig() {
  if (m_strConfigPath.IsEmpty()) return FALSE;
  CMarkup xml;
  WriteConfigSkeleton(xml, u"Stakeout_PointConfig");
  xml.AddChildElem(u"Filter_Property");
  xml.IntoElem();
  const Stakeout_FilterProperty& f = m_FilterProperty;
  xml.AddChildElem(u"Assistant", f.Assistant);
  xml.AddChildElem(u"Survey", f.Survey);
  xml.AddChildElem(u"Control", f.Control);
  xml.AddChildElem(u"Input", f.Input);
  xml.AddChildElem(u"Calculate", f.Calculate);
  xml.AddChildElem(u"Stakeout", f.Stakeout);
  xml.AddChildElem(u"Screen", f.Screen);
  xml.OutOfElem();
  return SaveConfigDocument(xml, u"Stakeout_Point.cfg");
}

// The Filter_Property block is optional: without it the filter switches keep their values and the
// result is still TRUE.
BOOL CStakeoutTask_Point::LoadConfig() {
  const CString path = ConfigFile(u"Stakeout_Point.cfg");
  if (path.IsEmpty()) return FALSE;
  CMarkup xml;
  if (!xml.Load(path) || !ReadConfigSkeleton(xml, u"Stakeout_PointConfig")) return FALSE;
  xml.ResetMainPos();
  if (xml.FindElem(u"Filter_Property")) {
    xml.IntoElem();
    Stakeout_FilterProperty& f = m_FilterProperty;
    ReadInt(xml, u"Assistant", f.Assistant);
    ReadInt(xml, u"Survey", f.Survey);
    ReadInt(xml, u"Control", f.Control);
    ReadInt(xml, u"Input", f.Input);
    ReadInt(xml, u"Calculate", f.Calculate);
    ReadInt(xml, u"Stakeout", f.Stakeout);
    ReadInt(xml, u"Screen", f.Screen);
    xml.OutOfElem();
  }
  return TRUE;
}

// The icon is drawn offset from the target's pixel by (−8, −26), and the name is drawn in red at
// the pixel itself.
void CStakeoutTask_Point::DrawTarget(CDC* dc) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return;
  const CPoint t = StakeoutWorldToClient(*m_pMapConvert, m_Guidance.Target.North, m_Guidance.Target.East);
  if (HICON icon = LoadIconResource(kTargetIcon, 32, 32)) {
    dc->DrawIcon(t.x - 8, t.y - 26, icon);
    DestroyIcon(icon);
  }
  const COLORREF oldColor = dc->SetTextColor(RGB(255, 0, 0));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  DrawLabel(dc, t.x, t.y, m_Guidance.Target.NAME);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

// Only points inside the client area are drawn. A label holds the name when ShowInfo is 1, the
// code when it is 2, and nothing otherwise.
void CStakeoutTask_Point::DrawObjects(CDC* dc) {
  if (m_pMapConvert == nullptr || m_PointList.empty()) return;
  const COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 255));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  // One label per 8 x 8 pixel cell: the later point of the list wins it.
  std::map<long long, std::pair<CPoint, CString>> cells;
  for (const PointData& p : m_PointList) {
    const CPoint c = StakeoutWorldToClient(*m_pMapConvert, p.North, p.East);
    if (!m_pMapConvert->PtInClientRect(c)) continue;
    CString label;
    if (m_Option.ShowInfo == 1) label = p.NAME;
    else if (m_Option.ShowInfo == 2) label = p.CODE;
    // The cell's x index is shifted 16 bits above its y index. The map then draws the cells in key
    // order, not in list order.
    const long long key = (static_cast<long long>(c.x / 8) << 16) | static_cast<long long>(c.y / 8);
    cells[key] = {c, label};
  }
  for (const auto& [key, cell] : cells) {
    const CPoint& c = cell.first;
    dc->Ellipse(c.x - 2, c.y - 2, c.x + 2, c.y + 2);
    DrawLabel(dc, c.x, c.y, cell.second);
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
}

// Three circles at 1, 2 and 3 × PromptRange, converted to pixels by the map scale with 0.5 added
// so truncation rounds. Example: range 1 m at 0.05 m per pixel gives 20.5, so r 20 and circles of
// 20, 40 and 60 pixels. The XOR pen lets a second call erase them.
void CStakeoutTask_Point::DrawPromptRange(CDC* dc, xyhCoord centre) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return;
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, kPromptColor);
  CPen* oldPen = dc->SelectObject(&pen);
  const CPoint c = StakeoutWorldToClient(*m_pMapConvert, centre.x, centre.y);
  const double scale = m_pMapConvert->GetScale();
  const double radius = scale > 0 ? m_Option.PromptRange / scale + 0.5 : 0.0;
  // A range below half a pixel (or of no number, from a settings file) draws no circle.
  const int r = !(radius >= 1.0) ? 0 : radius < (1 << 24) ? static_cast<int>(radius) : (1 << 24);
  DrawCircle(dc, c.x, c.y, r);
  DrawCircle(dc, c.x, c.y, 2 * r);
  DrawCircle(dc, c.x, c.y, 3 * r);
  dc->SelectObject(oldPen);
  dc->SetROP2(oldRop);
}

// Only when ShowTrack is exactly 1: one pixel per stored track point.
void CStakeoutTask_Point::DrawTrack(CDC* dc) {
  if (m_pMapConvert == nullptr || m_Option.ShowTrack != 1) return;
  for (const xyhCoord& p : m_Track) {
    const CPoint c = StakeoutWorldToClient(*m_pMapConvert, p.x, p.y);
    dc->SetPixel(c.x, c.y, m_TrackColor);
  }
}

// Copies from m_Guidance, so it must run after the fix was followed. Later prompts measure against
// these values.
void CStakeoutTask_Point::TakeSnapshot(const CGPSPositionData& fix) {
  m_bHavePrevFix = 1;
  m_PrevPosition = fix.Grid;
  m_PrevDistance = m_Guidance.Distance;
  m_PrevFixTime = m_Guidance.FixTime;
  m_PrevAzimuth = m_Guidance.Azimuth;
}

// The line from the target to the previous position is drawn again to erase it, since the pen is
// XOR. The line to this fix is then drawn and kept for the next call.
void CStakeoutTask_Point::DrawGuide(CDC* dc, CGPSPositionData fix) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return;
  const PointData& target = m_Guidance.Target;
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, kPromptColor);
  CPen* oldPen = dc->SelectObject(&pen);
  const CPoint t = StakeoutWorldToClient(*m_pMapConvert, target.North, target.East);
  if (!m_GuideLine.empty()) {
    const CPoint g = StakeoutWorldToClient(*m_pMapConvert, m_GuideLine[0].x, m_GuideLine[0].y);
    dc->MoveTo(t.x, t.y);
    dc->LineTo(g.x, g.y);
  }
  const CPoint p = StakeoutWorldToClient(*m_pMapConvert, fix.Grid.x, fix.Grid.y);
  dc->MoveTo(t.x, t.y);
  dc->LineTo(p.x, p.y);
  m_GuideLine.assign(1, fix.Grid);
  dc->SelectObject(oldPen);
  dc->SetROP2(oldRop);

  // Example: a PromptRange of 2 makes the prompt area everything within 6 m of the target.
  const xyhCoord centre{target.North, target.East, target.Height};
  const double distance = m_Guidance.Distance;
  if (3.0 * m_Option.PromptRange - distance > 1e-4) {
    // The circles and the close prompt come once per entry into the area.
    if (!m_bInPromptRange) {
      m_bInPromptRange = 1;
      DrawPromptRange(dc, centre);
    }
    if (!m_bClosePrompted) {
      m_bClosePrompted = 1;
      if (m_bPlaySound) StakeoutPlayPrompt(6);
    }
    // The arrival alert sounds on every such fix, whatever the voice switch says.
    if (distance <= 0.02) StakeoutPlayPrompt(10);
  } else if (m_bInPromptRange) {
    m_bClosePrompted = 0;
    m_bInPromptRange = 0;
    if (m_bPlaySound) StakeoutPlayPrompt(7);
    DrawPromptRange(dc, centre);
  } else {
    m_bClosePrompted = 0;
    // Farther out, the snapshot is taken on the first fix. After that it is compared only when 3
    // to 3599, as CalcTimeSpan counts them, have passed.
    if (!m_bHavePrevFix) {
      TakeSnapshot(fix);
    } else {
      const int t = CalcTimeSpan(m_PrevFixTime, m_Guidance.FixTime);
      if (t >= 3 && t <= 3599) {
        // A distance grown by more than 0.3 m plays prompt 7. Otherwise, a move of more than 0.3 m
        // asks TurnPrompt, from the move against the snapshot's azimuth, for a prompt, and plays
        // it unless it is 0. Either case renews the snapshot.
        if ((distance - m_PrevDistance) - 0.3 > 1e-6) {
          if (m_bPlaySound) StakeoutPlayPrompt(7);
          TakeSnapshot(fix);
        } else {
          const double dn = fix.Grid.x - m_PrevPosition.x, de = fix.Grid.y - m_PrevPosition.y;
          const double moved = std::hypot(dn, de);
          if (moved - 0.3 > 1e-6) {
            const int turn = TurnPrompt(dn, de, m_PrevAzimuth);
            if (turn && m_bPlaySound) StakeoutPlayPrompt(turn);
            TakeSnapshot(fix);
          }
        }
      }
    }
  }

  // The pixel p was mapped above, before the guide line was drawn.
  ExtendTrack(dc, fix.Grid, p);
}

// Forgets the kept guide line without drawing, so the next DrawGuide erases nothing.
void CStakeoutTask_Point::ClearGuideLine() { m_GuideLine.clear(); }

// Clears the state without drawing, so the next fix inside the area draws the circles anew.
void CStakeoutTask_Point::ResetPrompt() {
  m_bInPromptRange = 0;
  m_GuideLine.clear();
}

// The shared helper gets each point's grid position through the accessor.
BOOL CStakeoutTask_Point::SelectInRect(CRect rect) {
  return SelectPointsInRect(rect, static_cast<int>(m_PointList.size()), [&](int i) { return Grid(m_PointList[i]); });
}

// A 6-pixel filled square at each selected point; indices outside the list are skipped.
void CStakeoutTask_Point::DrawSelection(CDC* dc) {
  if (m_Selection.empty() || m_pMapConvert == nullptr) return;
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CBrush brush(RGB(202, 142, 194));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  for (int index : m_Selection) {
    if (index < 0 || index >= static_cast<int>(m_PointList.size())) continue;
    const CPoint c = StakeoutWorldToClient(*m_pMapConvert, m_PointList[index].North, m_PointList[index].East);
    dc->Rectangle(c.x - 3, c.y - 3, c.x + 3, c.y + 3);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

BOOL CStakeoutTask_Point::HasSelection() { return m_Selection.empty() ? FALSE : TRUE; }

std::vector<int>* CStakeoutTask_Point::GetSelection() { return &m_Selection; }

// HitPointIndex returns a negative index when no point lies under the tap.
BOOL CStakeoutTask_Point::HitTest(CPoint point, SurveyCoord& out) {
  const int i = HitPointIndex(point, static_cast<int>(m_PointList.size()), [&](int k) { return Grid(m_PointList[k]); });
  if (i < 0) return FALSE;
  const PointData& p = m_PointList[i];
  out.Name = p.NAME;
  out.Coord = Grid(p);
  out.Code = p.CODE;
  return TRUE;
}

// ResetTarget runs first, so no value from the previous point survives. The pending index move is
// dropped, because the stored index now names the new target.
void CStakeoutTask_Point::SetTarget(PointData point, int index) {
  ResetTarget();
  m_Guidance.HasTarget = 1;
  m_Guidance.Target = point;
  m_bInPromptRange = 0;
  m_bClosePrompted = 0;
  m_nTargetIndex = index;
  m_bMovePending = false;
  UpdateInfoText();
  m_GuideLine.clear();
  m_Track.clear();
}

BOOL CStakeoutTask_Point::GetTarget(PointData& out) const {
  if (!m_Guidance.HasTarget) return FALSE;
  out = m_Guidance.Target;
  return TRUE;
}

// Passes index with the point, so m_nTargetIndex and the target agree.
BOOL CStakeoutTask_Point::SelectAt(int index) {
  SetTarget(m_PointList[index], index);
  return TRUE;
}

// Example: with 5 points, index 3 selects 2. After MoveTargetIndex took index 2 to 7, the call
// fails and index 2 is restored.
BOOL CStakeoutTask_Point::SelectPreviousTarget() {
  const int count = static_cast<int>(m_PointList.size());
  if (count > 0 && m_nTargetIndex > 0 && m_nTargetIndex < count) return SelectAt(m_nTargetIndex - 1);
  // A jump that left the list is undone, so previous and next work again.
  if (m_bMovePending) m_nTargetIndex = m_nIndexBeforeMove;
  m_bMovePending = false;
  return FALSE;
}

// Example: with 5 points, index 4 has no next. A pending move is then undone, as in
// SelectPreviousTarget.
BOOL CStakeoutTask_Point::SelectNextTarget() {
  const int count = static_cast<int>(m_PointList.size());
  if (count > 0 && m_nTargetIndex >= 0 && m_nTargetIndex < count - 1) return SelectAt(m_nTargetIndex + 1);
  if (m_bMovePending) m_nTargetIndex = m_nIndexBeforeMove;
  m_bMovePending = false;
  return FALSE;
}

// A point up to 1e-4 farther than the best so far still replaces it, so among near-equal distances
// the later point wins.
BOOL CStakeoutTask_Point::SelectNearestTarget(double x, double y) {
  if (m_PointList.empty()) return FALSE;
  int best = 0;
  double bestD = std::hypot(m_PointList[0].North - x, m_PointList[0].East - y);
  for (int i = 1; i < static_cast<int>(m_PointList.size()); ++i) {
    const double d = std::hypot(m_PointList[i].North - x, m_PointList[i].East - y);
    if (d - bestD < 1e-4) {
      best = i;
      bestD = d;
    }
  }
  return SelectAt(best);
}

// A point must be more than 1e-4 farther to replace the best, so among near-equal distances the
// earlier point wins.
BOOL CStakeoutTask_Point::SelectFarthestTarget(double x, double y) {
  if (m_PointList.empty()) return FALSE;
  int best = 0;
  double bestD = std::hypot(m_PointList[0].North - x, m_PointList[0].East - y);
  for (int i = 1; i < static_cast<int>(m_PointList.size()); ++i) {
    const double d = std::hypot(m_PointList[i].North - x, m_PointList[i].East - y);
    if (d - bestD > 1e-4) {
      best = i;
      bestD = d;
    }
  }
  return SelectAt(best);
}

// Only the first move of a run records the index to restore. Later moves add to it until a
// selection or a failed step ends the run; example: index 2 moved by 3 and then by 3 gives 8, with
// 2 kept to restore.
void CStakeoutTask_Point::MoveTargetIndex(BOOL back, int count) {
  if (!m_bMovePending) m_nIndexBeforeMove = m_nTargetIndex;
  m_bMovePending = true;
  m_nTargetIndex += back ? -count : count;
}

/*
 * Guides a receiver onto a straight design line and along it. Each fix is projected onto the
 * target segment to give the foot point, the signed offset, the distances to both ends, the
 * mileage and the deltas to the foot, all kept in m_Guidance. A second, auxiliary line gets only
 * its unsigned offset, and only after the main guidance came out valid. UpdatePosition refreshes
 * both records, UpdateInfoText turns them into display strings, and DrawGuide uses them to toggle
 * the XOR prompt lines, sound prompts and extend the track. Every drawing method maps world x
 * (north) and y (east) to client pixels through m_pMapConvert and does nothing without one.
 * Display cells are saved to one file for the plain layout and another for the geology layout.
 */
#include "stakeout/StakeoutTask_Line.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <ogr_geometry.h>

#include "cartwell/MapConvert.h"
#include "common/AngleText.h"
#include "common/GeometryHelpers.h"
#include "common/TextHelpers.h"
#include "common/VoicePrompt.h"
#include "gis/MapPolyline.h"

namespace {

// Degrees per radian (180/pi).
constexpr double kDegrees = 57.29577951308232;
// Pi over two: added to or taken from a line's direction to give its two perpendiculars.
constexpr double kHalfPi = 1.5707963267948966;
// Lines shorter than this have no direction to guide along.
constexpr double kShortestLine = 1e-6;

// The angle of (dx, dy) from the x axis toward y, in (0, 360]. Any atan2 result below 1e-9, zero
// included, gets 360 added: dy = -1, dx = 0 gives -90, returned as 270, and a point due +x gives
// 360.
double AzimuthDegrees(double dy, double dx) {
  double a = std::atan2(dy, dx) * kDegrees;
  if (a < 1e-9) a += 360.0;
  return a;
}

}  // namespace

// Same-x and same-y lines are handled apart, since their slope k would be infinite or zero and -1
// / k could not be formed. Otherwise the line y = kx + b is cut with its normal through P3.
// Example: P1 (0,0), P2 (2,2), P3 (2,0) gives k 1, b 0, k2 -1, b2 2, x = 2 / 2 = 1, y = 1, and
// TRUE since 0 < 1 < 2. A foot exactly on an end gives FALSE.
BOOL CPerpendicularFoot::Calculate(double x1, double y1, double x2, double y2, double x3, double y3, double& x,
                                   double& y) {
  if (std::fabs(x1 - x2) < 0.000001) {
    x = x1;
    y = y3;
  } else if (std::fabs(y1 - y2) < 0.000001) {
    x = x3;
    y = y1;
  } else {
    const double k = (y2 - y1) / (x2 - x1);
    const double b = y1 - k * x1;
    const double k2 = -1.0 / k;
    const double b2 = y3 - k2 * x3;
    x = (b2 - b) / (k - k2);
    y = k * x + b;
  }
  // On a same-x line every foot has the ends' x, so only y can tell whether the foot lies between
  // them.
  if (std::fabs(x1 - x2) < 0.000001) return ((y1 < y && y < y2) || (y2 < y && y < y1)) ? TRUE : FALSE;
  return ((x1 < x && x < x2) || (x2 < x && x < x1)) ? TRUE : FALSE;
}

// Sets the default display cells, then clears the guidance through ResetTarget.
CStakeoutTask_Line::CStakeoutTask_Line() {
  m_ShowInformation = Stakeout_ShowInformation{9, 70, 71, 96, 12, 11};
  ResetTarget();
}

// The folder is stored before LoadConfig, because LoadConfig finds its file under it. The line
// library gets the same folder.
void CStakeoutTask_Line::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  LoadConfig();
  m_LineList.SetConfigPath(folder);
}

// Clears the guidance to defaults, which leaves HasTarget 0. The last fix time and the target's
// two end point names are carried over. The prompt-line and mileage flags are cleared too;
// m_bClosePrompted is not.
void CStakeoutTask_Line::ResetTarget() {
  Stakeout_LineGuidance& g = m_Guidance;
  const TimeData fixTime = g.FixTime;
  const CString startName = g.Target.StartPointName, endName = g.Target.EndPointName;
  g = Stakeout_LineGuidance{};
  g.FixTime = fixTime;
  g.Target.StartPointName = startName;
  g.Target.EndPointName = endName;
  m_bPromptLinesShown = 0;
  m_bMileagePrompted = 0;
}

// Follow starts from the live record, so a value the fix gives none of (the time to go at rest)
// keeps its last number. The auxiliary line is followed only after the main guidance is valid; on
// FALSE its record stays as it was.
BOOL CStakeoutTask_Line::UpdatePosition(CGPSPositionData fix) {
  m_Guidance = Follow(m_Guidance, fix);
  if (!m_Guidance.Valid) return FALSE;
  UpdateAuxiliaryGuidance(fix);
  return TRUE;
}

// A default record with Valid 0, carrying only HasTarget and the target line.
Stakeout_LineGuidance CStakeoutTask_Line::EmptyGuidance() const {
  Stakeout_LineGuidance g;
  g.HasTarget = m_Guidance.HasTarget;
  g.Target = m_Guidance.Target;
  return g;
}

// Runs the same computation as UpdatePosition on a copy, so m_Guidance is left untouched.
Stakeout_LineGuidance CStakeoutTask_Line::GuidanceFor(const CGPSPositionData& fix) const {
  return Follow(EmptyGuidance(), fix);
}

// Valid is cleared first, so every early return hands back a record marked invalid with its other
// fields as given. The record is returned as is for an invalid fix, PosType 0, no target, or a
// segment shorter than kShortestLine; the negated comparison also rejects a NaN length.
Stakeout_LineGuidance CStakeoutTask_Line::Follow(Stakeout_LineGuidance g, const CGPSPositionData& fix) const {
  g.Valid = 0;
  if (!fix.Valid || !g.HasTarget || fix.PosType == 0) return g;
  const xyhCoord& s = g.Target.Start;
  const xyhCoord& e = g.Target.End;
  const xyhCoord& p = fix.Grid;
  const double dX = e.x - s.x, dY = e.y - s.y;
  const double length = std::hypot(dX, dY);
  if (!(length >= kShortestLine)) return g;
  // Along and across the line by dot and cross products: finite on the line
  // itself and at grid magnitudes, where the triangle's sides cancel.
  const double px = p.x - s.x, py = p.y - s.y;
  // Example: Start (0,0), End (10,0), position (4,3) gives length 10, along 4 and Offset (10·3 −
  // 0) / 10 = 3. StartDistance is then 4, EndDistance 6 and the foot (4,0), so DeltaN is 0 and
  // DeltaE −3. along is not clamped, so a foot beyond an end gets a negative distance to that end.
  const double along = (px * dX + py * dY) / length;
  g.Offset = (dX * py - dY * px) / length;
  g.StartDistance = along;
  g.EndDistance = length - along;
  g.Mileage = g.Target.StartMileage + along;
  // The foot and its design height are interpolated by along / length. Past either end the height
  // is extrapolated along the same slope.
  const double fx = s.x + dX * along / length, fy = s.y + dY * along / length;
  const double fh = s.h + (e.h - s.h) * along / length;
  g.DeltaN = fx - p.x;
  g.DeltaE = fy - p.y;
  g.DeltaH = fh - p.h;
  // The azimuth runs from the foot to the position. A position on the line gives atan2(0, 0) = 0,
  // so 360.
  g.Azimuth = AzimuthDegrees(p.y - fy, p.x - fx);
  g.Distance = std::hypot(p.x - fx, p.y - fy);
  const double speed = fix.Velocity;
  // At a speed of 0.01 or less the time to go is left as the starting record had it.
  if (std::fabs(speed) > 0.01) g.TimeToGo = TimeToGo(g.Distance, speed);
  g.FixTime = fix.LocalTime;
  g.Valid = 1;
  return g;
}

// The result is kept even when it is invalid, so m_AuxiliaryGuidance.Valid always tells whether
// the last fix gave an auxiliary offset.
BOOL CStakeoutTask_Line::UpdateAuxiliaryGuidance(CGPSPositionData fix) {
  m_AuxiliaryGuidance = FollowAuxiliary(m_AuxiliaryGuidance, fix);
  return m_AuxiliaryGuidance.Valid ? TRUE : FALSE;
}

Stakeout_LineGuidance CStakeoutTask_Line::AuxiliaryGuidanceFor(const CGPSPositionData& fix) const {
  Stakeout_LineGuidance a;
  a.HasTarget = m_AuxiliaryGuidance.HasTarget;
  a.Target = m_AuxiliaryGuidance.Target;
  return FollowAuxiliary(a, fix);
}

// Only Offset and Mileage are set; every other field keeps what the starting record held. Mileage
// is always the line's StartMileage, whatever the position.
Stakeout_LineGuidance CStakeoutTask_Line::FollowAuxiliary(Stakeout_LineGuidance a, const CGPSPositionData& fix) const {
  a.Valid = 0;
  if (!fix.Valid || !a.HasTarget || fix.PosType == 0) return a;
  const xyhCoord& s = a.Target.Start;
  const xyhCoord& e = a.Target.End;
  const double dX = e.x - s.x, dY = e.y - s.y;
  const double length = std::hypot(dX, dY);
  if (!(length >= kShortestLine)) return a;
  // The distance to the infinite line through both ends: the cross product over the length, taken
  // without sign.
  a.Offset = std::fabs(dX * (fix.Grid.y - s.y) - dY * (fix.Grid.x - s.x)) / length;
  a.Mileage = a.Target.StartMileage;
  a.Valid = 1;
  return a;
}

// Every cell of both arrays shows "?" until a value replaces it.
void CStakeoutTask_Line::ClearInfoText() {
  for (CString& s : m_InfoText) s = u"?";
  for (CString& s : m_AuxiliaryInfoText) s = u"?";
}

// With a target but no valid fix, only the name cell is filled. Of the auxiliary cells, only cell
// 8 (the offset) is ever set here.
void CStakeoutTask_Line::UpdateInfoText() {
  ClearInfoText();
  const Stakeout_LineGuidance& g = m_Guidance;
  if (!g.HasTarget) return;
  m_InfoText[0] = g.Target.Name;
  if (!g.Valid) return;
  m_InfoText[3] = Metres3(g.DeltaN);
  m_InfoText[4] = Metres3(g.DeltaE);
  m_InfoText[5] = Metres3(g.DeltaH);
  m_InfoText[1] = Metres3(g.Distance);
  m_InfoText[2] = AngleToString(g.Azimuth, 2, 2);
  m_InfoText[6] = TimeToGoText(g.TimeToGo);
  m_InfoText[7] = Metres3(g.Mileage);
  m_InfoText[8] = Metres3(g.Offset);
  m_InfoText[9] = Metres3(g.StartDistance);
  m_InfoText[10] = Metres3(g.EndDistance);
  if (m_AuxiliaryGuidance.HasTarget && m_AuxiliaryGuidance.Valid)
    m_AuxiliaryInfoText[8] = Metres3(m_AuxiliaryGuidance.Offset);
}

// The box covers both end points of every library line. On an empty list it returns FALSE and
// leaves the outputs untouched.
BOOL CStakeoutTask_Line::GetExtent(double& minX, double& maxX, double& minY, double& maxY) {
  const auto& lines = m_LineList.m_LineArray;
  if (lines.GetSize() == 0) return FALSE;
  minX = maxX = lines[0].Start.x;
  minY = maxY = lines[0].Start.y;
  for (int i = 0; i < lines.GetSize(); ++i) {
    for (const xyhCoord& p : {lines[i].Start, lines[i].End}) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  }
  return TRUE;
}

// The point to frame, t, is the foot of the position on the target segment, or the segment's
// midpoint when the foot is not strictly between the ends. While both the position and t are on
// screen the view is kept (FALSE), unless they are no more than about 0.3 m apart and under 60
// pixels apart on screen.
BOOL CStakeoutTask_Line::CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return FALSE;
  const xyhCoord& s = m_Guidance.Target.Start;
  const xyhCoord& e = m_Guidance.Target.End;
  xyhCoord t{};
  CPerpendicularFoot foot;
  if (!foot.Calculate(s.x, s.y, e.x, e.y, position.x, position.y, t.x, t.y)) {
    t.x = (s.x + e.x) * 0.5;
    t.y = (s.y + e.y) * 0.5;
  }
  const CPoint pp = StakeoutWorldToClient(*m_pMapConvert, position.x, position.y);
  const CPoint tp = StakeoutWorldToClient(*m_pMapConvert, t.x, t.y);
  if (m_pMapConvert->PtInClientRect(pp) && m_pMapConvert->PtInClientRect(tp)) {
    const double d = std::hypot(t.x - position.x, t.y - position.y);
    const double pixels = std::hypot(static_cast<double>(pp.x) - tp.x, static_cast<double>(pp.y) - tp.y);
    if (!(d - 0.3 < 0.0001 && pixels < 60)) return FALSE;
  }
  // x (north) runs down the client height and y (east) across its width, which is why the x span
  // is divided by the height.
  const CRect client = m_pMapConvert->GetClientRect();
  const double hc = client.bottom - client.top, wc = client.right - client.left;
  // A client of 10 pixels or fewer would leave a zero or negative divisor below.
  if (hc <= 10 || wc <= 10) return FALSE;
  // m is the metres per pixel needed to fit the span on each axis, less a 10-pixel margin.
  // Example: height 410, width 310, |dx| 40, |dy| 3 gives 40/400 = 0.1 and 3/300 = 0.01, so m 0.1,
  // scale 0.25 and origin.x = t.x − 410 · 0.25 / 2 = t.x − 51.25, which centres t.
  double m = std::max(std::fabs(position.x - t.x) / (hc - 10), std::fabs(position.y - t.y) / (wc - 10));
  if (m <= 0.01) m = 0.01;
  scale = std::max(2.5 * m, 0.01);
  origin.x = t.x - hc * scale * 0.5;
  origin.y = t.y - wc * scale * 0.5;
  return TRUE;
}

// Both files carry the option block; they differ in the cells they keep.
BOOL CStakeoutTask_Line::SaveLineConfig(const char16_t* name, const Stakeout_ShowInformation& cells) {
  // Without a config folder nothing is written and the result is FALSE.
  if (m_strConfigPath.IsEmpty()) return FALSE;
  CMarkup xml;
  WriteConfigSkeleton(xml, u"Stakeout_LineConfig", cells);
  return SaveConfigDocument(xml, name);
}

// FALSE when there is no path for the file, the file does not load, or the skeleton does not read.
BOOL CStakeoutTask_Line::LoadLineConfig(const char16_t* name, Stakeout_ShowInformation& cells) {
  const CString path = ConfigFile(name);
  if (path.IsEmpty()) return FALSE;
  CMarkup xml;
  return xml.Load(path) && ReadConfigSkeleton(xml, u"Stakeout_LineConfig", cells);
}

// The plain and geology layouts each keep their cells in a file of their own.
BOOL CStakeoutTask_Line::SaveConfig() { return SaveLineConfig(u"Stakeout_Line.cfg", m_ShowInformation); }
BOOL CStakeoutTask_Line::LoadConfig() { return LoadLineConfig(u"Stakeout_Line.cfg", m_ShowInformation); }
BOOL CStakeoutTask_Line::SaveGeologyConfig() {
  return SaveLineConfig(u"Stakeout_Geology_Line.cfg", m_GeologyShowInformation);
}
BOOL CStakeoutTask_Line::LoadGeologyConfig() {
  return LoadLineConfig(u"Stakeout_Geology_Line.cfg", m_GeologyShowInformation);
}

// The new cells are saved at once; the result is that of the save.
BOOL CStakeoutTask_Line::SetGeologyShowInformation(Stakeout_ShowInformation info) {
  m_GeologyShowInformation = info;
  return SaveGeologyConfig();
}

BOOL CStakeoutTask_Line::ResetGeologyShowInformation() {
  // Restores the default geology cells and saves them.
  m_GeologyShowInformation = Stakeout_ShowInformation{9, 11, 92, 93, 70, 71};
  return SaveGeologyConfig();
}

// Works as SetConfigPath does, but loads only the geology file.
void CStakeoutTask_Line::SetGeologyConfigPath(CString folder) {
  m_strConfigPath = folder;
  LoadGeologyConfig();
  m_LineList.SetConfigPath(folder);
}

// ResetTarget runs first, so no value from the previous line survives. UpdateInfoText then shows
// the new name with every other cell "?", since Valid is 0 until the next fix. The track is
// cleared as well.
void CStakeoutTask_Line::SetTarget(LineLibraryItem line) {
  ResetTarget();
  m_Guidance.HasTarget = 1;
  m_Guidance.Target = line;
  UpdateInfoText();
  m_bPromptLinesShown = 0;
  m_bClosePrompted = 0;
  m_Track.clear();
}

// FALSE without a target, leaving out untouched.
BOOL CStakeoutTask_Line::GetTarget(LineLibraryItem& out) const {
  if (!m_Guidance.HasTarget) return FALSE;
  out = m_Guidance.Target;
  return TRUE;
}

BOOL CStakeoutTask_Line::SelectPreviousLine() {
  const int n = static_cast<int>(m_LineList.m_LineArray.GetSize());
  const int i = m_Guidance.Target.Index;
  if (n == 0 || i <= 0 || i >= n) return FALSE;
  SetTarget(m_LineList.m_LineArray[i - 1]);
  return TRUE;
}

// With n lines, the last index n − 1 has no next line and gives FALSE.
BOOL CStakeoutTask_Line::SelectNextLine() {
  const int n = static_cast<int>(m_LineList.m_LineArray.GetSize());
  const int i = m_Guidance.Target.Index;
  if (n == 0 || i < 0 || i >= n - 1) return FALSE;
  SetTarget(m_LineList.m_LineArray[i + 1]);
  return TRUE;
}

// The auxiliary record starts with Valid 0 and gets its offset on the next fix that gives valid
// main guidance.
void CStakeoutTask_Line::SetAuxiliaryLine(LineLibraryItem line) {
  m_AuxiliaryGuidance = Stakeout_LineGuidance{};
  m_AuxiliaryGuidance.HasTarget = 1;
  m_AuxiliaryGuidance.Target = line;
}

void CStakeoutTask_Line::DrawPromptLines(CDC* dc, LineLibraryItem line) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget || m_Option.PromptRange < 0.01) return;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, 0xFF00FF);
  CPen* oldPen = dc->SelectObject(&pen);
  const double a = std::atan2(line.End.y - line.Start.y, line.End.x - line.Start.x);
  for (int i = 1; i <= 3; ++i) {
    const double d = i * m_Option.PromptRange;
    // The line's direction turned by ±90 degrees gives the offset to each side.
    for (double theta : {a - kHalfPi, a + kHalfPi}) {
      const double ox = d * std::cos(theta), oy = d * std::sin(theta);
      const CPoint p1 = StakeoutWorldToClient(*m_pMapConvert, line.Start.x + ox, line.Start.y + oy);
      const CPoint p2 = StakeoutWorldToClient(*m_pMapConvert, line.End.x + ox, line.End.y + oy);
      dc->MoveTo(p1.x, p1.y);
      dc->LineTo(p2.x, p2.y);
    }
  }
  dc->SelectObject(oldPen);
  dc->SetROP2(oldRop);
  dc->SetBkMode(oldMode);
}

// inside holds when |Offset| is below PromptRange by more than 0.0001. Inside, the prompt lines
// and the close prompt come once per entry. Outside, both flags are reset and the lines are erased
// by a second draw. The track is extended on every call that has a map and a target.
void CStakeoutTask_Line::DrawGuide(CDC* dc, CGPSPositionData fix) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return;
  const Stakeout_LineGuidance& g = m_Guidance;
  const bool inside = m_Option.PromptRange - std::fabs(g.Offset) > 0.0001;
  if (inside) {
    if (!m_bPromptLinesShown) {
      m_bPromptLinesShown = 1;
      DrawPromptLines(dc, g.Target);
    }
    if (!m_bClosePrompted) {
      m_bClosePrompted = 1;
      if (m_bPlaySound) StakeoutPlayPrompt(8);
    }
    // The alert sounds on every such fix, whatever the voice switch says.
    if (std::fabs(g.Offset) <= 0.02) StakeoutPlayPrompt(10);
  } else {
    m_bClosePrompted = 0;
    if (m_bPromptLinesShown) {
      m_bPromptLinesShown = 0;
      DrawPromptLines(dc, g.Target);
    }
    // The first fix outside with no snapshot takes one without speaking.
    bool snapshot = !m_bHavePrevFix;
    if (m_bHavePrevFix) {
      const int t = CalcTimeSpan(m_PrevFixTime, g.FixTime);
      const double moved = std::hypot(fix.Grid.x - m_PrevPosition.x, fix.Grid.y - m_PrevPosition.y);
      // The offset is spoken only when 6 to 3599, as CalcTimeSpan counts them, have passed since
      // the snapshot and the position has moved more than 0.3 m. The snapshot is renewed only
      // then, so slow drift keeps being measured from the old point.
      if (t >= 6 && t <= 3599 && moved - 0.3 > 0.000001) {
        if (m_bPlaySound) CVoicePrompt().SpeakDistance(g.Offset);
        snapshot = true;
      }
    }
    if (snapshot) {
      m_bHavePrevFix = 1;
      m_PrevPosition = fix.Grid;
      m_PrevDistance = g.Distance;
      m_PrevFixTime = g.FixTime;
    }
  }
  // The prompt comes only just past a whole multiple of step, measured from StartMileage. Example:
  // step 20, StartMileage 100, Mileage 140.3 gives q 40.3, k 2, r 0.3; with MileagePromptRang 0.5
  // it prompts once while inside. At 139.9, r is 19.9, so no prompt and the flag is reset.
  const int step = m_Option.MileagePromptStep;
  if (step > 0 && g.Mileage > g.Target.StartMileage) {
    const double q = g.Mileage - g.Target.StartMileage;
    const double steps = q / step;
    // The int conversion is used only while steps fits an int; beyond that floor gives the same
    // whole number for positive values.
    const double k = steps < static_cast<double>(INT_MAX) ? static_cast<double>(static_cast<int>(steps)) : std::floor(steps);
    const double r = std::fabs(q - k * step);
    if (r - m_Option.MileagePromptRang < 0.000001) {
      if (inside && !m_bMileagePrompted) {
        m_bMileagePrompted = 1;
        if (m_bPlaySound) StakeoutPlayPrompt(9);
      } else if (!inside) {
        m_bMileagePrompted = 0;
      }
    } else {
      m_bMileagePrompted = 0;
    }
  }
  ExtendTrack(dc, fix.Grid, StakeoutWorldToClient(*m_pMapConvert, fix.Grid.x, fix.Grid.y));
}

// Both ends are mapped to client pixels and clipped to the client rectangle by ClipLineToRect.
// FALSE when none of the segment is inside.
BOOL CStakeoutTask_Line::ClipToClient(const xyhCoord& a, const xyhCoord& b, CPoint& p1, CPoint& p2) const {
  const CPoint c1 = StakeoutWorldToClient(*m_pMapConvert, a.x, a.y);
  const CPoint c2 = StakeoutWorldToClient(*m_pMapConvert, b.x, b.y);
  const CRect r = m_pMapConvert->GetClientRect();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!ClipLineToRect(r.left, r.top, r.right, r.bottom, c1.x, c1.y, c2.x, c2.y, x1, y1, x2, y2)) return FALSE;
  p1 = CPoint(x1, y1);
  p2 = CPoint(x2, y2);
  return TRUE;
}

// Icons and labels sit at the clipped ends, so an end off screen is marked where the line meets
// the client edge. Each icon is drawn offset from the point by (−8, −26) and destroyed straight
// after drawing.
void CStakeoutTask_Line::DrawLine(CDC* dc, const LineLibraryItem& line, COLORREF colour, const CString& startLabel,
                                  const CString& endLabel) {
  CPoint p1, p2;
  if (!ClipToClient(line.Start, line.End, p1, p2)) return;
  for (auto [id, at] : {std::pair<UINT, CPoint>{204, p1}, std::pair<UINT, CPoint>{203, p2}}) {
    if (HICON icon = LoadIconResource(id, 32, 32)) {
      dc->DrawIcon(at.x - 8, at.y - 26, icon);
      DestroyIcon(icon);
    }
  }
  CPen pen(PS_SOLID, 1, colour);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(p1.x, p1.y);
  dc->LineTo(p2.x, p2.y);
  const COLORREF oldColor = dc->SetTextColor(colour);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  DrawLabel(dc, p1.x, p1.y, startLabel);
  DrawLabel(dc, p2.x, p2.y, endLabel);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
}

// The end label adds the CalcDistance length to StartMileage. Example: name A, StartMileage 100
// and length 25.5 give "A-100.00" and "A-125.50".
void CStakeoutTask_Line::DrawTarget(CDC* dc) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return;
  const LineLibraryItem& t = m_Guidance.Target;
  const double length = CalcDistance(t.Start.x, t.Start.y, t.Start.h, t.End.x, t.End.y, t.End.h, TRUE);
  CString a, b;
  a.Format(u"%s-%.2f", t.Name.GetString(), t.StartMileage);
  b.Format(u"%s-%.2f", t.Name.GetString(), t.StartMileage + length);
  DrawLine(dc, t, RGB(255, 0, 0), a, b);
}

// Both ends carry the same label, the line's StartMileage.
void CStakeoutTask_Line::DrawAuxiliaryLine(CDC* dc) {
  if (m_pMapConvert == nullptr || !m_AuxiliaryGuidance.HasTarget) return;
  CString label;
  label.Format(u"%.2f", m_AuxiliaryGuidance.Target.StartMileage);
  DrawLine(dc, m_AuxiliaryGuidance.Target, RGB(0, 0, 0), label, label);
}

// Each library line that reaches the client area is drawn with a circle of radius 2 × ScreenFactor
// at each clipped end, and the line's name at both ends.
void CStakeoutTask_Line::DrawObjects(CDC* dc) {
  const auto& lines = m_LineList.m_LineArray;
  if (m_pMapConvert == nullptr || lines.GetSize() == 0) return;
  const int f = ScreenFactor();
  CPen pen(PS_SOLID, 1, 0xFF0000);
  CPen* oldPen = dc->SelectObject(&pen);
  const COLORREF oldColor = dc->SetTextColor(0xFF0000);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  for (int i = 0; i < lines.GetSize(); ++i) {
    CPoint p1, p2;
    if (!ClipToClient(lines[i].Start, lines[i].End, p1, p2)) continue;
    dc->MoveTo(p1.x, p1.y);
    dc->LineTo(p2.x, p2.y);
    for (const CPoint& p : {p1, p2}) {
      dc->Ellipse(p.x - 2 * f, p.y - 2 * f, p.x + 2 * f, p.y + 2 * f);
      DrawLabel(dc, p.x, p.y, lines[i].Name);
    }
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
}

// Only when ShowTrack is exactly 1: one pixel per stored track point, with no clipping.
void CStakeoutTask_Line::DrawTrack(CDC* dc) {
  if (m_pMapConvert == nullptr || m_Option.ShowTrack != 1) return;
  for (const xyhCoord& p : m_Track) {
    const CPoint c = StakeoutWorldToClient(*m_pMapConvert, p.x, p.y);
    dc->SetPixel(c.x, c.y, m_TrackColor);
  }
}

// A 16-pixel square outline around each marked point.
void CStakeoutTask_Line::DrawMarkedPoints(CDC* dc) {
  if (m_pMapConvert == nullptr || m_MarkedPoints.empty()) return;
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  for (const xyhCoord& p : m_MarkedPoints) {
    const CPoint c = StakeoutWorldToClient(*m_pMapConvert, p.x, p.y);
    dc->MoveTo(c.x - 8, c.y - 8);
    dc->LineTo(c.x - 8, c.y + 8);
    dc->LineTo(c.x + 8, c.y + 8);
    dc->LineTo(c.x + 8, c.y - 8);
    dc->LineTo(c.x - 8, c.y - 8);
  }
  dc->SelectObject(oldPen);
}

// Indices outside the library are skipped. Selected lines are drawn from their unclipped end
// points.
void CStakeoutTask_Line::DrawSelection(CDC* dc) {
  if (m_pMapConvert == nullptr || m_Selection.empty()) return;
  const auto& lines = m_LineList.m_LineArray;
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CBrush brush(RGB(202, 142, 194));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  for (int k : m_Selection) {
    if (k < 0 || k >= lines.GetSize()) continue;
    const CPoint a = StakeoutWorldToClient(*m_pMapConvert, lines[k].Start.x, lines[k].Start.y);
    const CPoint b = StakeoutWorldToClient(*m_pMapConvert, lines[k].End.x, lines[k].End.y);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// LineBox turns the client rectangle into a grid box and polygon. The cheap box test runs before
// the geometry intersection. The loop runs while 200 or fewer are selected, so at most 201 indices
// are kept.
BOOL CStakeoutTask_Line::SelectInRect(CRect rect) {
  if (m_pMapConvert == nullptr) return FALSE;
  m_Selection.clear();
  OGRPolygon polygon;
  const GridBox box = LineBox(rect, polygon);
  const auto& lines = m_LineList.m_LineArray;
  for (int i = 0; i < lines.GetSize() && m_Selection.size() <= 200; ++i) {
    CMapPolyline polyline;
    polyline.AddPoint(lines[i].Start.x, lines[i].Start.y, lines[i].Start.h);
    polyline.AddPoint(lines[i].End.x, lines[i].End.y, lines[i].End.h);
    // A line that only touches the box at a point is not taken.
    if (polyline.IsInRange(box.minX, box.maxX, box.minY, box.maxY) && polyline.IntersectsGeometry(&polygon))
      m_Selection.push_back(i);
  }
  return m_Selection.empty() ? FALSE : TRUE;
}

// Lines are tried in library order, each start before its end, and the first end point inside the
// tap box wins. Its Code is that end's point name.
BOOL CStakeoutTask_Line::HitTest(CPoint point, SurveyCoord& out) {
  if (m_pMapConvert == nullptr) return FALSE;
  const GridBox box = TapBox(point);
  const auto& lines = m_LineList.m_LineArray;
  for (int i = 0; i < lines.GetSize(); ++i) {
    const LineLibraryItem& l = lines[i];
    if (box.Holds(l.Start)) {
      out.Name.Format(u"%s_Start", l.Name.GetString());
      out.Coord = l.Start;
      out.Code = l.StartPointName;
      return TRUE;
    }
    if (box.Holds(l.End)) {
      out.Name.Format(u"%s_End", l.Name.GetString());
      out.Coord = l.End;
      out.Code = l.EndPointName;
      return TRUE;
    }
  }
  return FALSE;
}

/*
 * Keeps one target taken from the point list and, on each fix, works out the horizontal distance,
 * the azimuth from target to position, the north, east and height differences and the time to go
 * into m_Guidance; the info text, the drawing and the voice prompts all read that record. Choosing
 * a target resets the guidance together with the prompt, guide-line and track state, so guidance
 * is only Valid after a target is set and a usable fix has arrived. DrawGuide draws in NOT-XOR
 * mode, so drawing a line or circle a second time erases it. The config files hold only the
 * skeleton of their kind.
 */
#include "stakeout/StakeoutTask_Curve.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cartwell/MapConvert.h"
#include "common/AngleText.h"
#include "common/TextHelpers.h"
#include "shell/FrameServices.h"

namespace {

// Radians per degree's inverse: turns the atan2 result into degrees.
constexpr double kDegrees = 57.29577951308232;
constexpr COLORREF kPromptColor = RGB(255, 0, 255);
constexpr UINT kTargetIcon = 203;
// Far pixels are kept inside a range the painter can draw.
constexpr double kPixelLimit = 1 << 24;

// NaN is the only value for which v == v fails; it maps to 0, while infinities and huge values
// clamp to plus or minus 2^24.
int ClampPixel(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

}  // namespace

CStakeoutTask_Curve::CStakeoutTask_Curve() {
  m_ShowInformation = Stakeout_ShowInformation{9, 11, 53, 54, 52, 51};
  // Every slot reads "?" before any target is chosen.
  ClearInfoText();
}

void CStakeoutTask_Curve::SetConfigPath(CString folder) {
  m_strConfigPath = folder;
  // The file is read again at once, so settings follow the folder just given.
  LoadConfig();
}

CPoint CStakeoutTask_Curve::ToClient(const xyhCoord& p) const {
  return StakeoutWorldToClient(*m_pMapConvert, p.x, p.y);
}

void CStakeoutTask_Curve::ResetTarget() {
  // Only the fix time survives; HasTarget drops to 0 and TargetIndex to -1, so no target remains
  // until SetTargetIndex sets one.
  const TimeData fixTime = m_Guidance.FixTime;
  m_Guidance = Stakeout_CurveGuidance{};
  m_Guidance.FixTime = fixTime;
  m_bInPromptRange = 0;
}

BOOL CStakeoutTask_Curve::UpdatePosition(CGPSPositionData fix) {
  // Follow starts from the live record, so on an unusable fix the last distance, azimuth and
  // differences stay and only Valid drops to 0.
  m_Guidance = Follow(m_Guidance, fix);
  return m_Guidance.Valid ? TRUE : FALSE;
}

Stakeout_CurveGuidance CStakeoutTask_Curve::EmptyGuidance() const {
  // Only the five target fields are copied; the distances, azimuth, times and Valid keep their
  // defaults.
  Stakeout_CurveGuidance g;
  g.HasTarget = m_Guidance.HasTarget;
  g.TargetName = m_Guidance.TargetName;
  g.TargetCoord = m_Guidance.TargetCoord;
  g.TargetCode = m_Guidance.TargetCode;
  g.TargetIndex = m_Guidance.TargetIndex;
  return g;
}

Stakeout_CurveGuidance CStakeoutTask_Curve::GuidanceFor(const CGPSPositionData& fix) const {
  return Follow(EmptyGuidance(), fix);
}

Stakeout_CurveGuidance CStakeoutTask_Curve::Follow(Stakeout_CurveGuidance g, const CGPSPositionData& fix) const {
  g.Valid = 0;
  // No guidance without a valid fix, a target and a nonzero position type.
  if (!fix.Valid || !g.HasTarget || fix.PosType == 0) return g;
  const xyhCoord& t = g.TargetCoord;
  g.DeltaN = t.x - fix.Grid.x;
  g.DeltaE = t.y - fix.Grid.y;
  g.DeltaH = t.h - fix.Grid.h;
  g.Distance = std::sqrt(g.DeltaN * g.DeltaN + g.DeltaE * g.DeltaE);
  // The azimuth is measured clockwise from north (x) toward east (y), from target to position.
  // Position 10 m east: atan2(10, 0) gives 90; 10 m west gives -90, then 270; due north gives 0,
  // which reads 360.
  g.Azimuth = std::atan2(fix.Grid.y - t.y, fix.Grid.x - t.x) * kDegrees;
  if (g.Azimuth < 1e-6) g.Azimuth += 360.0;
  // At 0.01 m/s or less the time to go is not recomputed and keeps the starting record's value.
  if (std::fabs(fix.Velocity) > 0.01) g.TimeToGo = TimeToGo(g.Distance, fix.Velocity);
  g.FixTime = fix.LocalTime;
  g.Valid = 1;
  return g;
}

void CStakeoutTask_Curve::ClearInfoText() {
  for (CString& s : m_InfoText) s = u"?";
}

void CStakeoutTask_Curve::UpdateInfoText() {
  ClearInfoText();
  const Stakeout_CurveGuidance& g = m_Guidance;
  // The name shows as soon as a target exists; the numbers only once a fix has made the guidance
  // valid.
  if (!g.HasTarget) return;
  m_InfoText[0] = g.TargetName;
  if (!g.Valid) return;
  m_InfoText[1] = Metres3(g.Distance);
  m_InfoText[2] = AngleToString(g.Azimuth, 2, 2);
  m_InfoText[3] = Metres3(g.DeltaN);
  m_InfoText[4] = Metres3(g.DeltaE);
  m_InfoText[5] = Metres3(g.DeltaH);
  m_InfoText[6] = TimeToGoText(g.TimeToGo);
}

BOOL CStakeoutTask_Curve::GetExtent(double& minX, double& maxX, double& minY, double& maxY) {
  // The extent covers the point list only, not the curve; on an empty list the outputs are left
  // untouched.
  if (m_PointList.empty()) return FALSE;
  minX = maxX = m_PointList[0].Coord.x;
  minY = maxY = m_PointList[0].Coord.y;
  for (const SurveyCoord& p : m_PointList) {
    minX = std::min(minX, p.Coord.x);
    maxX = std::max(maxX, p.Coord.x);
    minY = std::min(minY, p.Coord.y);
    maxY = std::max(maxY, p.Coord.y);
  }
  return TRUE;
}

BOOL CStakeoutTask_Curve::CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return FALSE;
  const xyhCoord& t = m_Guidance.TargetCoord;
  const double d = std::hypot(position.x - t.x, position.y - t.y);
  const CPoint pp = ToClient(position);
  const CPoint tp = ToClient(t);
  const double pd = std::hypot(static_cast<double>(pp.x) - tp.x, static_cast<double>(pp.y) - tp.y);
  // The view stays when both ends are on screen and they are either within 0.3 m or at least 60
  // pixels apart.
  if (m_pMapConvert->PtInClientRect(pp) && m_pMapConvert->PtInClientRect(tp) && (d <= 0.3 || pd >= 60)) return FALSE;
  const CRect client = m_pMapConvert->GetClientRect();
  const double h = client.Height(), w = client.Width();
  if (h <= 0 || w <= 0) return FALSE;
  // The north span fits half the height and the east span half the width, with 20% margin and a
  // floor of 0.01. Example: position 30 m north of the target in a 600 x 800 client gives a = 0.1,
  // b = 0, scale 0.12 and origin.x = t.x - 36, which puts the target in the middle.
  const double a = 2.0 * std::fabs(position.x - t.x) / h;
  const double b = 2.0 * std::fabs(position.y - t.y) / w;
  scale = std::max(1.2 * (a > b ? a : b), 0.01);
  origin = xyhCoord{t.x - h * scale * 0.5, t.y - w * scale * 0.5, 0.0};
  return TRUE;
}

BOOL CStakeoutTask_Curve::SaveConfig() {
  // Without a folder nothing is written.
  if (m_strConfigPath.IsEmpty()) return FALSE;
  CMarkup xml;
  WriteConfigSkeleton(xml, u"Stakeout_CurveConfig");
  return SaveConfigDocument(xml, u"Stakeout_Curve.cfg");
}

BOOL CStakeoutTask_Curve::LoadConfig() {
  const CString path = ConfigFile(u"Stakeout_Curve.cfg");
  if (path.IsEmpty()) return FALSE;
  CMarkup xml;
  // TRUE only when the file loads and its skeleton is read.
  return xml.Load(path) && ReadConfigSkeleton(xml, u"Stakeout_CurveConfig") ? TRUE : FALSE;
}

void CStakeoutTask_Curve::DrawTarget(CDC* dc) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return;
  const CPoint t = ToClient(m_Guidance.TargetCoord);
  if (HICON icon = LoadIconResource(kTargetIcon, 32, 32)) {
    dc->DrawIcon(t.x - 8, t.y - 26, icon);
    // The icon is loaded and freed on every draw.
    DestroyIcon(icon);
  }
  const COLORREF oldColor = dc->SetTextColor(RGB(255, 0, 0));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  DrawLabel(dc, t.x, t.y, m_Guidance.TargetName);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

void CStakeoutTask_Curve::DrawObjects(CDC* dc) {
  if (m_pMapConvert == nullptr || m_PointList.empty()) return;
  const COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 255));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  // The curve is drawn with the red pen selected just above.
  m_Curve.Draw(dc, m_pMapConvert, 0);
  // One label per 8 x 8 pixel cell: the later point of the list wins it.
  std::map<long long, std::pair<CPoint, CString>> cells;
  for (const SurveyCoord& p : m_PointList) {
    const CPoint c = ToClient(p.Coord);
    if (!m_pMapConvert->PtInClientRect(c)) continue;
    CString label;
    if (m_Option.ShowInfo == 1) label = p.Name;
    else if (m_Option.ShowInfo == 2) label = p.Code;
    // Pixel (20, 35) falls in cell (2, 4) with key (2 << 16) | 4 = 131076. Because the map is
    // ordered, the dots are drawn column by column.
    const long long key = (static_cast<long long>(c.x / 8) << 16) | static_cast<long long>(c.y / 8);
    cells[key] = {c, label};
  }
  // The factor scales the label box's offsets and width.
  const int f = ScreenFactor();
  for (const auto& [key, cell] : cells) {
    const CPoint& c = cell.first;
    dc->Ellipse(c.x - 2, c.y - 2, c.x + 2, c.y + 2);
    if (cell.second.IsEmpty()) continue;
    CRect r(c.x + 8 * f, c.y - 8 * f, c.x + 100 * f, c.y + 8 * f);
    dc->DrawText(cell.second, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
}

void CStakeoutTask_Curve::DrawPromptRange(CDC* dc, xyhCoord centre) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return;
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, kPromptColor);
  CPen* oldPen = dc->SelectObject(&pen);
  const CPoint c = ToClient(centre);
  const double scale = m_pMapConvert->GetScale();
  // The radius in pixels is the range divided by metres per pixel, rounded. Example: 2 m at 0.05
  // gives 40, so the circles have radii 40, 80 and 120; a scale of zero or below gives radius 0.
  const int r = scale > 0 ? ClampPixel(m_Option.PromptRange / scale + 0.5) : 0;
  DrawCircle(dc, c.x, c.y, r);
  DrawCircle(dc, c.x, c.y, 2 * r);
  DrawCircle(dc, c.x, c.y, 3 * r);
  dc->SelectObject(oldPen);
  dc->SetROP2(oldRop);
}

void CStakeoutTask_Curve::DrawCircle(CDC* dc, int cx, int cy, int radius) {
  const CStakeoutCircle circle(cx, cy, radius);
  // A circle with no vertices draws nothing.
  if (circle.Count() < 1) return;
  CRect box;
  dc->GetClipBox(&box);
  // One polyline through each run's vertices: the pixels of a line to each
  // vertex in turn, drawn as one shape.
  std::vector<POINT> vertices;
  // Only the runs of vertices inside the clip box are drawn, each run as a separate polyline.
  for (const auto& [first, last] : circle.RunsIn(box)) {
    vertices.clear();
    for (int i = first; i <= last; ++i) vertices.push_back(circle.Vertex(i));
    dc->MoveTo(vertices[0].x, vertices[0].y);
    dc->Polyline(vertices.data(), static_cast<int>(vertices.size()));
  }
}

void CStakeoutTask_Curve::DrawTrack(CDC* dc) {
  // The track is drawn only when ShowTrack is 1, one pixel per stored position.
  if (m_pMapConvert == nullptr || m_Option.ShowTrack != 1) return;
  for (const xyhCoord& p : m_Track) {
    const CPoint c = ToClient(p);
    dc->SetPixel(c.x, c.y, m_TrackColor);
  }
}

void CStakeoutTask_Curve::TakeSnapshot(const CGPSPositionData& fix) {
  // The baseline that PromptOutside measures elapsed time, distance change and direction of
  // movement against.
  m_bHavePrevFix = 1;
  m_PrevPosition = fix.Grid;
  m_PrevDistance = m_Guidance.Distance;
  m_PrevFixTime = m_Guidance.FixTime;
  m_PrevAzimuth = m_Guidance.Azimuth;
}

void CStakeoutTask_Curve::DrawGuide(CDC* dc, CGPSPositionData fix) {
  if (m_pMapConvert == nullptr || !m_Guidance.HasTarget) return;
  const xyhCoord target = m_Guidance.TargetCoord;
  const int oldRop = dc->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, kPromptColor);
  CPen* oldPen = dc->SelectObject(&pen);
  const CPoint t = ToClient(target);
  // Drawing the previous segment again erases it, then the segment to the current fix is drawn and
  // kept for the next call.
  if (!m_GuideLine.empty()) {
    const CPoint g = ToClient(m_GuideLine[0]);
    dc->MoveTo(t.x, t.y);
    dc->LineTo(g.x, g.y);
  }
  const CPoint p = ToClient(fix.Grid);
  dc->MoveTo(t.x, t.y);
  dc->LineTo(p.x, p.y);
  m_GuideLine.assign(1, fix.Grid);
  dc->SelectObject(oldPen);
  dc->SetROP2(oldRop);

  // Inside means inside the inner circle, not the outer one as for points.
  if (m_Option.PromptRange - m_Guidance.Distance > 1e-4) {
    if (!m_bInPromptRange) {
      m_bInPromptRange = 1;
      DrawPromptRange(dc, target);
    }
    // The approach prompt plays once per entry; leaving the range rearms it.
    if (!m_bClosePrompted) {
      m_bClosePrompted = 1;
      if (m_bPlaySound) StakeoutPlayPrompt(6);
    }
  } else {
    m_bClosePrompted = 0;
    if (m_bInPromptRange) {
      m_bInPromptRange = 0;
      if (m_bPlaySound) StakeoutPlayPrompt(7);
      DrawPromptRange(dc, target);  // erases the circles
    } else {
      PromptOutside(fix);
    }
  }
  ExtendTrack(dc, fix.Grid, p);
}

// The first fix outside without a snapshot only records one.
void CStakeoutTask_Curve::PromptOutside(const CGPSPositionData& fix) {
  if (!m_bHavePrevFix) {
    TakeSnapshot(fix);
    return;
  }
  const int seconds = CalcTimeSpan(m_PrevFixTime, m_Guidance.FixTime);
  // Nothing happens until 3 s have passed since the snapshot; spans above 3599 are ignored too.
  if (seconds < 3 || seconds > 3599) return;
  // Moving away by more than 0.3 m plays the same prompt as leaving the range. Example: 10 m at
  // the snapshot and 10.5 m now.
  if (m_Guidance.Distance - m_PrevDistance - 0.3 > 1e-6) {
    if (m_bPlaySound) StakeoutPlayPrompt(7);
    TakeSnapshot(fix);
    return;
  }
  const double dn = fix.Grid.x - m_PrevPosition.x, de = fix.Grid.y - m_PrevPosition.y;
  // Movement of 0.3 m or less keeps the old snapshot, so short steps add up until they pass 0.3 m.
  if (!(std::hypot(dn, de) - 0.3 > 1e-6)) return;
  // The direction of movement since the snapshot is compared with the snapshot's azimuth; a
  // nonzero result is the prompt to play.
  const int turn = TurnPrompt(dn, de, m_PrevAzimuth);
  if (turn && m_bPlaySound) StakeoutPlayPrompt(turn);
  TakeSnapshot(fix);
}

void CStakeoutTask_Curve::ClearGuideLine() { m_GuideLine.clear(); }

void CStakeoutTask_Curve::ResetPrompt() {
  // m_bClosePrompted and the snapshot stay; with the guide line gone, the next DrawGuide erases
  // nothing.
  m_bInPromptRange = 0;
  m_GuideLine.clear();
}

BOOL CStakeoutTask_Curve::SelectInRect(CRect rect) {
  return SelectPointsInRect(rect, static_cast<int>(m_PointList.size()), [&](int i) { return m_PointList[i].Coord; });
}

void CStakeoutTask_Curve::DrawSelection(CDC* dc) {
  if (m_Selection.empty() || dc == nullptr || m_pMapConvert == nullptr) return;
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CBrush brush(RGB(202, 142, 194));
  CPen* oldPen = dc->SelectObject(&pen);
  CBrush* oldBrush = dc->SelectObject(&brush);
  for (int index : m_Selection) {
    // Indices outside the list are skipped.
    if (index < 0 || index >= static_cast<int>(m_PointList.size())) continue;
    const CPoint c = ToClient(m_PointList[index].Coord);
    // A 6-pixel square around each selected point.
    const POINT square[4] = {{c.x - 3, c.y - 3}, {c.x + 3, c.y - 3}, {c.x + 3, c.y + 3}, {c.x - 3, c.y + 3}};
    dc->Polygon(square, 4);
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

BOOL CStakeoutTask_Curve::HasSelection() { return m_Selection.empty() ? FALSE : TRUE; }

std::vector<int>* CStakeoutTask_Curve::GetSelection() { return &m_Selection; }

BOOL CStakeoutTask_Curve::HitTest(CPoint point, SurveyCoord& out) {
  const int i = HitPointIndex(point, static_cast<int>(m_PointList.size()), [&](int k) { return m_PointList[k].Coord; });
  if (i < 0) return FALSE;
  out = m_PointList[i];
  return TRUE;
}

BOOL CStakeoutTask_Curve::SetCurve(CurveData curve) { return m_Curve.SetCurveData(curve) ? TRUE : FALSE; }

BOOL CStakeoutTask_Curve::SetTargetIndex(int index) {
  if (index < 0 || index >= static_cast<int>(m_PointList.size())) return FALSE;
  // ResetTarget runs first, so the new target starts with Valid at 0 and the info text shows only
  // its name.
  ResetTarget();
  const SurveyCoord& p = m_PointList[index];
  m_Guidance.HasTarget = 1;
  m_Guidance.TargetName = p.Name;
  m_Guidance.TargetCoord = p.Coord;
  m_Guidance.TargetCode = p.Code;
  m_Guidance.TargetIndex = index;
  UpdateInfoText();
  m_bInPromptRange = 0;
  m_bClosePrompted = 0;
  m_GuideLine.clear();
  // The prompt, guide-line and track state start fresh for the new target.
  m_Track.clear();
  return TRUE;
}

BOOL CStakeoutTask_Curve::SelectPreviousTarget() {
  const int count = static_cast<int>(m_PointList.size());
  const int index = m_Guidance.TargetIndex;
  // FALSE at the first point or without a target, whose index is -1.
  if (count == 0 || index < 1 || index > count - 1) return FALSE;
  return SetTargetIndex(index - 1);
}

BOOL CStakeoutTask_Curve::SelectNextTarget() {
  const int count = static_cast<int>(m_PointList.size());
  const int index = m_Guidance.TargetIndex;
  // FALSE at the last point or without a target.
  if (count == 0 || index < 0 || index > count - 2) return FALSE;
  return SetTargetIndex(index + 1);
}

BOOL CStakeoutTask_Curve::SelectBest(const xyhCoord& position, bool farthest) {
  if (m_PointList.empty()) return FALSE;
  auto distance = [&](const SurveyCoord& p) { return std::hypot(p.Coord.x - position.x, p.Coord.y - position.y); };
  int best = 0;
  double bestDistance = distance(m_PointList[0]);
  for (int i = 1; i < static_cast<int>(m_PointList.size()); ++i) {
    const double d = distance(m_PointList[i]);
    // Nearest: a later point wins even when it is up to 1e-4 m farther. Example: distances 5.0 and
    // 5.00005 pick index 1. Farthest: a later point must be more than 1e-4 m farther.
    if (farthest ? d - bestDistance > 1e-4 : d - bestDistance < 1e-4) {
      best = i;
      bestDistance = d;
    }
  }
  return SetTargetIndex(best);
}

BOOL CStakeoutTask_Curve::SelectNearestTarget(xyhCoord position) { return SelectBest(position, false); }

BOOL CStakeoutTask_Curve::SelectFarthestTarget(xyhCoord position) { return SelectBest(position, true); }

BOOL CStakeoutTask_Curve::GetTarget(SurveyCoord& out) const {
  if (!m_Guidance.HasTarget) return FALSE;
  // The SurveyCoord is rebuilt from the target fields of the guidance.
  out = SurveyCoord{m_Guidance.TargetName, m_Guidance.TargetCoord, m_Guidance.TargetCode};
  return TRUE;
}

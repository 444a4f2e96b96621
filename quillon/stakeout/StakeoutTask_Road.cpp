/*
 * Turns each position fix into guidance along the loaded road alignment and draws the alignment,
 * its start flag, the track and the selection. UpdatePosition runs Follow on the live record.
 * GuidanceFor runs the same Follow from EmptyGuidance, so one calculation serves both live and
 * stored fixes. DrawGuide reads the live record to play the band and mileage-step prompts, keeping
 * its state in the m_bInBand, m_bMileagePrompted and previous-fix members. Loading a road through
 * SetRoad starts with ResetTarget, which unloads the previous alignment.
 */
#include "stakeout/StakeoutTask_Road.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "cartwell/MapConvert.h"
#include "common/AngleText.h"
#include "common/GeometryHelpers.h"
#include "common/TextHelpers.h"
#include "common/VoicePrompt.h"

namespace {

// Radians to degrees (180 / pi).
constexpr double kDegrees = 57.29577951308232;
constexpr UINT kStartIcon = 204;

}  // namespace

CStakeoutTask_Road::CStakeoutTask_Road() {
  m_ShowInformation = Stakeout_ShowInformation{9, 7, 11, 12, 80, 81};
  ClearInfoText();
}

// The fix time survives the reset, while every other guidance value goes back to its default.
// Clearing m_bPlacedFix makes HasPlacedFix false until a later fix lands on the alignment.
void CStakeoutTask_Road::ResetTarget() {
  Stakeout_RoadGuidance& g = m_Guidance;
  const TimeData fixTime = g.FixTime;
  g = Stakeout_RoadGuidance{};
  g.FixTime = fixTime;
  m_bInBand = 0;
  m_bPlacedFix = 0;
  m_RoadDesign.UnLoad();
}

// Follow runs even for a rejected fix: it then only clears Valid. m_bPlacedFix is set here but
// never cleared here.
BOOL CStakeoutTask_Road::UpdatePosition(CGPSPositionData fix) {
  m_Guidance = Follow(m_Guidance, fix);
  if (!fix.Valid || !m_RoadDesign.IsLoad() || fix.PosType == 0) return FALSE;
  if (m_Guidance.Valid) m_bPlacedFix = 1;
  return TRUE;
}

// The stake name is the only value carried over from the live record.
Stakeout_RoadGuidance CStakeoutTask_Road::EmptyGuidance() const {
  Stakeout_RoadGuidance g;
  g.StakeName = m_Guidance.StakeName;
  return g;
}

Stakeout_RoadGuidance CStakeoutTask_Road::GuidanceFor(const CGPSPositionData& fix) {
  return Follow(EmptyGuidance(), fix);
}

// Returns early with Valid 0 when the fix is invalid, has PosType 0, or no road is loaded; other
// values stay as passed in. A fix the alignment cannot place also leaves Valid 0, but its time to
// go and fix time are still refreshed below.
Stakeout_RoadGuidance CStakeoutTask_Road::Follow(Stakeout_RoadGuidance g, const CGPSPositionData& fix) {
  g.Valid = 0;
  if (!fix.Valid || !m_RoadDesign.IsLoad() || fix.PosType == 0) return g;
  const xyhCoord& p = fix.Grid;
  double mileage = 0.0, offset = 0.0;
  if (m_RoadDesign.GetPegAndOffset(p.x, p.y, mileage, offset, 0, 0.0)) {
    g.Mileage = mileage;
    g.Offset = offset;
    g.Valid = 1;
    double x = 0.0, y = 0.0, azimuth = 0.0;
    if (m_RoadDesign.GetAngleAndXY(mileage, x, y, azimuth, 0.0)) {
      g.Stake = xyhCoord{x, y, 0.0};
      g.DeltaN = x - p.x;
      g.DeltaE = y - p.y;
      // x is north and y is east, so atan2(dE, dN) is the bearing from the stake to the fix. A fix
      // 3 m east gives 90 and one 2 m south gives 180. One due north gives 0, which the next line
      // turns into 360.
      double a = std::atan2(p.y - y, p.x - x) * kDegrees;
      if (a < 1e-9) a += 360.0;
      g.Azimuth = a;
      g.Distance = std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
    }
    g.DesignElevation = m_DesignHeight;
    // The entered design height is used unless the profile below supplies an elevation at this
    // mileage.
    g.DeltaH = g.CutFill = m_DesignHeight - p.h;
    double elevation = 0.0;
    // An element of an unknown method gives no elevation: the entered height stays.
    if (m_VerticalProfile.GetSize() > 0 && CalculateProfileElevation(m_VerticalProfile, mileage, elevation)) {
      g.DesignElevation = elevation;
      g.DeltaH = g.CutFill = elevation - p.h;
    }
  }
  const double speed = fix.Velocity;
  // At speeds of 0.01 or less the record's earlier time to go is kept, which is the live one or
  // EmptyGuidance's.
  if (std::fabs(speed) > 0.01) g.TimeToGo = TimeToGo(g.Distance, speed);
  g.FixTime = fix.LocalTime;
  return g;
}

void CStakeoutTask_Road::ClearInfoText() {
  for (CString& s : m_InfoText) s = u"?";
}

// Clearing first makes every field the guidance cannot give read "?". The road name still shows
// when the last fix was not placed.
void CStakeoutTask_Road::UpdateInfoText() {
  ClearInfoText();
  if (!m_RoadDesign.IsLoad()) return;
  m_InfoText[0] = m_RoadDesign.RoadName;
  const Stakeout_RoadGuidance& g = m_Guidance;
  if (!g.Valid) return;
  m_InfoText[1] = Metres3(g.Distance);
  m_InfoText[2] = AngleToString(g.Azimuth, 2, 2);
  m_InfoText[3] = Metres3(g.DeltaN);
  m_InfoText[4] = Metres3(g.DeltaE);
  m_InfoText[5] = Metres3(g.DeltaH);
  m_InfoText[6] = TimeToGoText(g.TimeToGo);
  m_InfoText[7] = Metres3(g.Mileage);
  m_InfoText[8] = Metres3(g.Offset);
  m_InfoText[9] = Metres3(g.DesignElevation);
}

BOOL CStakeoutTask_Road::GetExtent(double& minX, double& maxX, double& minY, double& maxY) {
  return m_RoadDesign.GetRange(minX, maxX, minY, maxY, 0) ? TRUE : FALSE;
}

// Returns FALSE to leave the view alone. With valid guidance the view centres on the stake. It is
// left unchanged when both the stake and the position are on screen and either are at least 60
// pixels apart or within 0.3 m of each other.
BOOL CStakeoutTask_Road::CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) {
  if (m_pMapConvert == nullptr) return FALSE;
  const CPoint p = StakeoutWorldToClient(*m_pMapConvert, position.x, position.y);
  const bool pIn = m_pMapConvert->PtInClientRect(p) != 0;
  const CRect client = m_pMapConvert->GetClientRect();
  const double hc = client.Height(), wc = client.Width();
  xyhCoord s = position;
  if (m_Guidance.Valid) {
    s = m_Guidance.Stake;
    const CPoint q = StakeoutWorldToClient(*m_pMapConvert, s.x, s.y);
    if (pIn && m_pMapConvert->PtInClientRect(q)) {
      const double d = std::hypot(s.x - position.x, s.y - position.y);
      if (CalcPixelDistance(p.x, p.y, q.x, q.y) >= 60 || d <= 0.3) return FALSE;
    }
    if (hc <= 10 || wc <= 10) return FALSE;
    // North maps to the client height and east to the width, less a 10-pixel margin. For example,
    // 40 m north over a 410-pixel height gives 0.1, and 10 m east over 210 pixels gives 0.05. The
    // scale is then 0.25 m per pixel, so the view spans 2.5 times the larger separation.
    const double a = std::fabs(position.x - s.x) / (hc - 10);
    const double b = std::fabs(position.y - s.y) / (wc - 10);
    double m = a > b ? a : b;
    if (m <= 0.01) m = 0.01;
    scale = 2.5 * m;
  } else {
    if (pIn) return FALSE;
    // Off the alignment and off the screen: the view follows the position at its scale.
    if (hc <= 0 || wc <= 0) return FALSE;
    scale = m_pMapConvert->GetScale();
  }
  // Subtracting half the client extent in metres puts s at the middle of the view.
  origin.x = s.x - hc * scale * 0.5;
  origin.y = s.y - wc * scale * 0.5;
  return TRUE;
}

BOOL CStakeoutTask_Road::SaveConfig() {
  if (m_strConfigPath.IsEmpty()) return FALSE;
  CMarkup xml;
  WriteConfigSkeleton(xml, u"Stakeout_RoadConfig");
  return SaveConfigDocument(xml, u"Stakeout_Road.cfg");
}

BOOL CStakeoutTask_Road::LoadConfig() {
  const CString path = ConfigFile(u"Stakeout_Road.cfg");
  if (path.IsEmpty()) return FALSE;
  CMarkup xml;
  return xml.Load(path) && ReadConfigSkeleton(xml, u"Stakeout_RoadConfig") ? TRUE : FALSE;
}

// The start flag goes at the start-mileage centre point. The icon is placed offset from that
// point, and each loaded icon is destroyed after drawing.
void CStakeoutTask_Road::DrawTarget(CDC* dc) {
  if (m_pMapConvert == nullptr || !m_RoadDesign.IsLoad()) return;
  const COLORREF oldColor = dc->SetTextColor(RGB(255, 0, 0));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  xyhCoord start{};
  if (GetStakePosition(start)) {
    const CPoint p = StakeoutWorldToClient(*m_pMapConvert, start.x, start.y);
    if (HICON icon = LoadIconResource(kStartIcon, 32, 32)) {
      dc->DrawIcon(p.x - 8, p.y - 26, icon);
      DestroyIcon(icon);
    }
    DrawLabel(dc, p.x, p.y, m_Guidance.StakeName);
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

// Each copy moves the start coordinate by k times the scale (metres per pixel), which shifts the
// whole drawing by k pixels. A width of 2 draws the original and one copy. The road's own colour
// is restored afterwards.
void CStakeoutTask_Road::DrawRoad(CDC* dc, int penStyle, int penWidth, COLORREF colour, int labelMode) {
  CPen pen(penStyle, penWidth, colour);
  CPen* oldPen = dc->SelectObject(&pen);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(RGB(255, 0, 0));
  // The alignment draws with a 1-pixel pen of its own colour: a wider pen is
  // made of copies one pixel right and down.
  const COLORREF oldRoad = m_RoadDesign.RoadColor;
  m_RoadDesign.SetRoadColor(colour);
  m_RoadDesign.Draw(dc, m_pMapConvert, labelMode);
  for (int k = 1; k < penWidth; ++k) {
    CMapConvert shifted = *m_pMapConvert;
    const double s = shifted.GetScale();
    const xyhCoord start = shifted.GetStartCor();
    shifted.SetStartCor(xyhCoord{start.x + k * s, start.y - k * s, start.h});
    m_RoadDesign.Draw(dc, &shifted, labelMode);
  }
  m_RoadDesign.SetRoadColor(oldRoad);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
}

// Plain black line; labels follow the ShowInfo option.
void CStakeoutTask_Road::DrawObjects(CDC* dc) {
  if (m_pMapConvert == nullptr || !m_RoadDesign.IsLoad()) return;
  DrawRoad(dc, PS_SOLID, 1, RGB(0, 0, 0), m_Option.ShowInfo);
}

// Red, two pixels wide, without labels.
void CStakeoutTask_Road::DrawSelection(CDC* dc) {
  if (m_Selection.empty() || m_pMapConvert == nullptr || dc == nullptr || !m_RoadDesign.IsLoad()) return;
  DrawRoad(dc, PS_SOLID, 2, RGB(255, 0, 0), 0);
}

// One pixel per track point, and only when ShowTrack is exactly 1.
void CStakeoutTask_Road::DrawTrack(CDC* dc) {
  if (m_pMapConvert == nullptr || m_Option.ShowTrack != 1) return;
  for (const xyhCoord& t : m_Track) {
    const CPoint p = StakeoutWorldToClient(*m_pMapConvert, t.x, t.y);
    dc->SetPixel(p.x, p.y, m_TrackColor);
  }
}

// Inside the band means the absolute offset is below PromptRange by more than 0.0001. Crossing
// into the band plays the prompt once, and crossing out speaks the offset once.
void CStakeoutTask_Road::DrawGuide(CDC* dc, CGPSPositionData fix) {
  if (m_pMapConvert == nullptr || !m_RoadDesign.IsLoad() || !m_Guidance.Valid) return;
  const Stakeout_RoadGuidance& g = m_Guidance;
  const xyhCoord& p = fix.Grid;
  const bool inside = m_Option.PromptRange - std::fabs(g.Offset) > 0.0001;
  if (inside) {
    if (!m_bInBand) {
      m_bInBand = 1;
      if (m_bPlaySound) StakeoutPlayPrompt(8);
    }
  } else {
    if (m_bInBand) {
      m_bInBand = 0;
      if (m_bPlaySound) CVoicePrompt().SpeakDistance(g.Offset);
    }
    // Outside the band the offset is repeated once at least 6 s and at most 3599 s have passed
    // since the snapshot and the position has moved more than 0.3 m. The snapshot is then renewed.
    // The first fix outside only takes the snapshot, with no speech.
    bool snapshot = !m_bHavePrevFix;
    if (m_bHavePrevFix) {
      const int t = CalcTimeSpan(m_PrevFixTime, g.FixTime);
      const double moved = std::hypot(p.x - m_PrevPosition.x, p.y - m_PrevPosition.y);
      if (t >= 6 && t <= 3599 && moved - 0.3 > 1e-6) {
        if (m_bPlaySound) CVoicePrompt().SpeakDistance(g.Offset);
        snapshot = true;
      }
    }
    if (snapshot) {
      m_bHavePrevFix = 1;
      m_PrevPosition = p;
      m_PrevDistance = g.Distance;
      m_PrevFixTime = g.FixTime;
    }
  }
  const int step = m_Option.MileagePromptStep;
  const double start = m_RoadDesign.StartMileage;
  // Example: start 1000, step 20, mileage 1041.02 gives q 41.02, steps 2.051, whole 40 and r 1.02.
  // With MileagePromptRang 1.5 and the fix inside the band, the prompt plays once, then re-arms
  // when r leaves the range.
  if (step > 0 && g.Mileage > start) {
    const double q = g.Mileage - start;
    const double steps = q / step;
    // The whole steps times the step, in integers while they fit.
    double whole = 0.0;
    // The product step * int(steps) is only taken when it cannot exceed INT_MAX; larger values use
    // floor in doubles.
    if (steps < static_cast<double>(INT_MAX) / step)
      whole = static_cast<double>(step * static_cast<int>(steps));
    else
      whole = std::floor(steps) * step;
    const double r = q - whole;
    if (std::fabs(r) - m_Option.MileagePromptRang < 1e-6 && inside) {
      if (!m_bMileagePrompted) {
        if (m_bPlaySound) StakeoutPlayPrompt(9);
        m_bMileagePrompted = 1;
      }
    } else {
      m_bMileagePrompted = 0;
    }
  }
  // The track is extended on every valid guide call, whether or not a prompt played.
  ExtendTrack(dc, p, StakeoutWorldToClient(*m_pMapConvert, p.x, p.y));
}

void CStakeoutTask_Road::ResetPrompt() { m_bInBand = 0; }

// A single alignment is loaded, so a hit records the index 0 and a miss leaves the selection
// empty.
BOOL CStakeoutTask_Road::SelectInRect(CRect rect) {
  if (m_pMapConvert == nullptr) return FALSE;
  m_Selection.clear();
  if (m_RoadDesign.IsLoad() &&
      m_RoadDesign.Select(m_pMapConvert, CPoint(rect.left, rect.top), CPoint(rect.right, rect.bottom)))
    m_Selection.push_back(0);
  return m_Selection.empty() ? FALSE : TRUE;
}

BOOL CStakeoutTask_Road::HitTest(CPoint point, SurveyCoord& out) {
  if (m_pMapConvert == nullptr || !m_RoadDesign.IsLoad()) return FALSE;
  const CArray<SurveyCoord, SurveyCoord>* keys = m_RoadDesign.GetSignPointArray();
  if (keys == nullptr) return FALSE;
  // Hits are tested against the alignment's key points; a negative index means none is under the
  // point.
  const int i = HitPointIndex(point, static_cast<int>(keys->GetSize()), [&](int k) { return (*keys)[k].Coord; });
  if (i >= 0) {
    out = (*keys)[i];
    return TRUE;
  }
  return FALSE;
}

// ResetTarget unloads the previous road first. A failed load therefore leaves none loaded, while
// the stored entry and the track are kept.
BOOL CStakeoutTask_Road::SetRoad(RoadLibraryItem road) {
  ResetTarget();
  if (!m_RoadDesign.LoadTDFEFile(road.FilePath + u".TDFE")) return FALSE;
  m_RoadEntry = road;
  UpdateInfoText();
  m_Track.clear();
  return TRUE;
}

BOOL CStakeoutTask_Road::GetLoadedRoad(RoadLibraryItem& out) {
  if (!m_RoadDesign.IsLoad()) return FALSE;
  out = m_RoadEntry;
  return TRUE;
}

BOOL CStakeoutTask_Road::GetStakePosition(xyhCoord& out) {
  if (!m_RoadDesign.IsLoad()) return FALSE;
  double x = 0.0, y = 0.0, azimuth = 0.0;
  // Offset 0 gives the centre line.
  if (!m_RoadDesign.GetAngleAndXY(m_RoadDesign.StartMileage, x, y, azimuth, 0.0)) return FALSE;
  out = xyhCoord{x, y, 0.0};
  return TRUE;
}

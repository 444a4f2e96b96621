/*
 * Combines point, line, road and construct stakeout over one road. m_nSubMode picks the active
 * part: 2 is the point part, 3 the line part, and 4 the construct part drawn over the road part.
 * Any other value uses the road part alone. Every fix updates the road part first, and the other
 * parts only run when the road accepts it. In sub-mode 4, the road's cross-section at the placed
 * peg becomes the construct part's line. Sound and map settings go to all four parts, and the
 * roadway settings are kept in their own XML file.
 */
#include "stakeout/StakeoutTask_Roadway.h"

#include "platform/Numbers.h"

namespace {

const char16_t* const kFile = u"Stakeout_Roadway.cfg";
const char16_t* const kKind = u"Stakeout_RoadwayConfig";

CString Fixed4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}

}  // namespace

// Sub-mode 4 and unknown values fall to the road part, so the construct part is never returned.
// Calls that need it in sub-mode 4 make it themselves.
CStakeoutTask* CStakeoutTask_Roadway::Part() {
  if (m_nSubMode == 2) return &m_PointPart;
  if (m_nSubMode == 3) return &m_LinePart;
  return &m_RoadPart;
}

void CStakeoutTask_Roadway::SetPlaySound(int on) {
  m_bPlaySound = on;
  m_PointPart.m_bPlaySound = on;
  m_LinePart.m_bPlaySound = on;
  m_RoadPart.m_bPlaySound = on;
  m_ConstructPart.m_bPlaySound = on;
}

void CStakeoutTask_Roadway::SetMapConvert(CMapConvert* convert) {
  m_pMapConvert = convert;
  m_PointPart.SetMapConvert(convert);
  m_LinePart.SetMapConvert(convert);
  m_RoadPart.SetMapConvert(convert);
  m_ConstructPart.SetMapConvert(convert);
}

void CStakeoutTask_Roadway::SetShowInformation(Stakeout_ShowInformation info) { Part()->SetShowInformation(info); }

Stakeout_ShowInformation CStakeoutTask_Roadway::GetShowInformation() { return Part()->GetShowInformation(); }

void CStakeoutTask_Roadway::SetConfigPath(CString folder) {
  // A project is being opened: its voice switch was copied into the composite.
  SyncVoice();
  m_strConfigPath = folder;
  LoadConfig();
  m_PointPart.SetConfigPath(folder);
  m_LinePart.SetConfigPath(folder);
  m_RoadPart.SetConfigPath(folder);
}

// Besides each part's reset, the point list and the line array are emptied.
void CStakeoutTask_Roadway::ResetTarget() {
  m_PointPart.ResetTarget();
  m_PointPart.m_PointList.clear();
  m_LinePart.ResetTarget();
  m_LinePart.m_LineList.m_LineArray.RemoveAll();
  m_RoadPart.ResetTarget();
  m_ConstructPart.ResetTarget();
}

// Needs a fix already placed on the alignment, so that the mileage and height difference describe
// a real peg.
BOOL CStakeoutTask_Roadway::ComputeCrossSection(LineLibraryItem& line) {
  if (!m_RoadPart.HasPlacedFix()) return FALSE;
  return CrossSectionAt(m_RoadPart.GetGuidance(), line);
}

// The construct setting turns the height difference into left and right offsets. Each end is the
// alignment point at the peg's mileage and that offset, with h 0. If any step fails, line is left
// untouched and FALSE is returned.
BOOL CStakeoutTask_Roadway::CrossSectionAt(const Stakeout_RoadGuidance& g, LineLibraryItem& line) {
  CStakeoutTask_Road& road = m_RoadPart;
  double left = 0.0, right = 0.0;
  if (!ConstructCrossSectionOffsets(m_ConstructPart.GetConstructSetting(), g.DeltaH, left, right)) return FALSE;
  double rx = 0.0, ry = 0.0, lx = 0.0, ly = 0.0, azimuth = 0.0;
  if (!road.m_RoadDesign.GetAngleAndXY(g.Mileage, rx, ry, azimuth, right)) return FALSE;
  if (!road.m_RoadDesign.GetAngleAndXY(g.Mileage, lx, ly, azimuth, left)) return FALSE;
  line = LineLibraryItem{CString(), g.Mileage, xyhCoord{lx, ly, 0.0}, xyhCoord{rx, ry, 0.0}, -1, CString(), CString()};
  return TRUE;
}

// These are the same conditions under which the road part's guidance returns early, so stored
// values match what UpdatePosition would accept.
BOOL CStakeoutTask_Roadway::RoadTakes(const CGPSPositionData& fix) {
  return fix.Valid && m_RoadPart.IsRoadLoaded() && fix.PosType != 0 ? TRUE : FALSE;
}

Stakeout_PointGuidance CStakeoutTask_Roadway::PointGuidanceFor(const CGPSPositionData& fix) {
  return RoadTakes(fix) ? m_PointPart.GuidanceFor(fix) : m_PointPart.EmptyGuidance();
}

Stakeout_LineGuidance CStakeoutTask_Roadway::LineGuidanceFor(const CGPSPositionData& fix) {
  return RoadTakes(fix) ? m_LinePart.GuidanceFor(fix) : m_LinePart.EmptyGuidance();
}

// The road part always sees the fix first. If it rejects the fix, no other part is updated. In
// sub-mode 4, a failed cross-section leaves the construct part on its previous line.
BOOL CStakeoutTask_Roadway::UpdatePosition(CGPSPositionData fix) {
  SyncVoice();
  if (!m_RoadPart.UpdatePosition(fix) || fix.PosType == 0) return FALSE;
  if (m_nSubMode == 2) return m_PointPart.UpdatePosition(fix);
  if (m_nSubMode == 3) return m_LinePart.UpdatePosition(fix);
  if (m_nSubMode != 4) return FALSE;
  LineLibraryItem line;
  if (ComputeCrossSection(line)) m_ConstructPart.SetLine(line);
  return m_ConstructPart.UpdatePosition(fix);
}

void CStakeoutTask_Roadway::ClearInfoText() {
  m_PointPart.ClearInfoText();
  m_LinePart.ClearInfoText();
  m_RoadPart.ClearInfoText();
}

// The road text is refreshed in every sub-mode, and the point or line text on top of it.
void CStakeoutTask_Roadway::UpdateInfoText() {
  m_RoadPart.UpdateInfoText();
  if (m_nSubMode == 2) m_PointPart.UpdateInfoText();
  if (m_nSubMode == 3) m_LinePart.UpdateInfoText();
}

BOOL CStakeoutTask_Roadway::GetExtent(double& minX, double& maxX, double& minY, double& maxY) {
  return m_RoadPart.GetExtent(minX, maxX, minY, maxY);
}

BOOL CStakeoutTask_Roadway::CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) {
  if (m_pMapConvert == nullptr) return FALSE;
  return Part()->CalcAutoView(position, origin, scale);
}

BOOL CStakeoutTask_Roadway::SaveConfig() {
  if (m_strConfigPath.IsEmpty()) return FALSE;
  const Stakeout_RoadwaySetting& s = m_RoadwaySetting;
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.AddChildElem(kKind);
  xml.IntoElem();
  xml.AddChildElem(u"Ver", u"1.0.1.1");
  xml.AddChildElem(u"StakeoutSetting");
  xml.IntoElem();
  xml.AddChildElem(u"PegCalculateMode", s.PegCalculateMode);
  // Numbers are written with four decimals, for example 12.5 as "12.5000".
  xml.AddChildElem(u"PegCalInterval", Fixed4(s.PegCalInterval));
  xml.AddChildElem(u"TransectNormalLength", Fixed4(s.TransectNormalLength));
  xml.AddChildElem(u"StakeoutMileage", Fixed4(s.StakeoutMileage));
  xml.OutOfElem();
  return SaveConfigDocument(xml, kFile);
}

// Returns FALSE when the file or its head and kind elements are missing. A file without
// StakeoutSetting counts as loaded and leaves the settings as they were.
BOOL CStakeoutTask_Roadway::LoadConfig() {
  const CString path = ConfigFile(kFile);
  CMarkup xml;
  if (path.IsEmpty() || !xml.Load(path) || !xml.FindElem(u"HEAD")) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(kKind)) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(u"StakeoutSetting")) return TRUE;
  xml.IntoElem();
  Stakeout_RoadwaySetting& s = m_RoadwaySetting;
  // An element that is absent leaves its value alone.
  auto text = [&xml](const char16_t* name, CString& out) {
    // Searching from the start each time lets the elements appear in any order. Non-numeric text
    // reads as 0.
    xml.ResetMainPos();
    if (!xml.FindElem(name)) return false;
    out = xml.GetData();
    return true;
  };
  CString v;
  if (text(u"PegCalculateMode", v)) s.PegCalculateMode = _ttoi(v);
  if (text(u"PegCalInterval", v)) s.PegCalInterval = _tcstod(v, nullptr);
  if (text(u"TransectNormalLength", v)) s.TransectNormalLength = _tcstod(v, nullptr);
  if (text(u"StakeoutMileage", v)) s.StakeoutMileage = _tcstod(v, nullptr);
  return TRUE;
}

// Every change is written to the file at once.
void CStakeoutTask_Roadway::SetRoadwaySetting(Stakeout_RoadwaySetting setting) {
  m_RoadwaySetting = setting;
  SaveConfig();
}

void CStakeoutTask_Roadway::DrawTarget(CDC* dc) {
  if (m_pMapConvert == nullptr) return;
  if (m_nSubMode == 4) m_ConstructPart.DrawTarget(dc);
  Part()->DrawTarget(dc);
}

void CStakeoutTask_Roadway::DrawObjects(CDC* dc) {
  if (m_pMapConvert == nullptr) return;
  m_RoadPart.DrawObjects(dc);
  if (m_nSubMode == 2) m_PointPart.DrawObjects(dc);
  if (m_nSubMode == 3) m_LinePart.DrawObjects(dc);
}

// In sub-mode 3 the line part's prompt lines for its target replace the circle; nothing is drawn
// when it has no target.
void CStakeoutTask_Roadway::DrawPromptRange(CDC* dc, xyhCoord centre) {
  if (m_pMapConvert == nullptr) return;
  if (m_nSubMode == 3) {
    LineLibraryItem target;
    if (m_LinePart.GetTarget(target)) m_LinePart.DrawPromptLines(dc, target);
    return;
  }
  Part()->DrawPromptRange(dc, centre);
}

void CStakeoutTask_Roadway::DrawTrack(CDC* dc) {
  if (m_pMapConvert == nullptr) return;
  Part()->DrawTrack(dc);
}

void CStakeoutTask_Roadway::DrawGuide(CDC* dc, CGPSPositionData fix) {
  SyncVoice();
  if (m_pMapConvert == nullptr) return;
  if (m_nSubMode == 4) m_ConstructPart.DrawGuide(dc, fix);
  Part()->DrawGuide(dc, fix);
}

void CStakeoutTask_Roadway::ClearGuideLine() {
  m_PointPart.ClearGuideLine();
  m_LinePart.ClearGuideLine();
  m_RoadPart.ClearGuideLine();
}

// Clears the composite's own flag and then the active part's prompt state.
void CStakeoutTask_Roadway::ResetPrompt() {
  m_bInPromptRange = 0;
  Part()->ResetPrompt();
}

BOOL CStakeoutTask_Roadway::SelectInRect(CRect rect) {
  if (m_pMapConvert == nullptr) return FALSE;
  return Part()->SelectInRect(rect);
}

void CStakeoutTask_Roadway::DrawSelection(CDC* dc) { Part()->DrawSelection(dc); }

BOOL CStakeoutTask_Roadway::HasSelection() { return Part()->HasSelection(); }

std::vector<int>* CStakeoutTask_Roadway::GetSelection() { return Part()->GetSelection(); }

// The composite's own selection and those of the point, line and road parts are cleared.
void CStakeoutTask_Roadway::ClearSelection() {
  m_Selection.clear();
  m_PointPart.ClearSelection();
  m_LinePart.ClearSelection();
  m_RoadPart.ClearSelection();
}

BOOL CStakeoutTask_Roadway::HitTest(CPoint point, SurveyCoord& out) {
  // Road pegs answer a tap before the points or lines under it.
  if (m_RoadPart.HitTest(point, out)) return TRUE;
  // In sub-modes other than 2 and 3, only road key points can be hit.
  if (m_nSubMode == 2) return m_PointPart.HitTest(point, out);
  if (m_nSubMode == 3) return m_LinePart.HitTest(point, out);
  return FALSE;
}

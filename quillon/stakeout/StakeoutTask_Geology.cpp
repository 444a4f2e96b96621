/*
 * Hands each task operation to an embedded point task, an embedded line task or both, chosen by
 * m_nStakeMode (1 pegs, 2 line, 0 neither for most calls). In mode 1 every fix goes to the line
 * part first, and to the point part only when the line part accepts it. DrawGuide then lets the
 * peg take over near it. Before config, updates and guidance, the composite's voice switch is
 * copied into both parts. Its own settings live in two XML files, each written as HEAD, the kind's
 * element, a Ver and a StakeoutSetting block; the option file also has a DefaultSetting block.
 */
#include "stakeout/StakeoutTask_Geology.h"

#include "platform/Numbers.h"

namespace {

const char16_t* const kPegsFile = u"Stakeout_Geology.cfg";
const char16_t* const kPegsKind = u"Stakeout_GeologyConfig";
const char16_t* const kOptionFile = u"Stakeout_Geology_Option.cfg";
const char16_t* const kOptionKind = u"Stakeout_GeologyOptionConfig";

CString Fixed4(double v) {
  CString s;
  // Example: 50 is stored as "50.0000".
  s.Format(u"%.4f", v);
  return s;
}

// An element of the current level that is absent leaves its value alone.
void ReadDouble(CMarkup& xml, const char16_t* name, double& value) {
  // Searching from the start of the level makes the order of reads irrelevant; text with no number
  // reads as 0.
  xml.ResetMainPos();
  if (xml.FindElem(name)) value = _tcstod(xml.GetData(), nullptr);
}

void ReadInt(CMarkup& xml, const char16_t* name, int& value) {
  xml.ResetMainPos();
  if (xml.FindElem(name)) value = _ttoi(xml.GetData());
}

// Declaration, HEAD and the kind's element with its Ver; the markup is left
// inside the kind's element.
void StartDocument(CMarkup& xml, const char16_t* kind) {
  // The declaration line replaces the whole document.
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.AddChildElem(kind);
  xml.IntoElem();
  xml.AddChildElem(u"Ver", u"1.0.1.1");
}

// Loads the file and enters HEAD and the kind's element; FALSE when one is missing.
BOOL OpenDocument(CMarkup& xml, const CString& path, const char16_t* kind) {
  if (path.IsEmpty() || !xml.Load(path)) return FALSE;
  // Each missing level makes the load fail before any value is read.
  if (!xml.FindElem(u"HEAD")) return FALSE;
  xml.IntoElem();
  if (!xml.FindElem(kind)) return FALSE;
  xml.IntoElem();
  return TRUE;
}

}  // namespace

void CStakeoutTask_Geology::SetPlaySound(int on) {
  m_bPlaySound = on;
  // Both parts get the value, so the voice prompts follow one switch.
  m_PointPart.m_bPlaySound = on;
  m_LinePart.m_bPlaySound = on;
}

void CStakeoutTask_Geology::SetMapConvert(CMapConvert* convert) {
  m_pMapConvert = convert;
  m_PointPart.SetMapConvert(convert);
  m_LinePart.SetMapConvert(convert);
}

void CStakeoutTask_Geology::SetShowInformation(Stakeout_ShowInformation info) {
  // Mode 1 sets the line part's geology variant, mode 2 its own; mode 0 changes nothing.
  if (m_nStakeMode == 1)
    m_LinePart.SetGeologyShowInformation(info);
  else if (m_nStakeMode == 2)
    m_LinePart.SetShowInformation(info);
}

Stakeout_ShowInformation CStakeoutTask_Geology::GetShowInformation() {
  // Any mode other than 1, 0 included, reads the line part's own set.
  if (m_nStakeMode == 1) return m_LinePart.GetGeologyShowInformation();
  return m_LinePart.GetShowInformation();
}

void CStakeoutTask_Geology::SetConfigPath(CString folder) {
  // The parts get the current switch before they load their files.
  SyncVoice();
  m_strConfigPath = folder;
  LoadConfig();
  LoadGeologyOption();
  m_PointPart.SetConfigPath(folder);
  m_LinePart.SetConfigPath(folder);
  m_LinePart.SetGeologyConfigPath(folder);
}

void CStakeoutTask_Geology::ResetTarget() {
  m_PointPart.ResetTarget();
  m_PointPart.m_PointList.clear();
  m_LinePart.ResetTarget();
  // Both parts lose their targets and their lists.
  m_LinePart.m_LineList.m_LineArray.RemoveAll();
}

BOOL CStakeoutTask_Geology::UpdatePosition(CGPSPositionData fix) {
  SyncVoice();
  // The line part sees every fix in every mode. The point part is updated only in mode 1 and only
  // after the line part accepted the fix, and its result is returned; in any other mode the result
  // is FALSE.
  if (m_LinePart.UpdatePosition(fix) && fix.PosType != 0 && m_nStakeMode == 1) return m_PointPart.UpdatePosition(fix);
  return FALSE;
}

void CStakeoutTask_Geology::ClearInfoText() {
  m_PointPart.ClearInfoText();
  m_LinePart.ClearInfoText();
}

void CStakeoutTask_Geology::UpdateInfoText() {
  m_LinePart.UpdateInfoText();
  // Peg text is refreshed only in mode 1.
  if (m_nStakeMode == 1) m_PointPart.UpdateInfoText();
}

BOOL CStakeoutTask_Geology::GetExtent(double& minX, double& maxX, double& minY, double& maxY) {
  return m_LinePart.GetExtent(minX, maxX, minY, maxY);
}

BOOL CStakeoutTask_Geology::CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) {
  // Only line mode changes the view.
  if (m_nStakeMode == 2 && m_pMapConvert != nullptr) return m_LinePart.CalcAutoView(position, origin, scale);
  return FALSE;
}

BOOL CStakeoutTask_Geology::SaveConfig() {
  if (m_strConfigPath.IsEmpty()) return FALSE;
  CMarkup xml;
  StartDocument(xml, kPegsKind);
  xml.AddChildElem(u"StakeoutSetting");
  xml.IntoElem();
  // The interval and mileage are stored with four decimals.
  xml.AddChildElem(u"PegCalculateMode", m_PegCalculateMode);
  xml.AddChildElem(u"PegCalInterval", Fixed4(m_PegCalInterval));
  xml.AddChildElem(u"StakeoutMileage", Fixed4(m_StakeoutMileage));
  xml.OutOfElem();
  return SaveConfigDocument(xml, kPegsFile);
}

BOOL CStakeoutTask_Geology::LoadConfig() {
  CMarkup xml;
  if (!OpenDocument(xml, ConfigFile(kPegsFile), kPegsKind)) return FALSE;
  // Elements that are missing keep their values, and a file without the block still loads as TRUE.
  if (xml.FindElem(u"StakeoutSetting")) {
    xml.IntoElem();
    ReadInt(xml, u"PegCalculateMode", m_PegCalculateMode);
    ReadDouble(xml, u"PegCalInterval", m_PegCalInterval);
    ReadDouble(xml, u"StakeoutMileage", m_StakeoutMileage);
    xml.OutOfElem();
  }
  return TRUE;
}

BOOL CStakeoutTask_Geology::SetGeologyOption(Stakeout_GeologyOption option) {
  m_GeologyOption = option;
  return SaveGeologyOption();
}

BOOL CStakeoutTask_Geology::SaveGeologyOption() {
  if (m_strConfigPath.IsEmpty()) return FALSE;
  const Stakeout_GeologyOption& o = m_GeologyOption;
  CMarkup xml;
  StartDocument(xml, kOptionKind);
  xml.AddChildElem(u"StakeoutSetting");
  xml.IntoElem();
  xml.AddChildElem(u"PromptRange", Fixed4(o.PromptRange));
  xml.AddChildElem(u"MileagePromptRang", Fixed4(o.MileagePromptRang));
  xml.AddChildElem(u"MileagePromptStep", o.MileagePromptStep);
  xml.AddChildElem(u"ShowTrack", o.ShowTrack);
  xml.AddChildElem(u"PtPromptrange", Fixed4(o.PtPromptrange));
  xml.AddChildElem(u"Showinfo", o.Showinfo);
  xml.OutOfElem();
  xml.AddChildElem(u"DefaultSetting");
  xml.IntoElem();
  xml.AddChildElem(u"ResetSetting", o.ResetSetting);
  xml.AddChildElem(u"ResetShow", o.ResetShow);
  xml.OutOfElem();
  return SaveConfigDocument(xml, kOptionFile);
}

BOOL CStakeoutTask_Geology::LoadGeologyOption() {
  CMarkup xml;
  if (!OpenDocument(xml, ConfigFile(kOptionFile), kOptionKind)) return FALSE;
  Stakeout_GeologyOption& o = m_GeologyOption;
  if (xml.FindElem(u"StakeoutSetting")) {
    xml.IntoElem();
    ReadDouble(xml, u"PromptRange", o.PromptRange);
    ReadDouble(xml, u"MileagePromptRang", o.MileagePromptRang);
    ReadInt(xml, u"MileagePromptStep", o.MileagePromptStep);
    ReadInt(xml, u"ShowTrack", o.ShowTrack);
    ReadDouble(xml, u"PtPromptrange", o.PtPromptrange);
    ReadInt(xml, u"Showinfo", o.Showinfo);
    xml.OutOfElem();
  }
  // Every written file has both blocks, so the check-box states are read
  // whenever they are there, not only in a file without settings.
  xml.ResetMainPos();
  if (xml.FindElem(u"DefaultSetting")) {
    xml.IntoElem();
    ReadInt(xml, u"ResetSetting", o.ResetSetting);
    ReadInt(xml, u"ResetShow", o.ResetShow);
    xml.OutOfElem();
  }
  return TRUE;
}

void CStakeoutTask_Geology::DrawTarget(CDC* dc) {
  if (m_pMapConvert == nullptr) return;
  if (m_nStakeMode == 1) m_PointPart.DrawTarget(dc);
  m_LinePart.DrawTarget(dc);
}

void CStakeoutTask_Geology::DrawObjects(CDC* dc) {
  if (m_pMapConvert == nullptr) return;
  if (m_nStakeMode == 1) m_PointPart.DrawObjects(dc);
  m_LinePart.DrawObjects(dc);
}

void CStakeoutTask_Geology::DrawTrack(CDC* dc) {
  if (m_pMapConvert == nullptr) return;
  if (m_nStakeMode == 1) m_PointPart.DrawTrack(dc);
  m_LinePart.DrawTrack(dc);
}

void CStakeoutTask_Geology::DrawPromptRange(CDC* dc, xyhCoord centre) {
  if (m_pMapConvert == nullptr) return;
  if (m_nStakeMode == 1) m_PointPart.DrawPromptRange(dc, centre);
  LineLibraryItem target;
  // The line part's prompt lines are drawn around its current target, not around the centre that
  // is passed in.
  if (m_LinePart.GetTarget(target)) m_LinePart.DrawPromptLines(dc, target);
}

void CStakeoutTask_Geology::DrawGuide(CDC* dc, CGPSPositionData fix) {
  SyncVoice();
  if (m_pMapConvert == nullptr) return;
  if (m_nStakeMode != 1) {
    m_LinePart.DrawGuide(dc, fix);
    return;
  }
  // Away from the current peg the line guides and prompts; near it the peg does.
  const Stakeout_PointGuidance peg = m_PointPart.GetGuidance();
  // Example: with PtPromptrange 1.0, a peg 3.5 m away leaves guidance to the line and clears the
  // peg's prompt; at 3.0 m or nearer the peg takes over. The distance is the peg guidance's last
  // value.
  if (peg.Distance - 3.0 * m_GeologyOption.PtPromptrange > 0) {
    m_PointPart.ResetPrompt();
    m_LinePart.DrawGuide(dc, fix);
  } else {
    m_PointPart.DrawGuide(dc, fix);
  }
}

void CStakeoutTask_Geology::ClearGuideLine() {
  m_PointPart.ClearGuideLine();
  m_LinePart.ClearGuideLine();
}

void CStakeoutTask_Geology::ResetPrompt() {
  m_bInPromptRange = 0;
  if (m_nStakeMode == 1) m_PointPart.ResetPrompt();
  m_LinePart.ResetPrompt();
}

BOOL CStakeoutTask_Geology::SelectInRect(CRect rect) {
  // The parts keep what they picked; callers read it through GetSelection.
  if (m_pMapConvert == nullptr) return FALSE;
  if (m_nStakeMode == 1) m_PointPart.SelectInRect(rect);
  m_LinePart.SelectInRect(rect);
  // Always FALSE, whatever the parts picked.
  return FALSE;
}

void CStakeoutTask_Geology::DrawSelection(CDC* dc) {
  if (m_nStakeMode == 1) m_PointPart.DrawSelection(dc);
  m_LinePart.DrawSelection(dc);
}

BOOL CStakeoutTask_Geology::HasSelection() {
  if (m_nStakeMode == 1) return m_PointPart.HasSelection();
  if (m_nStakeMode == 2) return m_LinePart.HasSelection();
  // Mode 0 has no selection.
  return FALSE;
}

std::vector<int>* CStakeoutTask_Geology::GetSelection() {
  if (m_nStakeMode == 1) return m_PointPart.GetSelection();
  if (m_nStakeMode == 2) return m_LinePart.GetSelection();
  // Mode 0 yields a null pointer.
  return nullptr;
}

void CStakeoutTask_Geology::ClearSelection() {
  m_Selection.clear();
  m_PointPart.ClearSelection();
  m_LinePart.ClearSelection();
}

BOOL CStakeoutTask_Geology::HitTest(CPoint point, SurveyCoord& out) {
  // The point part is tried first in every mode, even while its points are not drawn.
  if (m_PointPart.HitTest(point, out)) return TRUE;
  return m_LinePart.HitTest(point, out);
}

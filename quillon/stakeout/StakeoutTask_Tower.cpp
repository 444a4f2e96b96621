/*
 * Stakes out the towers of a power line, or a single point or line through the embedded point and
 * line parts. The select mode picks the part: mode 1 forwards to the point part, mode 2 to the
 * line part, and most calls then go to that part alone. In any other mode the task draws the tower
 * list itself and picks towers by rectangle, keeping their indices in m_Selection. The voice
 * switch is pushed down to both parts on SetConfigPath, UpdatePosition and DrawGuide. Drawing and
 * selection need SetMapConvert first.
 */
#include "stakeout/StakeoutTask_Tower.h"

#include <algorithm>
#include <cstdlib>

#include <ogr_geometry.h>

#include "cartwell/MapConvert.h"
#include "gis/MapPolyline.h"

namespace {

// More than this many picked towers ends a rectangle selection.
constexpr size_t kMostSelected = 200;

}  // namespace

// Returns null for any mode but 1 or 2, and every forwarding method reads null as the tower
// overview, so each call site checks the pointer before using it.
CStakeoutTask* CStakeoutTask_Tower::Part() {
  if (m_nSelectMode == 1) return &m_PointPart;
  if (m_nSelectMode == 2) return &m_LinePart;
  return nullptr;
}

// Both parts get the switch whichever is active, so a later change of select mode keeps the task's
// voice setting.
void CStakeoutTask_Tower::SetPlaySound(int on) {
  m_bPlaySound = on;
  m_PointPart.m_bPlaySound = on;
  m_LinePart.m_bPlaySound = on;
}

// The idle part gets the converter too, so switching the select mode later never leaves the active
// part with a null converter.
void CStakeoutTask_Tower::SetMapConvert(CMapConvert* convert) {
  m_pMapConvert = convert;
  m_PointPart.SetMapConvert(convert);
  m_LinePart.SetMapConvert(convert);
}

void CStakeoutTask_Tower::SetConfigPath(CString folder) {
  // A project is being opened: its voice switch was copied into the task.
  SyncVoice();
  CStakeoutTask::SetConfigPath(folder);
}

// Both parts are reset whatever the mode, so a part switched back in later has no stale target.
void CStakeoutTask_Tower::ResetTarget() {
  m_LinePart.ResetTarget();
  m_PointPart.ResetTarget();
}

BOOL CStakeoutTask_Tower::UpdatePosition(CGPSPositionData fix) {
  SyncVoice();
  // A fix with PosType 0 is refused before any part sees it, and in the tower overview every fix
  // is refused. SyncVoice still runs first in both cases.
  if (fix.PosType == 0) return FALSE;
  CStakeoutTask* part = Part();
  return part ? part->UpdatePosition(fix) : FALSE;
}

void CStakeoutTask_Tower::ClearInfoText() {
  if (CStakeoutTask* part = Part()) part->ClearInfoText();
}

void CStakeoutTask_Tower::UpdateInfoText() {
  if (CStakeoutTask* part = Part()) part->UpdateInfoText();
}

// In the overview the extent covers the tower centres only, not the corners. For example, centres
// (10,20) and (30,5) give x 10 to 30 and y 5 to 20. An empty list returns FALSE and leaves the
// outputs untouched.
BOOL CStakeoutTask_Tower::GetExtent(double& minX, double& maxX, double& minY, double& maxY) {
  if (CStakeoutTask* part = Part()) return part->GetExtent(minX, maxX, minY, maxY);
  if (m_Towers.GetSize() == 0) return FALSE;
  minX = maxX = m_Towers[0].Centre.Coord.x;
  minY = maxY = m_Towers[0].Centre.Coord.y;
  for (INT_PTR i = 1; i < m_Towers.GetSize(); ++i) {
    const xyhCoord& c = m_Towers[i].Centre.Coord;
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return TRUE;
}

// With no converter this returns FALSE before the part is asked. The overview never computes an
// auto view.
BOOL CStakeoutTask_Tower::CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) {
  if (m_pMapConvert == nullptr) return FALSE;
  CStakeoutTask* part = Part();
  return part ? part->CalcAutoView(position, origin, scale) : FALSE;
}

void CStakeoutTask_Tower::DrawTarget(CDC* dc) {
  if (m_pMapConvert == nullptr) return;
  if (CStakeoutTask* part = Part()) part->DrawTarget(dc);
}

void CStakeoutTask_Tower::DrawTrack(CDC* dc) {
  if (m_pMapConvert == nullptr) return;
  if (CStakeoutTask* part = Part()) part->DrawTrack(dc);
}

void CStakeoutTask_Tower::DrawGuide(CDC* dc, CGPSPositionData fix) {
  SyncVoice();
  if (m_pMapConvert == nullptr) return;
  if (CStakeoutTask* part = Part()) part->DrawGuide(dc, fix);
}

// Only the point part draws a prompt range here, so line mode and the overview draw nothing.
void CStakeoutTask_Tower::DrawPromptRange(CDC* dc, xyhCoord centre) {
  if (m_pMapConvert == nullptr) return;
  if (m_nSelectMode == 1) m_PointPart.DrawPromptRange(dc, centre);
}

// Both parts are cleared whatever the mode.
void CStakeoutTask_Tower::ClearGuideLine() {
  m_PointPart.ClearGuideLine();
  m_LinePart.ClearGuideLine();
}

void CStakeoutTask_Tower::ResetPrompt() {
  // The composite's own prompt flag is cleared as well as the active part's.
  m_bInPromptRange = 0;
  if (CStakeoutTask* part = Part()) part->ResetPrompt();
}

// Draws with whatever pen and text colour the caller has selected into the DC. The dot radius is 2
// scaled by ScreenFactor, so a factor of 2 gives an 8 by 8 pixel box. It needs a non-null
// converter, which every caller checks first.
void CStakeoutTask_Tower::DrawSpokes(CDC* dc, const TowerLibraryItem& tower, BOOL labels) {
  const int f = ScreenFactor();
  const CPoint c = StakeoutWorldToClient(*m_pMapConvert, tower.Centre.Coord.x, tower.Centre.Coord.y);
  for (const SurveyCoord& corner : tower.Corner) {
    const CPoint k = StakeoutWorldToClient(*m_pMapConvert, corner.Coord.x, corner.Coord.y);
    dc->MoveTo(c.x, c.y);
    dc->LineTo(k.x, k.y);
    dc->Ellipse(k.x - 2 * f, k.y - 2 * f, k.x + 2 * f, k.y + 2 * f);
    if (labels) DrawLabel(dc, k.x, k.y, corner.Name);
  }
}

// The tower layer is drawn in every mode, and the active part draws over it afterwards.
void CStakeoutTask_Tower::DrawObjects(CDC* dc) {
  if (m_pMapConvert == nullptr || m_Towers.GetSize() == 0) return;
  const int f = ScreenFactor();
  const COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 255));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  // The centres joined in list order, each with its dot and name.
  for (INT_PTR i = 0; i < m_Towers.GetSize(); ++i) {
    const SurveyCoord& centre = m_Towers[i].Centre;
    const CPoint c = StakeoutWorldToClient(*m_pMapConvert, centre.Coord.x, centre.Coord.y);
    if (i == 0)
      dc->MoveTo(c.x, c.y);
    else
      dc->LineTo(c.x, c.y);
    dc->Ellipse(c.x - 2 * f, c.y - 2 * f, c.x + 2 * f, c.y + 2 * f);
    DrawLabel(dc, c.x, c.y, centre.Name);
  }
  // Spokes are drawn only for computed towers, after the centre line so that they lie on top of
  // it.
  for (INT_PTR i = 0; i < m_Towers.GetSize(); ++i)
    if (m_Towers[i].Computed) DrawSpokes(dc, m_Towers[i], TRUE);
  // The DC is restored before it is handed to a part, so the part starts from the caller's state.
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
  if (m_nSelectMode == 1) m_PointPart.DrawObjects(dc);
  if (m_nSelectMode == 2) m_LinePart.DrawObjects(dc);
}

// In the overview the selection is rebuilt from empty. A computed tower is picked when any one of
// its spokes passes the bounding-box test and intersects the rectangle polygon that LineBox fills.
// The break after the first hit keeps each index in the list once.
BOOL CStakeoutTask_Tower::SelectInRect(CRect rect) {
  if (m_pMapConvert == nullptr) return FALSE;
  if (CStakeoutTask* part = Part()) return part->SelectInRect(rect);
  m_Selection.clear();
  OGRPolygon polygon;
  const GridBox box = LineBox(rect, polygon);
  for (INT_PTR i = 0; i < m_Towers.GetSize(); ++i) {
    const TowerLibraryItem& tower = m_Towers[i];
    if (!tower.Computed) continue;
    for (const SurveyCoord& corner : tower.Corner) {
      CMapPolyline spoke;
      spoke.AddPoint(tower.Centre.Coord.x, tower.Centre.Coord.y, tower.Centre.Coord.h);
      spoke.AddPoint(corner.Coord.x, corner.Coord.y, corner.Coord.h);
      if (spoke.IsInRange(box.minX, box.maxX, box.minY, box.maxY) && spoke.IntersectsGeometry(&polygon)) {
        m_Selection.push_back(static_cast<int>(i));
        break;
      }
    }
    // The count is checked after each tower, so the selection stops growing once it passes 200 and
    // holds at most 201 indices.
    if (m_Selection.size() > kMostSelected) break;
  }
  return m_Selection.empty() ? FALSE : TRUE;
}

void CStakeoutTask_Tower::DrawSelection(CDC* dc) {
  if (CStakeoutTask* part = Part()) {
    part->DrawSelection(dc);
    return;
  }
  // In the overview each index is checked against the current tower list before use, because the
  // list may have changed since the selection was made.
  if (m_pMapConvert == nullptr || m_Selection.empty()) return;
  CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  for (int k : m_Selection)
    if (k >= 0 && k < m_Towers.GetSize() && m_Towers[k].Computed) DrawSpokes(dc, m_Towers[k], FALSE);
  dc->SetBkMode(oldMode);
  dc->SelectObject(oldPen);
}

BOOL CStakeoutTask_Tower::HasSelection() {
  if (CStakeoutTask* part = Part()) return part->HasSelection();
  return m_Selection.empty() ? FALSE : TRUE;
}

std::vector<int>* CStakeoutTask_Tower::GetSelection() {
  if (CStakeoutTask* part = Part()) return part->GetSelection();
  // The pointer is to the member vector, so it changes with every later selection.
  return &m_Selection;
}

// All three selections are cleared, so switching modes shows no leftover pick.
void CStakeoutTask_Tower::ClearSelection() {
  m_Selection.clear();
  m_PointPart.ClearSelection();
  m_LinePart.ClearSelection();
}

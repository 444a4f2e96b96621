/*
 * Shows a stakeout task on the map by passing extent, drawing, rectangle selection, selection
 * drawing and snapping on to the task set through SetWorkMode. Without a task each query answers
 * FALSE or null and drawing does nothing, so the layer can stay registered between tasks.
 */
#include "gis/StakeoutMapLayer.h"

#include "cartwell/MapManage.h"
#include "stakeout/StakeoutTask.h"

CStakeoutMapLayer::CStakeoutMapLayer() {
  ResetItem(7, 1);
  m_MapItem.LayerName = u"放样图层";
}

CStakeoutMapLayer::~CStakeoutMapLayer() = default;

void CStakeoutMapLayer::SetWorkMode(CStakeoutTask* task) {
  // Holding the drawing lock while the pointer changes means a drawing pass runs wholly with the
  // old task or wholly with the new one.
  auto guard = CMapManage::LockDrawing();
  m_pStakeoutTask = task;
}

void CStakeoutMapLayer::Clear() { SetWorkMode(nullptr); }

int CStakeoutMapLayer::GetRange(double& minX, double& maxX, double& minY, double& maxY, int) {
  if (!m_pStakeoutTask) return FALSE;
  return m_pStakeoutTask->GetExtent(minX, maxX, minY, maxY);
}

void CStakeoutMapLayer::DrawAll(CDC* dc, int) {
  if (m_pStakeoutTask) m_pStakeoutTask->DrawObjects(dc);
}

int CStakeoutMapLayer::SelectEntity(CPoint first, CPoint second) {
  if (!m_pStakeoutTask) return FALSE;
  return m_pStakeoutTask->SelectInRect(CRect(first.x, first.y, second.x, second.y));
}

void CStakeoutMapLayer::DrawSelectEntity(CDC* dc) {
  if (m_MapItem.Visible && m_pMapConvert && dc && m_pStakeoutTask) m_pStakeoutTask->DrawSelection(dc);
}

int CStakeoutMapLayer::IsSelected() {
  if (!m_pStakeoutTask) return FALSE;
  const std::vector<int>* selection = m_pStakeoutTask->GetSelection();
  return selection && !selection->empty();
}

CArray<long, long>* CStakeoutMapLayer::GetSelectFIDArray() {
  if (!m_pStakeoutTask) return nullptr;
  const std::vector<int>* selection = m_pStakeoutTask->GetSelection();
  if (!selection) return nullptr;
  // Rebuilt on each call, so the array shows the selection as it stood then, and a later call
  // overwrites it.
  m_arTaskSelection.RemoveAll();
  for (int index : *selection) m_arTaskSelection.Add(index);
  return &m_arTaskSelection;
}

int CStakeoutMapLayer::GetCatchCoordinate(CPoint point, SurveyCoord& result) {
  if (!m_MapItem.Visible || !m_MapItem.Select || !m_pMapConvert || !m_pStakeoutTask) return FALSE;
  return m_pStakeoutTask->HitTest(point, result);
}

void CStakeoutMapLayer::ClearSelectEntity() { m_arSelectFID.RemoveAll(); }

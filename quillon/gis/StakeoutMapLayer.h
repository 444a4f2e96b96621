// The current stakeout task on the map. The layer holds no geometry: extent,
// drawing, selection and snapping are the task's, so the map always shows
// the task's present state. The task belongs to the main frame.
//
// Threading: DrawAll reaches the task on the drawing thread under
// g_csMapDraw; SetWorkMode and Clear take the same lock.
#pragma once

#include "cartwell/MapLayer.h"

class CStakeoutTask;

class CStakeoutMapLayer : public CMapLayer {
 public:
  CStakeoutMapLayer();
  ~CStakeoutMapLayer() override;

  void SetWorkMode(CStakeoutTask* task);
  CStakeoutTask* GetWorkMode() { return m_pStakeoutTask; }

  void Clear() override;
  // Forwarded whether the layer is visible or not: the map manager itself
  // skips hidden layers when it draws.
  int GetRange(double& minX, double& maxX, double& minY, double& maxY, int merge) override;
  void DrawAll(CDC* dc, int overlay) override;
  int GetType() override { return 7; }
  int SelectEntity(CPoint first, CPoint second) override;
  void DrawSelectEntity(CDC* dc) override;
  int IsSelected() override;
  // The task's selection (positions in its own lists) as identifiers; null
  // without a task.
  CArray<long, long>* GetSelectFIDArray() override;
  int GetCatchCoordinate(CPoint point, SurveyCoord& result) override;
  void ClearSelectEntity() override;

  CStakeoutTask* m_pStakeoutTask = nullptr;  // not owned

 private:
  CArray<long, long> m_arTaskSelection;
};

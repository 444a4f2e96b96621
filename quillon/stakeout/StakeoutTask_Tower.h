// Tower stakeout (work type 17): the towers of a power line, each a centre
// peg with four footing corners, shown and picked by rectangle; a single
// point or a line is staked by the embedded point or line part, which the
// select mode chooses. The task keeps no settings file.
#pragma once

#include "design/TowerLibrary.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"

class CStakeoutTask_Tower : public CStakeoutTask {
 public:
  CStakeoutTask_Tower() = default;

  void SetMapConvert(CMapConvert* convert) override;
  // Stores the folder only: neither the task nor its parts keep a file.
  void SetConfigPath(CString folder) override;
  BOOL SaveConfig() override { return FALSE; }
  BOOL LoadConfig() override { return FALSE; }
  void ResetTarget() override;
  BOOL UpdatePosition(CGPSPositionData fix) override;
  void ClearInfoText() override;
  void UpdateInfoText() override;
  BOOL GetExtent(double& minX, double& maxX, double& minY, double& maxY) override;
  BOOL CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) override;
  void DrawTarget(CDC* dc) override;
  void DrawObjects(CDC* dc) override;
  void DrawPromptRange(CDC* dc, xyhCoord centre) override;
  void DrawTrack(CDC* dc) override;
  void DrawGuide(CDC* dc, CGPSPositionData fix) override;
  void ClearGuideLine() override;
  void ResetPrompt() override;
  BOOL SelectInRect(CRect rect) override;
  void DrawSelection(CDC* dc) override;
  BOOL HasSelection() override;
  std::vector<int>* GetSelection() override;
  int GetStakeoutType() const override { return 17; }
  void ClearSelection() override;
  // Neither a tower nor a point is reported to a tap.
  BOOL HitTest(CPoint, SurveyCoord&) override { return FALSE; }

  // 1 point, 2 line, any other value the tower overview.
  void SetSelectMode(int mode) { m_nSelectMode = mode; }
  int GetSelectMode() const { return m_nSelectMode; }
  CStakeoutTask_Line& GetLineTask() { return m_LinePart; }
  CStakeoutTask_Point& GetPointTask() { return m_PointPart; }

  // The parts follow the task's voice switch, whatever set it.
  void SetPlaySound(int on);

  // Declared in this order so that the tower list goes first, then the
  // point part, the line part and the base.
  CStakeoutTask_Line m_LinePart;
  CStakeoutTask_Point m_PointPart;
  CArray<TowerLibraryItem, TowerLibraryItem> m_Towers;

 protected:
  int m_nSelectMode = 0;

 private:
  // The part the select mode forwards to; null in the tower overview.
  CStakeoutTask* Part();
  void SyncVoice() { SetPlaySound(m_bPlaySound); }
  // Spokes from the centre to the four corners, with dots (and names) at the corners.
  void DrawSpokes(CDC* dc, const TowerLibraryItem& tower, BOOL labels);
};

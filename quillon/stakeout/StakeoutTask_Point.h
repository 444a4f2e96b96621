// Point stakeout: guidance to one target chosen from a list of points, with
// the guide line, prompt circles, track and voice prompts on the way.
#pragma once

#include <vector>

#include "project/PointData.h"
#include "stakeout/StakeoutTask.h"

// Field order is kept: recording copies the record whole.
struct Stakeout_PointGuidance {
  int Valid = 0;
  int HasTarget = 0;
  PointData Target;
  double Distance = 0.0;  // m, horizontal, target to position
  double Azimuth = 0.0;   // degrees from the target to the position; 0 reads 360
  double dN = 0.0;        // m, target north minus position north
  double dE = 0.0;
  double dH = 0.0;
  TimeData TimeToGo{};
  TimeData FixTime{};
};

// One flag per point type 0 to 6, kept with the settings.
struct Stakeout_FilterProperty {
  int Assistant = 1;
  int Survey = 1;
  int Control = 1;
  int Input = 1;
  int Calculate = 1;
  int Stakeout = 1;
  int Screen = 1;
};

class CStakeoutTask_Point : public CStakeoutTask {
 public:
  CStakeoutTask_Point();

  void SetConfigPath(CString folder) override;
  void ResetTarget() override;
  BOOL UpdatePosition(CGPSPositionData fix) override;
  void ClearInfoText() override;
  void UpdateInfoText() override;
  BOOL GetExtent(double& minX, double& maxX, double& minY, double& maxY) override;
  BOOL CalcAutoView(xyhCoord position, xyhCoord& origin, double& scale) override;
  BOOL SaveConfig() override;
  BOOL LoadConfig() override;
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
  int GetStakeoutType() const override { return 12; }
  BOOL HitTest(CPoint point, SurveyCoord& out) override;

  void SetTarget(PointData point, int index);
  BOOL GetTarget(PointData& out) const;
  Stakeout_PointGuidance GetGuidance() const { return m_Guidance; }
  // The guidance of a fix alone, the task left as it is: a stored point's
  // values belong to the fix stored, whatever fixes the live guidance
  // followed since. What the fix does not give (the time to go at rest)
  // is EmptyGuidance's, not the live value UpdatePosition keeps.
  Stakeout_PointGuidance GuidanceFor(const CGPSPositionData& fix) const;
  // The target alone, every value of the guidance none.
  Stakeout_PointGuidance EmptyGuidance() const;
  BOOL SelectPreviousTarget();
  BOOL SelectNextTarget();
  BOOL SelectNearestTarget(double x, double y);
  BOOL SelectFarthestTarget(double x, double y);
  // Moves the index by count; the following previous or next select fails
  // when it lands outside the list, and the index then returns (see there).
  void MoveTargetIndex(BOOL back, int count);

  std::vector<PointData> m_PointList;
  // Target name, distance, azimuth, north, east and height differences, time to go.
  CString m_InfoText[7];
  int m_bHavePrevFix = 0;
  xyhCoord m_PrevPosition{};
  double m_PrevDistance = 0.0;
  TimeData m_PrevFixTime{};
  double m_PrevAzimuth = 0.0;
  Stakeout_FilterProperty m_FilterProperty;
  int m_nTargetIndex = -1;
  std::vector<xyhCoord> m_GuideLine;

 protected:
  Stakeout_PointGuidance m_Guidance;

 private:
  // The guidance of a fix from a starting record: the live one (whose
  // values stay where the fix gives none) or EmptyGuidance.
  Stakeout_PointGuidance Follow(Stakeout_PointGuidance from, const CGPSPositionData& fix) const;
  void TakeSnapshot(const CGPSPositionData& fix);
  BOOL SelectAt(int index);
  // The index before the last MoveTargetIndex, while a select has not followed it.
  int m_nIndexBeforeMove = -1;
  bool m_bMovePending = false;
};

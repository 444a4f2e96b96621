// Curve stakeout: guidance to one point of a horizontal curve's point list
// (the points the curve library exported and the pegs added since), with
// the guide line, prompt circles, track and voice prompts on the way.
#pragma once

#include <vector>

#include "cartwell/SurveyCoord.h"
#include "design/CurveDesign.h"
#include "platform/afx.h"
#include "stakeout/StakeoutTask.h"

// Field order is kept: recording copies the record whole. The target's
// name, position and code lie in the order of a SurveyCoord.
struct Stakeout_CurveGuidance {
  int Valid = 0;
  int HasTarget = 0;
  CString TargetName;
  xyhCoord TargetCoord{};
  CString TargetCode;
  int TargetIndex = -1;
  double Distance = 0.0;  // m, horizontal, target to position
  double Azimuth = 0.0;   // degrees from the target to the position; 0 reads 360
  double DeltaN = 0.0;    // m, target north minus position north
  double DeltaE = 0.0;
  double DeltaH = 0.0;
  TimeData TimeToGo{};
  TimeData FixTime{};
};

class CStakeoutTask_Curve : public CStakeoutTask {
 public:
  CStakeoutTask_Curve();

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
  // One vertex per pixel of the circumference; unlike the base it also
  // draws circles that enclose the whole client area.
  void DrawCircle(CDC* dc, int cx, int cy, int radius) override;
  void DrawTrack(CDC* dc) override;
  void DrawGuide(CDC* dc, CGPSPositionData fix) override;
  void ClearGuideLine() override;
  void ResetPrompt() override;
  BOOL SelectInRect(CRect rect) override;
  void DrawSelection(CDC* dc) override;
  BOOL HasSelection() override;
  std::vector<int>* GetSelection() override;
  int GetStakeoutType() const override { return 14; }
  BOOL HitTest(CPoint point, SurveyCoord& out) override;

  // Hands the curve to the computation; the point list stays as it is.
  BOOL SetCurve(CurveData curve);
  // FALSE (nothing changes) for an index outside the point list.
  BOOL SetTargetIndex(int index);
  BOOL SelectPreviousTarget();
  BOOL SelectNextTarget();
  // Equal distances: nearest takes the later point, farthest the earlier.
  BOOL SelectNearestTarget(xyhCoord position);
  BOOL SelectFarthestTarget(xyhCoord position);
  BOOL GetTarget(SurveyCoord& out) const;
  Stakeout_CurveGuidance GetGuidance() const { return m_Guidance; }
  // The guidance of a fix alone, the task left as it is: what the fix does
  // not give (the time to go at rest) is EmptyGuidance's, not the live
  // value UpdatePosition keeps.
  Stakeout_CurveGuidance GuidanceFor(const CGPSPositionData& fix) const;
  // The target alone, every value of the guidance none.
  Stakeout_CurveGuidance EmptyGuidance() const;

  // The target list; whoever changes it holds CMapManage::LockDrawing().
  std::vector<SurveyCoord> m_PointList;
  // Target name, distance, azimuth, north, east and height differences, time to go.
  CString m_InfoText[7];
  CCurveDesign m_Curve;
  int m_bHavePrevFix = 0;
  xyhCoord m_PrevPosition{};
  double m_PrevDistance = 0.0;
  TimeData m_PrevFixTime{};
  double m_PrevAzimuth = 0.0;
  std::vector<xyhCoord> m_GuideLine;

 protected:
  Stakeout_CurveGuidance m_Guidance;

 private:
  // The guidance of a fix from a starting record: the live one (whose
  // values stay where the fix gives none) or EmptyGuidance.
  Stakeout_CurveGuidance Follow(Stakeout_CurveGuidance from, const CGPSPositionData& fix) const;
  void TakeSnapshot(const CGPSPositionData& fix);
  // The voice prompts of a fix outside the prompt range.
  void PromptOutside(const CGPSPositionData& fix);
  BOOL SelectBest(const xyhCoord& position, bool farthest);
  CPoint ToClient(const xyhCoord& p) const;
};

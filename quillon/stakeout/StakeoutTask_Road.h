// Road stakeout: guidance along a loaded road alignment by mileage and
// offset, with the design height (entered, or from a vertical profile) and
// the cut or fill, voice prompts at the centre-line band and at mileage
// steps, and the alignment drawn with its key points and start flag. It
// lives inside the roadway composite, which forwards to it in its road
// sub-mode; the map view also calls its own operations directly.
#pragma once

#include "cartwell/RoadDesign.h"
#include "design/RoadLibrary.h"
#include "design/VerCurveElement.h"
#include "stakeout/StakeoutTask.h"

// Field order is kept: recording copies the record whole.
struct Stakeout_RoadGuidance {
  int Valid = 0;             // the last fix was placed on the alignment
  xyhCoord Stake{};          // centre-line point at the fix's mileage, h 0
  CString StakeName;         // printed beside the start flag
  double Distance = 0.0;     // m, fix to stake
  double Azimuth = 0.0;      // degrees from the stake to the fix, in (0, 360]
  double DeltaN = 0.0;       // m, stake minus fix
  double DeltaE = 0.0;
  double DeltaH = 0.0;       // m, design elevation minus fix height
  TimeData TimeToGo{};
  TimeData FixTime{};
  double Mileage = 0.0;          // m
  double Offset = 0.0;           // m across the road, signed as the alignment gives it
  double DesignElevation = 0.0;  // m
  double CutFill = 0.0;          // m, the same as DeltaH
};

class CStakeoutTask_Road : public CStakeoutTask {
 public:
  CStakeoutTask_Road();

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
  void DrawTrack(CDC* dc) override;
  void DrawGuide(CDC* dc, CGPSPositionData fix) override;
  void ClearGuideLine() override {}
  void ResetPrompt() override;
  BOOL SelectInRect(CRect rect) override;
  void DrawSelection(CDC* dc) override;
  BOOL HasSelection() override { return m_Selection.empty() ? FALSE : TRUE; }
  std::vector<int>* GetSelection() override { return &m_Selection; }
  int GetStakeoutType() const override { return 15; }
  BOOL HitTest(CPoint point, SurveyCoord& out) override;

  // Loads "<FilePath>.TDFE"; on failure no road is loaded and the entry is kept.
  BOOL SetRoad(RoadLibraryItem road);
  BOOL GetLoadedRoad(RoadLibraryItem& out);
  RoadLibraryItem GetRoadEntry() const { return m_RoadEntry; }
  // The centre-line point at the road's start mileage, h 0.
  BOOL GetStakePosition(xyhCoord& out);
  void SetDesignHeight(double height) { m_DesignHeight = height; }
  double GetDesignHeight() const { return m_DesignHeight; }
  Stakeout_RoadGuidance GetGuidance() const { return m_Guidance; }
  // The guidance of a fix alone, the task left as it is (the alignment's
  // queries are not const, so neither is this): a stored point's values
  // belong to the fix stored, whichever fix the live guidance was last
  // refreshed by. What the fix does not give (the stake of a peg the
  // alignment has no point for, the time to go at rest, everything of a
  // fix off the alignment) is EmptyGuidance's, not the live value
  // UpdatePosition keeps.
  Stakeout_RoadGuidance GuidanceFor(const CGPSPositionData& fix);
  // Every value of the guidance none, as after ResetTarget.
  Stakeout_RoadGuidance EmptyGuidance() const;
  BOOL IsRoadLoaded() { return m_RoadDesign.IsLoad() ? TRUE : FALSE; }
  // A fix has been placed on the alignment since the road was loaded or reset,
  // so the guidance's mileage and heights describe a real peg.
  BOOL HasPlacedFix() const { return m_bPlacedFix; }

  int m_bHavePrevFix = 0;
  xyhCoord m_PrevPosition{};
  double m_PrevDistance = 0.0;
  TimeData m_PrevFixTime{};
  CRoadDesign m_RoadDesign;
  // Replaced by the design-height dialog; used whenever it holds an element.
  VerCurveProfile m_VerticalProfile;
  // Road name, distance, azimuth, north, east and height differences, time
  // to go, mileage, offset, design height.
  CString m_InfoText[10];
  RoadLibraryItem m_RoadEntry;
  int m_bInBand = 0;
  int m_bMileagePrompted = 0;
  double m_DesignHeight = 0.0;

 protected:
  int m_bPlacedFix = 0;
  Stakeout_RoadGuidance m_Guidance;

 private:
  // The guidance of a fix from a starting record: the live one (whose
  // values stay where the fix gives none) or EmptyGuidance.
  Stakeout_RoadGuidance Follow(Stakeout_RoadGuidance from, const CGPSPositionData& fix);
  void DrawRoad(CDC* dc, int penStyle, int penWidth, COLORREF colour, int labelMode);
};

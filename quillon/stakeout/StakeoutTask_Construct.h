// The construction cross-section at the current road peg: a line across the
// road from where the finished surface, the soil shoulders and the side
// slopes meet the ground on the left to the same on the right. The roadway
// composite computes the line on every fix of its cross-section sub-mode
// and hands it over; the task only draws it and keeps its setting block.
#pragma once

#include "design/LineLibrary.h"
#include "stakeout/StakeoutTask.h"

struct Stakeout_ConstructSetting {
  double RoadWidth = 0.0;      // m each side of the centre line
  double LeftShoulder = 0.0;   // m
  double RightShoulder = 0.0;  // m
  double LeftSlope = 0.0;      // height per horizontal metre (entered in percent); 0 no slope
  double RightSlope = 0.0;
};

class CStakeoutTask_Construct : public CStakeoutTask {
 public:
  CStakeoutTask_Construct() = default;

  void SetConfigPath(CString) override {}
  void SetShowInformation(Stakeout_ShowInformation) override {}
  void SetStakeoutOption(Stakeout_Option) override {}
  void ResetTarget() override;
  BOOL UpdatePosition(CGPSPositionData fix) override;
  void ClearInfoText() override {}
  void UpdateInfoText() override { ClearInfoText(); }
  BOOL GetExtent(double&, double&, double&, double&) override { return FALSE; }
  BOOL CalcAutoView(xyhCoord, xyhCoord&, double&) override { return FALSE; }
  BOOL SaveConfig() override { return FALSE; }
  BOOL LoadConfig() override { return FALSE; }
  void DrawTarget(CDC* dc) override;
  void DrawPromptRange(CDC*, xyhCoord) override {}
  void DrawObjects(CDC*) override {}
  void DrawTrack(CDC*) override {}
  void ClearGuideLine() override {}
  void ResetPrompt() override {}
  BOOL SelectInRect(CRect) override { return FALSE; }
  void DrawSelection(CDC*) override {}
  BOOL HasSelection() override { return FALSE; }
  std::vector<int>* GetSelection() override { return &m_NoSelection; }
  int GetStakeoutType() const override { return 19; }
  BOOL HitTest(CPoint, SurveyCoord&) override { return FALSE; }

  void SetConstructSetting(Stakeout_ConstructSetting setting) { m_Setting = setting; }
  Stakeout_ConstructSetting GetConstructSetting() const { return m_Setting; }
  void SetLine(LineLibraryItem line);
  // FALSE, and out untouched, while no line has been set.
  BOOL GetLine(LineLibraryItem& out) const;

  int m_bHasLine = 0;
  LineLibraryItem m_Line{CString(), 0.0, {}, {}, -1, CString(), CString()};
  Stakeout_ConstructSetting m_Setting;

 private:
  std::vector<int> m_NoSelection;
};

// The signed offsets of the cross-section's ends from the centre line for a
// design-minus-ground height c: left negative, right positive. FALSE when
// they are not finite numbers.
BOOL ConstructCrossSectionOffsets(const Stakeout_ConstructSetting& s, double c, double& left, double& right);

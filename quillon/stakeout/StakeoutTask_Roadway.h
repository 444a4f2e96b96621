// Road stakeout (work type 15): the road task follows the surveyor along the
// loaded road at all times, and the sub-mode hands the other operations to
// the point part (2, single pegs or points), the line part (3, a straight
// line such as a cross-section normal) or the construction cross-section
// (4); any other sub-mode is the road alone. The composite's own settings
// are the peg settings of "Stakeout_Roadway.cfg".
#pragma once

#include "stakeout/StakeoutTask_Construct.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Road.h"

struct Stakeout_RoadwaySetting {
  int PegCalculateMode = 0;  // 0 whole station numbers, 1 whole station intervals
  double PegCalInterval = 50.0;
  double TransectNormalLength = 25.0;
  double StakeoutMileage = 0.0;
};

class CStakeoutTask_Roadway : public CStakeoutTask {
 public:
  CStakeoutTask_Roadway() = default;

  void SetMapConvert(CMapConvert* convert) override;
  void SetShowInformation(Stakeout_ShowInformation info) override;
  Stakeout_ShowInformation GetShowInformation() override;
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
  int GetStakeoutType() const override { return 15; }
  void ClearSelection() override;
  BOOL HitTest(CPoint point, SurveyCoord& out) override;

  // 2 point, 3 line, 4 construction cross-section, any other value the road alone.
  void SetSubMode(int mode) { m_nSubMode = mode; }
  int GetSubMode() const { return m_nSubMode; }
  // Stores the block and rewrites "Stakeout_Roadway.cfg" at once.
  void SetRoadwaySetting(Stakeout_RoadwaySetting setting);
  Stakeout_RoadwaySetting GetRoadwaySetting() const { return m_RoadwaySetting; }
  CStakeoutTask_Road& GetRoadTask() { return m_RoadPart; }
  CStakeoutTask_Point& GetPointTask() { return m_PointPart; }
  CStakeoutTask_Line& GetLineTask() { return m_LinePart; }
  CStakeoutTask_Construct& GetConstructTask() { return m_ConstructPart; }
  // The guidance of a fix alone, the parts left as they are: the road
  // part's, and the point or line part's, their empty guidance when the
  // road part refuses the fix (the live parts then stay where they were).
  // Recording stores these for the very fix it stores.
  Stakeout_RoadGuidance RoadGuidanceFor(const CGPSPositionData& fix) { return m_RoadPart.GuidanceFor(fix); }
  Stakeout_PointGuidance PointGuidanceFor(const CGPSPositionData& fix);
  Stakeout_LineGuidance LineGuidanceFor(const CGPSPositionData& fix);
  // The construction cross-section at a road guidance's peg; FALSE when
  // none can be placed there.
  BOOL CrossSectionAt(const Stakeout_RoadGuidance& road, LineLibraryItem& line);

  // The parts follow the composite's voice switch, whatever set it.
  void SetPlaySound(int on);

  Stakeout_RoadwaySetting m_RoadwaySetting;
  int m_nSubMode = 0;
  // Declared in this order so that they are destroyed construction part
  // first, then the road, line and point parts.
  CStakeoutTask_Point m_PointPart;
  CStakeoutTask_Line m_LinePart;
  CStakeoutTask_Road m_RoadPart;
  CStakeoutTask_Construct m_ConstructPart;

 private:
  // The part the sub-mode forwards to: point, line, else the road.
  CStakeoutTask* Part();
  void SyncVoice() { SetPlaySound(m_bPlaySound); }
  // The cross-section at the road part's current peg; FALSE when none can be placed.
  BOOL ComputeCrossSection(LineLibraryItem& line);
  // The road part takes the fix, and the sub-mode's part follows it.
  BOOL RoadTakes(const CGPSPositionData& fix);
};

// Geophysical line stakeout (work type 21): pegs along a chosen line staked
// one after the other with the line's guidance beside them (mode 1), or the
// line itself (mode 2). Every operation goes to the embedded point part, the
// line part or both by the stake mode. Two files of its own: the pegs
// settings ("Stakeout_Geology.cfg") and the prompt options of both parts
// ("Stakeout_Geology_Option.cfg").
#pragma once

#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"

// The first five fields have the layout of a Stakeout_Option and go to the
// line part as such; the point part takes PtPromptrange and Showinfo.
struct Stakeout_GeologyOption {
  double PromptRange = 2.0;
  int ShowTrack = 1;
  int ShowInfo = 1;  // neither set nor stored: the line part's own default
  int MileagePromptStep = 5;
  double MileagePromptRang = 5.0;
  double PtPromptrange = 1.0;  // also the radius factor of the guide switch
  int Showinfo = 1;            // point labels: 0 none, 1 name, 2 code
  int ResetSetting = 0;        // last state of the option dialog's two check boxes
  int ResetShow = 0;
};

class CStakeoutTask_Geology : public CStakeoutTask {
 public:
  CStakeoutTask_Geology() = default;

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
  int GetStakeoutType() const override { return 18; }
  void ClearSelection() override;
  BOOL HitTest(CPoint point, SurveyCoord& out) override;

  // 1 pegs, 2 line; 0 until the view chooses.
  void SetStakeMode(int mode) { m_nStakeMode = mode; }
  int GetStakeMode() const { return m_nStakeMode; }
  // Stores the block and writes the option file; the result is the write's.
  BOOL SetGeologyOption(Stakeout_GeologyOption option);
  Stakeout_GeologyOption GetGeologyOption() const { return m_GeologyOption; }
  BOOL SaveGeologyOption();
  BOOL LoadGeologyOption();
  CStakeoutTask_Line& GetLineTask() { return m_LinePart; }
  CStakeoutTask_Point& GetPointTask() { return m_PointPart; }

  // The parts follow the task's voice switch, whatever set it.
  void SetPlaySound(int on);

  int m_PegCalculateMode = 0;  // 0 whole peg numbers, 1 whole intervals
  double m_PegCalInterval = 50.0;
  double m_StakeoutMileage = 0.0;
  Stakeout_GeologyOption m_GeologyOption;
  int m_nStakeMode = 0;
  // Declared last so that the line part goes first, then the point part and the base.
  CStakeoutTask_Point m_PointPart;
  CStakeoutTask_Line m_LinePart;

 private:
  void SyncVoice() { SetPlaySound(m_bPlaySound); }
};

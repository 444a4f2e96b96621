// Line stakeout: guidance onto a straight design line and along it, with
// an auxiliary line, prompt lines either side, mileage prompts and the
// candidate lines of the view.
#pragma once

#include <vector>

#include "design/LineLibrary.h"
#include "stakeout/StakeoutTask.h"

// Field order is kept: recording copies the record whole.
struct Stakeout_LineGuidance {
  int Valid = 0;
  int HasTarget = 0;
  LineLibraryItem Target{CString(), 0.0, {}, {}, -1, CString(), CString()};
  double Distance = 0.0;  // m, position to the foot point
  double Azimuth = 0.0;   // degrees from the foot point to the position
  double DeltaN = 0.0;    // m, foot minus position
  double DeltaE = 0.0;
  double DeltaH = 0.0;    // m, design height at the foot minus position height
  TimeData TimeToGo{};
  TimeData FixTime{};
  double Mileage = 0.0;        // m, of the foot point
  double Offset = 0.0;         // m across the line, positive to the right of Start to End
  double StartDistance = 0.0;  // m from Start to the foot, negative before Start
  double EndDistance = 0.0;    // m from the foot to End, negative beyond End
};

// The foot of the perpendicular from P3 onto the line P1 P2; TRUE when it
// lies strictly between the ends.
class CPerpendicularFoot : public CObject {
 public:
  BOOL Calculate(double x1, double y1, double x2, double y2, double x3, double y3, double& x, double& y);
};

class CStakeoutTask_Line : public CStakeoutTask {
 public:
  CStakeoutTask_Line();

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
  void DrawTrack(CDC* dc) override;
  void DrawGuide(CDC* dc, CGPSPositionData fix) override;
  void ClearGuideLine() override {}
  void ResetPrompt() override { m_bPromptLinesShown = 0; }
  BOOL SelectInRect(CRect rect) override;
  void DrawSelection(CDC* dc) override;
  BOOL HasSelection() override { return m_Selection.empty() ? FALSE : TRUE; }
  std::vector<int>* GetSelection() override { return &m_Selection; }
  int GetStakeoutType() const override { return 13; }
  BOOL HitTest(CPoint point, SurveyCoord& out) override;

  void SetTarget(LineLibraryItem line);
  BOOL GetTarget(LineLibraryItem& out) const;
  BOOL SelectPreviousLine();
  BOOL SelectNextLine();
  Stakeout_LineGuidance GetGuidance() const { return m_Guidance; }
  // The guidance (auxiliary guidance) of a fix alone, the task left as it
  // is: a stored point's values belong to the fix stored, whatever fixes
  // the live guidance followed since. What the fix does not give (the time
  // to go at rest) is EmptyGuidance's, not the live value UpdatePosition
  // keeps.
  Stakeout_LineGuidance GuidanceFor(const CGPSPositionData& fix) const;
  Stakeout_LineGuidance AuxiliaryGuidanceFor(const CGPSPositionData& fix) const;
  // The target line alone, every value of the guidance none.
  Stakeout_LineGuidance EmptyGuidance() const;
  void SetAuxiliaryLine(LineLibraryItem line);
  Stakeout_LineGuidance GetAuxiliaryGuidance() const { return m_AuxiliaryGuidance; }
  BOOL UpdateAuxiliaryGuidance(CGPSPositionData fix);
  void DrawAuxiliaryLine(CDC* dc);
  void DrawMarkedPoints(CDC* dc);
  void DrawPromptLines(CDC* dc, LineLibraryItem line);
  Stakeout_ShowInformation GetGeologyShowInformation() const { return m_GeologyShowInformation; }
  BOOL SetGeologyShowInformation(Stakeout_ShowInformation info);
  BOOL ResetGeologyShowInformation();
  void SetGeologyConfigPath(CString folder);
  BOOL SaveGeologyConfig();
  BOOL LoadGeologyConfig();

  int m_bHavePrevFix = 0;
  xyhCoord m_PrevPosition{};
  double m_PrevDistance = 0.0;
  TimeData m_PrevFixTime{};
  Stakeout_ShowInformation m_GeologyShowInformation{9, 11, 92, 93, 70, 71};
  CLineLibrary m_LineList;
  CString m_InfoText[11];
  std::vector<xyhCoord> m_MarkedPoints;
  CString m_AuxiliaryInfoText[11];
  int m_bPromptLinesShown = 0;
  int m_bMileagePrompted = 0;

 protected:
  Stakeout_LineGuidance m_Guidance;
  Stakeout_LineGuidance m_AuxiliaryGuidance;

 private:
  // The guidance of a fix from a starting record: the live one (whose
  // values stay where the fix gives none) or EmptyGuidance.
  Stakeout_LineGuidance Follow(Stakeout_LineGuidance from, const CGPSPositionData& fix) const;
  Stakeout_LineGuidance FollowAuxiliary(Stakeout_LineGuidance from, const CGPSPositionData& fix) const;
  BOOL SaveLineConfig(const char16_t* name, const Stakeout_ShowInformation& cells);
  BOOL LoadLineConfig(const char16_t* name, Stakeout_ShowInformation& cells);
  // The segment's end points clipped to the client area; FALSE when it lies outside.
  BOOL ClipToClient(const xyhCoord& a, const xyhCoord& b, CPoint& p1, CPoint& p2) const;
  void DrawLine(CDC* dc, const LineLibraryItem& line, COLORREF colour, const CString& startLabel,
                const CString& endLabel);
};

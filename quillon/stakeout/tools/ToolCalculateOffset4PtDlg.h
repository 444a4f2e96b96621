// Four points (dialog 30261): where the line through A and B meets the line
// through C and D.
#pragma once

#include "stakeout/tools/ToolOffsetDlg.h"

class CToolCalculateOffset4PtDlg : public CToolOffsetDlg {
 public:
  explicit CToolCalculateOffset4PtDlg(CWnd* parent = nullptr);
  void OnOK() override;
  void OnPoint(UINT id);

  CColorButton m_btnPointA, m_btnPointB, m_btnPointC, m_btnPointD;
  BOOL m_bPointASet = FALSE, m_bPointBSet = FALSE, m_bPointCSet = FALSE, m_bPointDSet = FALSE;
  SurveyCoord m_PointA, m_PointB, m_PointC, m_PointD;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ColorButtons(CColorButton** buttons, int& count) override;
  DECLARE_MESSAGE_MAP()
};

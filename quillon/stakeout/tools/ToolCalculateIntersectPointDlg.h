// Intersection (dialog 30139): the crossing of two lines, each through two
// points, offered as a calculated point.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolCalculateIntersectPointDlg : public CDialog {
 public:
  explicit CToolCalculateIntersectPointDlg(CWnd* parent = nullptr);

  // FALSE for a line without length and for parallel lines.
  static BOOL CalcIntersection(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                               double& x, double& y);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPoint(UINT id);

  BOOL m_bLine1StartSet = FALSE, m_bLine1EndSet = FALSE, m_bLine2StartSet = FALSE, m_bLine2EndSet = FALSE;
  SurveyCoord m_Line1Start, m_Line1End, m_Line2Start, m_Line2End;
  CIconButton m_btnOK, m_btnCancel, m_btnLine1Start, m_btnLine1End, m_btnLine2Start, m_btnLine2End;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

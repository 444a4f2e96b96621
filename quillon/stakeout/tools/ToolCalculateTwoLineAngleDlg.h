// The angle from one line to another (dialog 30243), each line through a
// start and an end point.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolCalculateTwoLineAngleDlg : public CDialog {
 public:
  explicit CToolCalculateTwoLineAngleDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPoint(UINT id);

  BOOL m_bLine1StartSet = FALSE, m_bLine1EndSet = FALSE, m_bLine2StartSet = FALSE, m_bLine2EndSet = FALSE;
  SurveyCoord m_Line1Start, m_Line1End, m_Line2Start, m_Line2End;
  CIconButton m_btnLine1Start, m_btnLine1End, m_btnLine2Start, m_btnLine2End;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

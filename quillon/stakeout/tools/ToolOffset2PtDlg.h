// The offset tools built on two known points A and B and two typed values.
#pragma once

#include "common/EditInput_Number.h"
#include "stakeout/tools/ToolOffsetDlg.h"

class CToolOffset2PtDlg : public CToolOffsetDlg {
 public:
  // `value1Id`, `value2Id`: the edits of the first and second value.
  CToolOffset2PtDlg(UINT templateId, CWnd* parent, UINT largeBitmap, UINT smallBitmap, int value1Id, int value2Id);

  void OnPointA();
  void OnPointB();

  CColorButton m_btnPointA, m_btnPointB;
  CString m_strValue1, m_strValue2;
  BOOL m_bPointASet = FALSE, m_bPointBSet = FALSE;
  SurveyCoord m_PointA, m_PointB;
  CEditInput_Number m_editValue1, m_editValue2;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ColorButtons(CColorButton** buttons, int& count) override;
  // Reads the fields; FALSE after the warning of the first of A, B and the
  // two value texts (trimmed) that is missing.
  BOOL CheckInputs(const char16_t* missingValue1, const char16_t* missingValue2);

  int m_nValue1Id, m_nValue2Id;
  DECLARE_MESSAGE_MAP()
};

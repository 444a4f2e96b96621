// A text attribute: length, default and auto-increase.
#pragma once

#include "AttributeKindDlg.h"

class CEntityAttributeTextDlg : public CAttributeKindDlg {
 public:
  explicit CEntityAttributeTextDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;

  // Blank stands for a stored length of 0.
  CString m_strLength;
  CString m_strDefault;
  // The radio index from IDC_NO_INCREASE: 0 off, 1 on. A value of 1 requires a step.
  int m_nAutoIncrease = 0;
  CString m_strStep;

 protected:
  void LoadKind() override;
  BOOL CheckKind() override;
  void StoreKind() override;
  CEntityAttribute_Text& Text();
};

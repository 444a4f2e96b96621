// A numeric attribute: decimals, unit, limits, default and auto-increase.
#pragma once

#include "AttributeKindDlg.h"

class CEntityAttributeNumericDlg : public CAttributeKindDlg {
 public:
  explicit CEntityAttributeNumericDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;

  // Text of the digit count. It comes back as 3 when blank, and a negative count is refused.
  CString m_strDecimals;
  CString m_strUnit;
  // Blank when the limit is off; it shares the value format with m_strMax and m_strDefault.
  CString m_strMin;
  CString m_strMax;
  CString m_strDefault;
  // 0 off, 1 on; 1 makes a step required.
  int m_nAutoIncrease = 0;
  CString m_strStep;

 protected:
  void LoadKind() override;
  BOOL CheckKind() override;
  void StoreKind() override;
  CEntityAttribute_Numeric& Numeric();
};

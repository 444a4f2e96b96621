// Entry of a straight line of the curve library (dialog 30214).
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/CurveData.h"
#include "platform/ui.h"

class CInputCurveNewLineDlg : public CDialog {
 public:
  explicit CInputCurveNewLineDlg(CWnd* parent = nullptr);

  // Call before DoModal to edit an existing line; it marks both points as set.
  void SetCurve(CurveData curve);
  // After IDOK this holds the data computed by CCurveDesign.
  CurveData GetCurve() { return m_Curve; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSetStart();
  void OnSetEnd();

  CurveData m_Curve;
  // Guards OnOK; set by SetCurve or by a successful pick of that point.
  BOOL m_bStartSet = FALSE;
  BOOL m_bEndSet = FALSE;
  CString m_strName;
  CString m_strMileage;
  int m_nMileageAt = 0;
  CEditInput_Char m_editName;
  CEditInput_Number m_editMileage;
  CIconButton m_btnStart;
  CIconButton m_btnEnd;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

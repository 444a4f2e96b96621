// What the circle by turn angle (30215) and the transition curve (30216)
// share: the intersection point, the back-tangent reference, radius, turn
// angle and direction, and the station at the start or at JD.
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/CurveData.h"
#include "platform/ui.h"

class CInputCurveTurnDlg : public CDialog {
 public:
  CInputCurveTurnDlg(UINT templateId, CWnd* parent);

  void SetCurve(CurveData curve);
  CurveData GetCurve() { return m_Curve; }

  BOOL OnInitDialog() override;
  void OnSetJD();
  void OnSetReference();

  CurveData m_Curve;
  BOOL m_bJDSet = FALSE;
  BOOL m_bReferenceSet = FALSE;
  CString m_strName, m_strRadius, m_strSpiral, m_strMileage, m_strTurnAngle;
  int m_nMileageAt = 0;
  int m_nTurnDirection = 0;
  CEditInput_Char m_editName;
  CEditInput_Number m_editRadius, m_editSpiral, m_editMileage, m_editTurnAngle;
  CIconButton m_btnJD, m_btnReference, m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ShowReference();
  // The common checks and fields of OK; FALSE when a check failed.
  BOOL ReadCommon();
  // Computes the curve; on success keeps the completed record and closes.
  void Compute(const char16_t* failure);
  bool HasSpiral() const { return m_nTemplate == 30216; }
  UINT m_nTemplate;
  DECLARE_MESSAGE_MAP()
};

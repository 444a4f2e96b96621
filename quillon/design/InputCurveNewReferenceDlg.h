// The back-tangent reference of a circle or transition curve: an azimuth or
// a point (dialog 30219).
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

// Holds both an azimuth and a point, and ReferenceMode says which one applies. The other value
// stays, so switching modes back finds it again.
struct CurveReference {
  int ReferenceMode = 0;  // 0 azimuth, 1 point
  double ReferenceAzimuth = 0.0;
  SurveyCoord ReferencePoint;
};

class CInputCurveNewReferenceDlg : public CDialog {
 public:
  explicit CInputCurveNewReferenceDlg(CWnd* parent = nullptr);

  // Call before DoModal to edit; it also marks the point as set.
  void SetReference(CurveReference reference);
  CurveReference GetReference() { return m_Reference; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnMode();
  void OnSetPoint();

  CurveReference m_Reference;
  // Required only in point mode; set by SetReference or a successful pick.
  BOOL m_bPointSet = FALSE;
  CString m_strAzimuth;
  int m_nMode = 0;
  CEditInput_Number m_editAzimuth;
  CIconButton m_btnPoint;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void EnableByMode();
  DECLARE_MESSAGE_MAP()
};

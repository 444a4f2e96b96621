// Offset point (dialog 30138): the point at a distance from the end of the
// line start to end, turned by a deflection angle (d.mmss, left negative).
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolCalculateOffsetPointDlg : public CDialog {
 public:
  explicit CToolCalculateOffsetPointDlg(CWnd* parent = nullptr);

  // FALSE (results untouched) when start and end coincide within 1e-4.
  static BOOL CalcOffsetPoint(double xS, double yS, double xE, double yE, double& x, double& y, double distance,
                              double angle);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPoint(UINT id);

  BOOL m_bStartSet = FALSE, m_bEndSet = FALSE;
  SurveyCoord m_StartPoint, m_EndPoint;
  CIconButton m_btnStart, m_btnEnd;
  CString m_strDistance, m_strAngle;
  CIconButton m_btnOK, m_btnCancel;
  CEditInput_Number m_editDistance, m_editAngle;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

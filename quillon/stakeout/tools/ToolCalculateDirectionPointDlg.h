// Direction point (dialog 30130): the point at a typed azimuth (d.mmss),
// distance and height difference from a start point.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolCalculateDirectionPointDlg : public CDialog {
 public:
  explicit CToolCalculateDirectionPointDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnStartPoint();

  BOOL m_bStartSet = FALSE;
  SurveyCoord m_StartPoint;
  double m_dAzimuth = 0.0;
  double m_dDistance = 0.0;
  double m_dHeightDiff = 0.0;
  CEditInput_Number m_editAzimuth, m_editDistance, m_editHeightDiff;
  CIconButton m_btnOK, m_btnCancel, m_btnStart;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

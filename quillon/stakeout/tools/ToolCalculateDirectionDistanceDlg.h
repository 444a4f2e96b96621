// Inverse (dialog 30134): plane distance, azimuth and height difference
// from a start point to an end point.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolCalculateDirectionDistanceDlg : public CDialog {
 public:
  explicit CToolCalculateDirectionDistanceDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPoint(UINT id);

  BOOL m_bStartSet = FALSE, m_bEndSet = FALSE;
  SurveyCoord m_StartPoint, m_EndPoint;
  CIconButton m_btnOK, m_btnCancel, m_btnStart, m_btnEnd;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

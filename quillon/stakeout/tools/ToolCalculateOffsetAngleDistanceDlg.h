// Deviation (dialog 30136): how far a third point lies from the line start
// to end and at what turn from its direction.
#pragma once

#include "cartwell/SurveyCoord.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolCalculateOffsetAngleDistanceDlg : public CDialog {
 public:
  explicit CToolCalculateOffsetAngleDistanceDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnPoint(UINT id);

  BOOL m_bStartSet = FALSE, m_bEndSet = FALSE, m_bOffsetSet = FALSE;
  SurveyCoord m_StartPoint, m_EndPoint, m_OffsetPoint;
  CIconButton m_btnStart, m_btnEnd, m_btnOffset;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

// The hub of the offset tools (dialog 30260): one big button per tool, each
// opened in library mode over the hub.
#pragma once

#include "common/IconButton_Big.h"
#include "platform/ui.h"

class CToolCalculateCoordinateDlg : public CDialog {
 public:
  explicit CToolCalculateCoordinateDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnTool(UINT id);
  void OnReturn();

  CIconButton_Big m_btn4Pt, m_btn2Pt2Distance, m_btn2Pt2Angle, m_btn2PtDistanceAngle, m_btn1PtDirectionDistance,
      m_btnReturn;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

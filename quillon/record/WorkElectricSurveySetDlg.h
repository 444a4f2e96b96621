// The power-line survey settings (dialog 30273): which record form the
// project stores and the line stakeout options used along the line.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "stakeout/StakeoutOption.h"

class CWorkElectricSurveySetDlg : public CDialog {
 public:
  explicit CWorkElectricSurveySetDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

  // In before DoModal, out after IDOK.
  int m_nRecordForm = 0;  // 0 DH, 1 SW
  Stakeout_Option m_Option;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  afx_msg void OnStakeoutOption();

  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

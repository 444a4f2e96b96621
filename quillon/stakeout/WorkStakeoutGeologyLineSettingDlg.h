// Parallel geophysical lines: the interval and how many lines to each side
// (dialog 30349). Opens with 10 m, 5 and 5 every time.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CWorkStakeoutGeologyLineSettingDlg : public CDialog {
 public:
  explicit CWorkStakeoutGeologyLineSettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  double m_dInterval = 10.0;
  int m_nLeft = 5;
  int m_nRight = 5;
  CEditInput_Number m_editInterval, m_editLeft, m_editRight;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The pegs settings of the geophysical line stakeout (dialog 30351): how the
// pegs are placed, their interval and the mileage to start at, within the
// chosen line's mileage range that the caller presets.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CWorkStakeoutGeologySetingDlg : public CDialog {
 public:
  explicit CWorkStakeoutGeologySetingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Handed in and out by the caller.
  int m_PegCalculateMode = 0;  // 0 whole peg numbers, 1 whole intervals
  double m_PegCalInterval = 50.0;
  double m_StakeoutMileage = 0.0;
  double m_dRangeStart = 0.0;
  double m_dRangeEnd = 0.0;

  // What the controls show.
  int m_nMode = 0;
  double m_dInterval = 0.0;
  double m_dMileage = 0.0;
  CString m_strRange;
  CEditInput_Number m_editInterval, m_editMileage;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The peg settings of the roadway's point (sub-mode 2) and line (sub-mode 3)
// stakeout (dialog 30322): the mileage to stake within the loaded road's
// range, how pegs are placed and their interval, and in the line sub-mode
// the length of the cross-section normal.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "stakeout/StakeoutTask_Roadway.h"

class CWork_Stakeout_Road_SettingDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Road_SettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Handed in and out by the caller.
  int m_nSubMode = 2;
  Stakeout_RoadwaySetting Setting;
  double m_dMinMileage = 0.0;
  double m_dMaxMileage = 0.0;

  // What the controls show.
  int m_nMode = 0;
  double m_dMileage = 0.0;
  double m_dInterval = 0.0;
  double m_dNormalLength = 0.0;
  CString m_strRange;
  CEditInput_Number m_editMileage, m_editInterval, m_editNormalLength;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

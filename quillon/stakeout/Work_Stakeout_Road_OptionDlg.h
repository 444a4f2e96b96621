// The road stakeout options (dialog 30223): the lateral prompt band, track,
// labels and the mileage prompt of a Stakeout_Option, preset by the caller
// and read back after OK.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "stakeout/StakeoutOption.h"

class CWork_Stakeout_Road_OptionDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Road_OptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  Stakeout_Option Option;
  int m_nTrack = 0;
  int m_nInfo = 0;
  CString m_strPromptRange, m_strMileageStep, m_strMileageRange;
  CComboBoxInput_Number m_comboPromptRange, m_comboMileageStep, m_comboMileageRange;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

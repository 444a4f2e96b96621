// The prompt options of the geophysical line stakeout (dialog 30350): the
// line part's prompt range, mileage prompts and track, the point labels and
// the two restore check boxes, preset by the caller and read back after OK.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "stakeout/StakeoutTask_Geology.h"

class CWorkStakeoutGeologyLineOptionDlg : public CDialog {
 public:
  explicit CWorkStakeoutGeologyLineOptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  Stakeout_GeologyOption Option;
  CString m_strPromptRange, m_strMileageStep, m_strMileageRange, m_strPtPromptRange;
  int m_nTrack = 0;
  int m_nInfo = 0;
  int m_bResetSetting = 0;
  int m_bResetShow = 0;
  CComboBoxInput_Number m_comboPromptRange, m_comboMileageStep, m_comboMileageRange, m_comboPtPromptRange;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Ticking "还原设置默认值" puts the defaults into the controls.
  void OnResetSetting();
  DECLARE_MESSAGE_MAP()
};

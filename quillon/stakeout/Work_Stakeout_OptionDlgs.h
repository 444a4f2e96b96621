// The option dialogs of the point stakeout (30189), the curve stakeout
// (30222) and the line stakeout (591): the prompt range and switches of a
// Stakeout_Option, preset by the caller and read back after OK.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "stakeout/StakeoutOption.h"

class CWork_Stakeout_Point_OptionDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Point_OptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_strPromptRange = u"1";
  int m_nTrack = 0;
  Stakeout_Option Option;
  CIconButton m_btnOK, m_btnCancel;
  int m_nInfo = 0;
  CComboBoxInput_Number m_comboPromptRange;

 protected:
  CWork_Stakeout_Point_OptionDlg(UINT templateId, CWnd* parent);
  void DoDataExchange(CDataExchange* dx) override;
};

// The curve's options are the point's, on its own template (labels by code
// or mileage).
class CWork_Stakeout_Curve_OptionDlg : public CWork_Stakeout_Point_OptionDlg {
 public:
  explicit CWork_Stakeout_Curve_OptionDlg(CWnd* parent = nullptr);
};

class CWork_Stakeout_Line_OptionDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Line_OptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  Stakeout_Option Option;
  CString m_strPromptRange, m_strMileageStep, m_strMileageRange;
  int m_nTrack = 0;
  CComboBoxInput_Number m_comboPromptRange, m_comboMileageStep, m_comboMileageRange;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

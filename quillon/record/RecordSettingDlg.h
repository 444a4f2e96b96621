// The record settings hub (dialog 215): one button per point kind, the
// built-in settings, and the point-name step. Works on the frame's
// CRecordConfig, whose setters save at once.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CRecordConfig;

class CRecordSettingDlg : public CDialog {
 public:
  explicit CRecordSettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // "关闭": stores the step (after the step-0 question) and closes.
  void OnCancel() override;
  afx_msg void OnLandForm();
  afx_msg void OnControl();
  afx_msg void OnQuick();
  afx_msg void OnContinum();
  afx_msg void OnDefaults();
  CRecordConfig& Config();

  CComboBoxInput_Number m_comboStep;
  CIconButton m_btnClose;
  DECLARE_MESSAGE_MAP()
};

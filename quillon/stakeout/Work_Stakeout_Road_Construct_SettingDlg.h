// The construction cross-section settings (dialog 30361): road width,
// shoulders and side-slope ratios, the ratios shown and typed in percent.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "stakeout/StakeoutTask_Construct.h"

class CWork_Stakeout_Road_Construct_SettingDlg : public CDialog {
 public:
  explicit CWork_Stakeout_Road_Construct_SettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Handed in and out by the caller.
  Stakeout_ConstructSetting Setting;

  // What the edits show: metres, and the slopes in percent.
  double m_dRoadWidth = 0.0;
  double m_dLeftSlope = 0.0;
  double m_dRightSlope = 0.0;
  double m_dLeftShoulder = 0.0;
  double m_dRightShoulder = 0.0;
  CEditInput_Number m_editRoadWidth, m_editLeftSlope, m_editRightSlope, m_editLeftShoulder, m_editRightShoulder;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

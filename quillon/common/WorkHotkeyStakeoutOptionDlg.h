// Binds controller keys to the six stakeout actions on a copy of the key
// table; the hardware-key settings dialog opens it and keeps the result.
#pragma once

#include "common/HotkeyConfig.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CWorkHotkeyStakeoutOptionDlg : public CDialog {
 public:
  explicit CWorkHotkeyStakeoutOptionDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void FillKeyList(int model);

  HotkeyConfigData m_HotkeyData;
  CIntStringArray m_KeyList;
  int m_nUp = 0;
  int m_nDown = 0;
  int m_nUp10 = 0;
  int m_nDown10 = 0;
  int m_nNear = 0;
  int m_nFar = 0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};

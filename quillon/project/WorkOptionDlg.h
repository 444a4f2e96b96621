// The project options: time zone, solution mode, stakeout voice prompt and
// tilt measurement. The coordinate-system protection flag passes through.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/Project.h"

class CWorkOptionDlg : public CDialog {
 public:
  explicit CWorkOptionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // "+8", "0", "-5".
  static CString ZoneText(int zone);

  WorkOption m_WorkOption;
  int m_bTiltEnable = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CComboBoxInput_Number m_comboZone;
  CComboBox m_comboArithmetic;
  CComboBox m_comboSound;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

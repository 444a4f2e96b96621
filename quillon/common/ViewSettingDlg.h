// The display settings of the survey points on the map (dialog 30258).
#pragma once

#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "common/ViewSettingParameter.h"
#include "platform/ui.h"

class CViewSettingDlg : public CDialog {
 public:
  explicit CViewSettingDlg(CWnd* parent = nullptr);

  // In before DoModal, out after IDOK; Cancel leaves it as given.
  ViewSettingParameter m_par;

  int m_nContent = 0;
  int m_nType = 0;
  CString m_strCode;
  int m_nLastPtCount = 0;
  CEditInput_Char m_editCode;
  CEditInput_Number m_editCount;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  afx_msg void OnRadioClicked();
  // The code edit only for "codes containing", the count only for "last N".
  void ApplyEnabling();
  DECLARE_MESSAGE_MAP()
};

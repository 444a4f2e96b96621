// The control-point recording options (dialog 30382): epochs per set, their
// interval, the number of sets and the wait after a fixed solution.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "record/RecordConfig.h"

class CRecordSettingControlRecordDlg : public CDialog {
 public:
  explicit CRecordSettingControlRecordDlg(CWnd* parent = nullptr);

  // In before DoModal; after IDOK only the four options have changed.
  StoreCondition m_StoreCondition;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  int m_nSmoothCount = 0;
  int m_nSmoothInterval = 0;
  int m_nRepeatCount = 0;
  int m_nFixedDeleay = 0;
  CEditInput_Number m_edit[4];
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

// The topographic-point conditions (dialog 216): the limits and the number
// of epochs averaged into one point.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "record/RecordSettingConditionDlg.h"

class CRecordSettingLandFormDlg : public CRecordSettingConditionDlg {
 public:
  explicit CRecordSettingLandFormDlg(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ConditionToMembers() override;
  BOOL CheckMembers() override;
  void MembersToCondition() override;

  CString m_strSmoothNumber;
  CComboBoxInput_Number m_comboSmoothNumber;
};

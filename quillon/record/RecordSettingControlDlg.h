// The control-point conditions (dialog 217): the limits, the plane and
// height tolerances, and the recording options of dialog 30382.
#pragma once

#include "record/RecordSettingConditionDlg.h"

class CRecordSettingControlDlg : public CRecordSettingConditionDlg {
 public:
  explicit CRecordSettingControlDlg(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ConditionToMembers() override;
  void MembersToCondition() override;
  afx_msg void OnRecordOptions();

  double m_dLimitPlane = 0.0;
  double m_dLimitHight = 0.0;
  CEditInput_Number m_editLimitPlane;
  CEditInput_Number m_editLimitHight;
  DECLARE_MESSAGE_MAP()
};

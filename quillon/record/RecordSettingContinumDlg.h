// The continuous-point conditions (dialog 206): the limits, recording by
// time or by distance, and the step.
#pragma once

#include "record/RecordSettingConditionDlg.h"

class CRecordSettingContinumDlg : public CRecordSettingConditionDlg {
 public:
  explicit CRecordSettingContinumDlg(CWnd* parent = nullptr);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ConditionToMembers() override;
  void MembersToCondition() override;

  int m_nAutoMode = 0;
  double m_dStepLength = 0.0;
  CEditInput_Number m_editStepLength;
};

// The GIS store condition (30306): the solution state, the HRMS, VRMS and
// age limits and the number of epochs averaged per point or vertex.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "record/RecordSettingConditionDlg.h"

class CEntity_Position_ConditionDlg : public CRecordSettingConditionDlg {
 public:
  explicit CEntity_Position_ConditionDlg(CWnd* parent = nullptr);

  CString m_strSmoothNumber;
  CComboBoxInput_Number m_cbSmoothNumber;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ConditionToMembers() override;
  BOOL CheckMembers() override;
  void MembersToCondition() override;
};

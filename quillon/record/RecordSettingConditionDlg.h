// What the four store-condition dialogs share: the solution state and the
// three limits, the caption-less frame, and confirm with the framework's
// range messages. Each member adds its own fields.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "record/RecordConfig.h"

class CRecordSettingConditionDlg : public CDialog {
 public:
  CRecordSettingConditionDlg(UINT idd, CWnd* parent);

  // In before DoModal, out after IDOK; fields not shown pass through.
  StoreCondition m_StoreCondition;

  BOOL OnInitDialog() override;

  // The combo's item of a solution state (a state outside the four: 0) and
  // back.
  static int PosStateToIndex(int posState);
  static int IndexToPosState(int index);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  // A member's own fields: from the condition, and back after the checks.
  virtual void ConditionToMembers() {}
  virtual BOOL CheckMembers() { return TRUE; }
  virtual void MembersToCondition() {}
  // Shows the smoothing-count refusal and moves the focus to the field.
  void RefuseSmoothing(int id);

  int m_nPosState = 0;
  double m_dHRMS = 0.0;
  double m_dVRMS = 0.0;
  int m_nAgeOfDiff = 0;
  CEditInput_Number m_editHRMS;
  CEditInput_Number m_editVRMS;
  CEditInput_Number m_editAgeOfDiff;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

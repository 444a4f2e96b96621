// How the line and area screen starts further vertices (30307): by time, by
// distance or by hand, and the step in seconds or metres.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "record/RecordConfig.h"

class CEntity_Position_ModeDlg : public CDialog {
 public:
  explicit CEntity_Position_ModeDlg(CWnd* parent = nullptr);

  // In before DoModal, out after IDOK; only AutoMode and StepLength change.
  StoreCondition m_StoreCondition;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnModeChange();

  int m_nAutoMode = 0;
  double m_dStepLength = 5.0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEditInput_Number m_editStepLength;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

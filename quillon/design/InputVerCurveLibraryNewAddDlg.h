// One grade-change point of a profile with its vertical curve (dialog 30354).
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "design/VerCurveElement.h"
#include "platform/ui.h"

class CInputVerCurveLibraryNewAddDlg : public CDialog {
 public:
  explicit CInputVerCurveLibraryNewAddDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnMethodChange();

  VerCurveElement m_Element;  // entered (grades in percent)
  CIconButton m_btnOK, m_btnCancel;
  // Station, elevation, radius, the two grades and the two lengths.
  CEditInput_Number m_editValues[7];

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void EnableByMethod();
  DECLARE_MESSAGE_MAP()
};

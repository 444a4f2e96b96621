// The line library's option: start a new line at the last line's end
// mileage (dialog 30170).
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CInputLineLibraryOptionDlg : public CDialog {
 public:
  explicit CInputLineLibraryOptionDlg(CWnd* parent = nullptr, UINT templateId = 30170);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nUseLastLineEndMileage = 1;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

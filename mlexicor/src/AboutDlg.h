// The about box: the program's version and its build date.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  // The date the program was built, as the compiler gives it.
  CString m_strBuildDate;
  CIconButton m_btnClose;
};

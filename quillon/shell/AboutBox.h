// The about box (dialog 100): the program's name, version and build date.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CAboutDlg : public CDialog {
 public:
  enum { IDD = 100 };
  CAboutDlg();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  CString m_strBuildDate;  // 1113
  CString m_strLine1;      // 1057
  CString m_strLine2;      // 1058
  CString m_strVersion;    // 1080

 private:
  CIconButton m_btnClose;
};

// A help text the caller supplies, read-only and scrollable (dialog 30266).
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CHelpDlg : public CDialog {
 public:
  explicit CHelpDlg(CWnd* parent = nullptr);

  // Set before DoModal; CR LF line ends.
  CString m_strHelpText;
  CIconButton m_btnClose;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

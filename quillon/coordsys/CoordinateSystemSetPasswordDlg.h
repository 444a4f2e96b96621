// Asks for the password of a password-protected coordinate-system file.
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemSetPasswordDlg : public CDialog {
 public:
  explicit CCoordinateSystemSetPasswordDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // Refuses a password that is empty after trimming.
  void OnOK() override;

  // After OK: the password typed, trimmed, never empty.
  CString m_strPassword;
  CEditInput_Char m_editPassword;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

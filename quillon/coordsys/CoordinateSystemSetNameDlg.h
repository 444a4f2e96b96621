// Asks for the name, and for a password-protected file the use-until date
// and both passwords, under which the coordinate system is saved. The
// caller writes the file: folder + "\" + name + ".EP" or ".SP".
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CCoordinateSystemSetNameDlg : public CDialog {
 public:
  explicit CCoordinateSystemSetNameDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnEncryptClicked();

  // The file the choices name: "%s\%s.EP" or "%s\%s.SP" of folder and name.
  CString FilePath() const;

  CString m_strName;    // without extension
  CString m_strFolder;  // the projects root
  int m_bEncrypt = 0;
  SYSTEMTIME m_LimitDate{};
  CString m_strPassword;
  CString m_strPasswordAdvance;

  CEditInput_Char m_editName;
  CEditInput_Char m_editPassword;
  CEditInput_Char m_editPasswordAdvance;
  CDateTimeCtrl m_LimitDateCtrl;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void EnableProtection();
  DECLARE_MESSAGE_MAP()
};

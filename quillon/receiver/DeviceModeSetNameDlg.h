// The configuration set name (30336): the caller sets the folder and the
// proposed name; after IDOK the name holds a name that is not empty, is a
// plain file name, and replaces an existing set only when the user said so.
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/afx.h"

class CDeviceModeSetNameDlg : public CDialog {
 public:
  explicit CDeviceModeSetNameDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  CString m_strName;
  CString m_strFolder;
  CEditInput_Char m_editName;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

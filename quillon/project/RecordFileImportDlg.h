// Asks for a receiver's ".RTK" backup script and the name of the new data
// file that the frame rebuilds from it.
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CRecordFileImportDlg : public CDialog {
 public:
  explicit CRecordFileImportDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The Data folder the new file goes into: an existing name is refused.
  CString m_strDataFolder;
  CString m_strRTKFile;
  CString m_strDataFileName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOpenRTKFile();

  CEditInput_Char m_editName;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

// The header of a new project, or of the open one (project information: the
// name locked, no check for an existing project).
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/Project.h"

class CProjectNewDlg : public CDialog {
 public:
  explicit CProjectNewDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // "总共%.1fM,剩余%.1fM" of the storage that holds the projects root: its
  // first folder, or the device root when there is none or it is
  // "Application Data"; empty when the sizes cannot be read.
  static CString DiskSpaceText(const CString& rootFolder);

  ProjectInfo m_Info;
  CString m_strRootFolder;
  int m_bCheckExisting = 1;
  CString m_strDiskSpace;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CEditInput_Char m_editName;
  CEditInput_Char m_editOperator;
  CEditInput_Char m_editInstrument;
  CEditInput_Char m_editRemark;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

// Chooses one of the project's data files (".PD", or ".GD" for attribute
// collection).
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CRecordFileOpenDlg : public CDialog {
 public:
  explicit CRecordFileOpenDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  // The files of a folder with the extension (any case), in name order.
  static void ListDataFiles(const CString& folder, const CString& extension, CStringArray& names);

  CString m_strFolder;
  int m_nMode = 0;  // the project's kind: 2 lists ".GD", others ".PD"
  CString m_strFileName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnSelChange();

  CListBox m_List;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

  DECLARE_MESSAGE_MAP()
};

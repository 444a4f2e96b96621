// The program's own folder chooser; m_strPath ends with "\".
#pragma once

#include "common/DirTreeCtrl.h"
#include "common/IconButton.h"
#include "platform/ui.h"

// After the dialog closes, m_strPath holds the last selected tree item's path ending in a
// backslash, or stays empty if nothing was selected.
class CSelectFolderDlg : public CDialog {
 public:
  explicit CSelectFolderDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnSelChangedTree(NMHDR* hdr, LRESULT* result);

  CDirTreeCtrl m_tree;
  CString m_strPath;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};

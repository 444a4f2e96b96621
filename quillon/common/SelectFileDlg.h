// The program's own file chooser: open a file, or name one to save.
#pragma once

#include "common/DirTreeCtrl.h"
#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "platform/ui.h"

// Set the filters, save mode, default extension and All Files choice before the dialog opens,
// because OnInitDialog builds the dialog from them. After IDOK, GetFilePath gives the picked file
// or, in save mode, the folder joined with the typed name and the default extension.
class CSelectFileDlg : public CDialog {
 public:
  explicit CSelectFileDlg(CWnd* parent = nullptr);

  void AddFilter(const CString& pattern);
  void SetSaveMode(BOOL save) { m_bSaveMode = save; }
  void SetDefaultExt(const CString& ext) { m_strDefaultExt = ext; }
  void SetAllFilesFilter(BOOL all) { m_bAllFiles = all; }
  CString GetFilePath() const { return m_strPath; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnSelChangedTree(NMHDR* hdr, LRESULT* result);
  void OnTypeChanged();

  CDirTreeCtrl m_tree;
  CEditInput_Char m_editName;
  CComboBox m_comboType;
  CString m_strName;
  BOOL m_bSaveMode = FALSE;
  CString m_strDefaultExt;
  CString m_strPath;
  BOOL m_bAllFiles = FALSE;
  CStringArray m_patterns;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};

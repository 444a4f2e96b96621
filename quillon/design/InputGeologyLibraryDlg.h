// The geophysical lines of the project (dialog 30346): single lines,
// families of parallel lines, import, export and the line to stake.
#pragma once

#include "common/IconButton.h"
#include "design/GeologyLibrary.h"
#include "platform/ui.h"

class CInputGeologyLibraryDlg : public CDialog {
 public:
  explicit CInputGeologyLibraryDlg(CWnd* parent = nullptr);

  // OnInitDialog reads the library from this folder, so this has to be called before DoModal.
  void SetDataPath(CString folder) { m_strDataPath = folder; }
  void SetConfigPath(CString folder);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnAdd();
  void OnAddLine();
  void OnAddParallel();
  void OnEdit();
  void OnDelete();
  void OnOption();
  void OnStakeout();
  void OnImport();
  void OnExport();

  CString m_strDataPath, m_strConfigPath;
  // Appended to m_strDataPath as it stands, so it begins with the path separator.
  CString m_strFileName = u"\\GeologyLineLibrary.SL";
  CLineLibrary m_LineLibrary;
  CGeologyLibrary m_GeologyLibrary;
  // The array index chosen by OnStakeout; -1 until a line has been chosen.
  int m_nSelectedLine = -1;
  // Set by OnStakeout, even when no line is selected and the dialog stays open.
  BOOL m_bStakeout = FALSE;
  // Set by each change to the array and cleared by Save.
  BOOL m_bModified = FALSE;
  CImageList m_ImageList;
  CListCtrl m_List;
  CButton m_btnAdd;
  CIconButton m_btnClose;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void FillRows();
  int SelectedLine() const;
  void Save();
  DECLARE_MESSAGE_MAP()
};

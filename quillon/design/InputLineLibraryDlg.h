// A line library (dialog 246): "\LineLibrary.SL", or "\ElectricLineLibrary.SL"
// while the program works on power lines; filter, add, edit, delete, import,
// export and choose a line.
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "design/LineLibrary.h"
#include "platform/ui.h"

class CInputLineLibraryDlg : public CDialog {
 public:
  explicit CInputLineLibraryDlg(CWnd* parent = nullptr);

  void SetDataPath(CString folder) { m_strDataPath = folder; }
  void SetConfigPath(CString folder);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnFilterChange();
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnOption();
  void OnImport();
  void OnExport();
  void OnDblClkList(NMHDR* hdr, LRESULT* result);

  CString m_strFileName;
  CString m_strDataPath;
  CString m_strConfigPath;
  CLineLibrary m_LineLibrary;
  int m_nSelectedLine = -1;
  BOOL m_bModified = FALSE;
  CString m_strFilter;
  CImageList m_ImageList;
  CListCtrl m_List;
  CEditInput_Char m_editFilter;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The rows of the lines the filter lets through, "#" = Index + 1.
  void FillRows();
  void ShowRow(int row, const LineLibraryItem& line);
  // The selected row's line by its "#" number; -1 when none.
  int SelectedLine() const;
  void Renumber();
  void Save();
  DECLARE_MESSAGE_MAP()
};

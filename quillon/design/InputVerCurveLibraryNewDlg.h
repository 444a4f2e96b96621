// One vertical profile: its grade-change points, export, check and preview
// (dialog 30353).
#pragma once

#include "common/EditInput_Char.h"
#include "common/IconButton.h"
#include "design/VerCurveElement.h"
#include "design/VerCurveLibrary.h"
#include "platform/ui.h"

class CInputVerCurveLibraryNewDlg : public CDialog {
 public:
  explicit CInputVerCurveLibraryNewDlg(CWnd* parent = nullptr);

  void SetPath(CString folder) { m_strPath = folder; }
  void SetCurveType(int type) { CurveType = type; }
  VerCurveLibraryItem GetLibraryItem() { return m_Item; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnMap();
  void OnExport();
  void OnCheck();

  CString m_strPath;  // folder, ending with a backslash
  CString m_strName;
  int CurveType = 0;
  BOOL Modified = FALSE;
  VerCurveProfile ProfileElements;  // entered
  VerCurveLibraryItem m_Item;
  CImageList m_ImageList;
  CListCtrl m_List;
  CEditInput_Char m_editName;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ShowRow(int row, const VerCurveElement& e, int number);
  int Selected() const;
  // The name checked (empty or unfit for a file name refused); FALSE to stay.
  BOOL TakeName();
  CString ProfilePath() const { return m_strPath + m_strName + u".VR"; }
  DECLARE_MESSAGE_MAP()
};

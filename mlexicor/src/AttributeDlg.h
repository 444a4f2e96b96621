// The attribute list of one feature: add an attribute of any kind from the
// kind menu, edit, delete, move and copy. Every change is written to the
// file at once.
#pragma once

#include "platform/ui.h"
#include "res/LexicorResource.h"

class CEntity;

class CAttributeDlg : public CDialog {
 public:
  explicit CAttributeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  void OnNewAttribute();
  void OnNewOfKind(UINT id);
  void OnEditAttribute();
  void OnDeleteAttribute();
  void OnMoveUp();
  void OnMoveDown();
  void OnCopyAttributes();
  void OnListDblClk(NMHDR*, LRESULT* result);

  // The feature's position in the dictionary (-1 none) and the file to write.
  int m_nEntityIndex = -1;
  CString m_strFilePath;
  CListCtrl m_lstAttributes;
  CImageList m_KindImages;
  CButton m_btnNew;

  // The first selected row, or -1.
  int GetSelectedRow() const;

 protected:
  CEntity* Entity() const;
  void InsertRow(int row);
  void FillRows();
  void Select(int row);
  void Save();
  DECLARE_MESSAGE_MAP()
};

// Copies attribute definitions of another feature into one feature of the
// dictionary; the caller writes the file after OK.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CEntityCopyAttributeDlg : public CDialog {
 public:
  explicit CEntityCopyAttributeDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnSelChangeEntity();
  void OnSelectAll();

  // The feature that receives the copies.
  int m_nTargetIndex = 0;
  int m_nSelectedEntry = -1;
  // The feature whose attributes are listed.
  int m_nSourceIndex = -1;
  CComboBox m_cmbEntities;
  CListCtrl m_lstAttributes;
  CImageList m_KindImages;
  CButton m_btnSelectAll;
  // TRUE when the next press checks every row.
  BOOL m_bSelectAll = TRUE;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  void FillAttributes();
  DECLARE_MESSAGE_MAP()
};

// A menu attribute: the pick list, its default text and whether a value may
// be typed by hand.
#pragma once

#include "AttributeKindDlg.h"
#include "MenuItemRows.h"

class CEntityAttributeMenuDlg : public CAttributeKindDlg {
 public:
  explicit CEntityAttributeMenuDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;

  void OnItemNew() { m_Rows.OnNew(this); }
  void OnItemEdit() { m_Rows.OnEdit(this); }
  void OnItemDelete() { m_Rows.OnDelete(); }
  void OnItemUp() { m_Rows.OnUp(); }
  void OnItemDown() { m_Rows.OnDown(); }
  void OnItemDblClk(NMHDR*, LRESULT* result);

  CString m_strDefault;
  CListCtrl m_lstItems;
  BOOL m_bAllowEdit = FALSE;
  CMenuItemRows m_Rows;

 protected:
  void LoadKind() override;
  BOOL CheckKind() override;
  void StoreKind() override;
  CEntityAttribute_Menu& Menu();
  DECLARE_MESSAGE_MAP()
};

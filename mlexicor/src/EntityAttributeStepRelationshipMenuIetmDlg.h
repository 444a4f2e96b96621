// The entries of one cascade level under one parent.
#pragma once

#include "MenuItemRows.h"
#include "common/IconButton.h"
#include "platform/ui.h"

// A dialog listing one cascade level's entries under one parent. m_Rows handles adding, editing,
// deleting and moving them.
class CEntityAttributeStepRelationshipMenuIetmDlg : public CDialog {
 public:
  explicit CEntityAttributeStepRelationshipMenuIetmDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnItemNew() { m_Rows.OnNew(this); }
  void OnItemEdit() { m_Rows.OnEdit(this); }
  void OnItemDelete() { m_Rows.OnDelete(); }
  void OnItemUp() { m_Rows.OnUp(); }
  void OnItemDown() { m_Rows.OnDown(); }
  void OnItemDblClk(NMHDR*, LRESULT* result);

  // Input before DoModal and, after OK, the rows in their current order.
  CStringArray m_arrValues;
  CListCtrl m_lstItems;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  // Works on m_lstItems with the StepMenu kind, the kind for which the item dialog refuses a
  // comma.
  CMenuItemRows m_Rows;

 protected:
  DECLARE_MESSAGE_MAP()
};

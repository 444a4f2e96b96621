/*
 * Edits the entries of one cascade level under one parent. The caller fills m_arrValues before
 * DoModal, OnInitDialog shows them through m_Rows, and OnOK collects the rows back into
 * m_arrValues before closing.
 */
#include "EntityAttributeStepRelationshipMenuIetmDlg.h"

#include "MainFrame.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityAttributeStepRelationshipMenuIetmDlg, CDialog)
ON_BN_CLICKED(IDC_ITEM_NEW, OnItemNew)
ON_BN_CLICKED(IDC_ITEM_EDIT, OnItemEdit)
ON_BN_CLICKED(IDC_ITEM_DELETE, OnItemDelete)
ON_BN_CLICKED(IDC_ITEM_UP, OnItemUp)
ON_BN_CLICKED(IDC_ITEM_DOWN, OnItemDown)
ON_NOTIFY(NM_DBLCLK, IDC_ITEM_LIST, OnItemDblClk)
END_MESSAGE_MAP()

CEntityAttributeStepRelationshipMenuIetmDlg::CEntityAttributeStepRelationshipMenuIetmDlg(CWnd* parent)
    : CDialog(IDD_ATTRIBUTE_STEP_MENU_ITEM, parent), m_Rows(m_lstItems, ItemListKind::StepMenu) {}

void CEntityAttributeStepRelationshipMenuIetmDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ITEM_LIST, m_lstItems);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CEntityAttributeStepRelationshipMenuIetmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  // The list is set up before rows are added to it.
  m_Rows.SetUp();
  m_Rows.Fill(m_arrValues);
  UpdateData(FALSE);
  return TRUE;
}

void CEntityAttributeStepRelationshipMenuIetmDlg::OnItemDblClk(NMHDR*, LRESULT* result) {
  m_Rows.OnEdit(this);
  *result = 0;
}

// On Cancel this is skipped, so m_arrValues keeps the values the caller put in.
void CEntityAttributeStepRelationshipMenuIetmDlg::OnOK() {
  UpdateData(TRUE);
  // The previous contents are replaced by the rows in their current order.
  m_Rows.Collect(m_arrValues);
  EndDialog(IDOK);
}

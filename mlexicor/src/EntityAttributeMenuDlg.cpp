/*
 * Edits a menu attribute: the default text, the flag that allows typed values, and the ordered
 * item list kept by m_Rows in m_lstItems. LoadKind fills the members and the list from the working
 * copy. CheckKind refuses an empty list. StoreKind trims the default, sets its use flag from
 * whether it is empty, and collects the list rows back into the item array.
 */
#include "EntityAttributeMenuDlg.h"

#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityAttributeMenuDlg, CAttributeKindDlg)
ON_BN_CLICKED(IDC_ITEM_NEW, OnItemNew)
ON_BN_CLICKED(IDC_ITEM_EDIT, OnItemEdit)
ON_BN_CLICKED(IDC_ITEM_DELETE, OnItemDelete)
ON_BN_CLICKED(IDC_ITEM_UP, OnItemUp)
ON_BN_CLICKED(IDC_ITEM_DOWN, OnItemDown)
ON_NOTIFY(NM_DBLCLK, IDC_ITEM_LIST, OnItemDblClk)
END_MESSAGE_MAP()

CEntityAttributeMenuDlg::CEntityAttributeMenuDlg(CWnd* parent)
    : CAttributeKindDlg(IDD_ATTRIBUTE_MENU, ATTRIBUTE_KIND_MENU, parent), m_Rows(m_lstItems, ItemListKind::Menu) {}

CEntityAttribute_Menu& CEntityAttributeMenuDlg::Menu() { return static_cast<CEntityAttribute_Menu&>(WorkingCopy()); }

void CEntityAttributeMenuDlg::DoDataExchange(CDataExchange* dx) {
  CAttributeKindDlg::DoDataExchange(dx);
  DDX_Text(dx, IDC_MENU_DEFAULT, m_strDefault);
  DDX_Check(dx, IDC_ALLOW_EDIT, m_bAllowEdit);
  DDX_Control(dx, IDC_ITEM_LIST, m_lstItems);
}

BOOL CEntityAttributeMenuDlg::OnInitDialog() {
  // The list exists before the base loads the members into it.
  UpdateData(FALSE);
  m_Rows.SetUp();
  return CAttributeKindDlg::OnInitDialog();
}

void CEntityAttributeMenuDlg::LoadKind() {
  // A default that is switched off shows as an empty box, whatever text is held.
  m_strDefault = Menu().bUseDefault ? Menu().strDefault : CString();
  m_bAllowEdit = Menu().bAllowEdit;
  // The list is cleared first so that a second load does not add the rows again.
  m_lstItems.DeleteAllItems();
  m_Rows.Fill(Menu().arrItems);
}

void CEntityAttributeMenuDlg::OnItemDblClk(NMHDR*, LRESULT* result) {
  m_Rows.OnEdit(this);
  *result = 0;
}

BOOL CEntityAttributeMenuDlg::CheckKind() {
  // The focus goes to the New button, since the only way out is to add an item.
  if (m_Rows.Count() == 0) return Refuse(_T("菜单项不能为空，请重新输入！"), IDC_ITEM_NEW);
  return TRUE;
}

void CEntityAttributeMenuDlg::StoreKind() {
  CString value = m_strDefault;
  value.Trim();
  // Here an empty default also clears the stored text, because strDefault is written
  // unconditionally on the next line.
  Menu().bUseDefault = value.IsEmpty() ? 0 : 1;
  Menu().strDefault = value;
  Menu().bAllowEdit = m_bAllowEdit;
  // The items go back in list order, which is the order the menu keeps.
  m_Rows.Collect(Menu().arrItems);
}

/*
 * Edits one feature's attribute list, whose rows mirror the entity's attributes index for index.
 * Entity() finds the feature in the main frame's dictionary by m_nEntityIndex on each call. Each
 * handler changes the entity, writes the dictionary through Save, then patches only the rows it
 * touched, so both orders stay equal. Adding starts from the kind menu, whose command returns to
 * OnNewOfKind. Adding and editing both use a kind dialog from CreateAttributeKindDlg and refuse a
 * name that is already taken.
 */
#include "AttributeDlg.h"

#include "AttributeKindDlg.h"
#include "DictionarySave.h"
#include "EntityCopyAttributeDlg.h"
#include "MainFrame.h"

// KindOfCommand gives -1 for any id in this command range that it does not map, and OnNewOfKind
// then does nothing.
BEGIN_MESSAGE_MAP(CAttributeDlg, CDialog)
ON_BN_CLICKED(IDC_NEW_ATTRIBUTE, OnNewAttribute)
ON_COMMAND_RANGE(ID_ATTRIBUTE_MENU, ID_ATTRIBUTE_STEP_MENU, OnNewOfKind)
ON_BN_CLICKED(IDC_EDIT_ATTRIBUTE, OnEditAttribute)
ON_BN_CLICKED(IDC_DELETE_ATTRIBUTE, OnDeleteAttribute)
ON_BN_CLICKED(IDC_ATTRIBUTE_UP, OnMoveUp)
ON_BN_CLICKED(IDC_ATTRIBUTE_DOWN, OnMoveDown)
ON_BN_CLICKED(IDC_COPY_ATTRIBUTE, OnCopyAttributes)
ON_NOTIFY(NM_DBLCLK, IDC_ATTRIBUTE_LIST, OnListDblClk)
END_MESSAGE_MAP()

namespace {
// The kind of a menu command: 32782 to 32788 are kinds 0 to 6, 32790 is 7.
int KindOfCommand(UINT id) {
  if (id == ID_ATTRIBUTE_STEP_MENU) return ATTRIBUTE_KIND_STEPMENU;
  if (id >= ID_ATTRIBUTE_MENU && id <= ID_ATTRIBUTE_SEPARATOR) return static_cast<int>(id - ID_ATTRIBUTE_MENU);
  return -1;
}
}  // namespace

CAttributeDlg::CAttributeDlg(CWnd* parent) : CDialog(IDD_ATTRIBUTE, parent) {}

void CAttributeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_ATTRIBUTE_LIST, m_lstAttributes);
  DDX_Control(dx, IDC_NEW_ATTRIBUTE, m_btnNew);
}

// Null when no feature is set or there is no main frame; the feature is looked up again on every
// call rather than kept.
CEntity* CAttributeDlg::Entity() const {
  if (m_nEntityIndex < 0 || !g_pMainFrame) return nullptr;
  return g_pMainFrame->m_EntityDictionary.GetAt(m_nEntityIndex).get();
}

BOOL CAttributeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_KindImages.Create(IDB_ATTRIBUTE_KINDS, 16, 1, RGB(255, 255, 255));
  m_lstAttributes.SetExtendedStyle(m_lstAttributes.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  CRect window;
  m_lstAttributes.GetWindowRect(&window);
  m_lstAttributes.InsertColumn(0, _T("属性"), LVCFMT_CENTER, window.Width() - 5);
  m_lstAttributes.SetImageList(&m_KindImages, LVSIL_SMALL);
  FillRows();
  return TRUE;
}

void CAttributeDlg::InsertRow(int row) {
  std::shared_ptr<CEntityAttribute> attribute = Entity()->GetAttribute(row);
  // A kind outside the known ones has no image.
  const int kind = attribute->GetType();
  const int image = (kind >= ATTRIBUTE_KIND_MENU && kind <= ATTRIBUTE_KIND_STEPMENU) ? kind : -1;
  m_lstAttributes.InsertItem(row, attribute->GetName(), image);
}

void CAttributeDlg::FillRows() {
  m_lstAttributes.DeleteAllItems();
  if (!Entity()) return;
  for (int i = 0; i < Entity()->GetAttributeCount(); ++i) InsertRow(i);
}

int CAttributeDlg::GetSelectedRow() const {
  for (int row = 0; row < m_lstAttributes.GetItemCount(); ++row)
    if (m_lstAttributes.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) return row;
  return -1;
}

void CAttributeDlg::Select(int row) {
  m_lstAttributes.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_lstAttributes.EnsureVisible(row, FALSE);
}

void CAttributeDlg::Save() { SaveDictionaryOrWarn(this, m_strFilePath); }

void CAttributeDlg::OnNewAttribute() {
  CMenu menu;
  if (!menu.LoadMenu(IDR_ATTRIBUTE_KINDS)) return;
  CMenu* kinds = menu.GetSubMenu(0);
  if (!kinds) return;
  // The button's screen rectangle places the menu, and with this dialog as the menu's owner the
  // chosen kind's command comes back to OnNewOfKind.
  CRect button;
  m_btnNew.GetWindowRect(&button);
  // Opens upwards from the button.
  kinds->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN, button.left + 1, button.top + 1, this);
}

void CAttributeDlg::OnNewOfKind(UINT id) {
  CEntity* entity = Entity();
  const int kind = KindOfCommand(LOWORD(id));
  if (!entity || kind < 0) return;
  std::unique_ptr<CAttributeKindDlg> dlg = CreateAttributeKindDlg(kind, this);
  if (!dlg || dlg->DoModal() != IDOK) return;
  // The name is checked only after OK, so a duplicate throws away what was typed in the kind
  // dialog.
  for (int i = 0; i < entity->GetAttributeCount(); ++i) {
    if (entity->GetAttribute(i)->GetName() == dlg->m_strName) {
      MessageBox(_T("属性名称不能重复，请重新输入！"), _T("错误"), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  // CreateByType(kind) gives the same class as the dialog's working copy, which CreateByType also
  // made, so Assign's class check passes.
  std::shared_ptr<CEntityAttribute> attribute = CEntityAttribute::CreateByType(kind);
  attribute->Assign(dlg->WorkingCopy());
  entity->AddAttribute(attribute);
  // If the write fails, the attribute stays in the entity and in the list after the warning.
  Save();
  const int row = entity->GetAttributeCount() - 1;
  InsertRow(row);
  Select(row);
}

void CAttributeDlg::OnEditAttribute() {
  CEntity* entity = Entity();
  const int row = GetSelectedRow();
  if (!entity || row < 0) return;
  std::shared_ptr<CEntityAttribute> attribute = entity->GetAttribute(row);
  std::unique_ptr<CAttributeKindDlg> dlg = CreateAttributeKindDlg(attribute->GetType(), this);
  if (!dlg) return;
  // This is loaded before DoModal because the dialog's OnInitDialog reads the working copy into
  // its controls.
  dlg->WorkingCopy().Assign(*attribute);
  if (dlg->DoModal() != IDOK) return;
  // Names stay unique within the feature: labels and the collected data's
  // columns are found by name.
  for (int i = 0; i < entity->GetAttributeCount(); ++i) {
    // Skipping the edited row lets an attribute keep its own name.
    if (i != row && entity->GetAttribute(i)->GetName() == dlg->m_strName) {
      MessageBox(_T("属性名称不能重复，请重新输入！"), _T("错误"), MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  attribute->Assign(dlg->WorkingCopy());
  Save();
  m_lstAttributes.SetItemText(row, 0, attribute->GetName());
}

void CAttributeDlg::OnDeleteAttribute() {
  CEntity* entity = Entity();
  int row = GetSelectedRow();
  if (!entity || row < 0) return;
  entity->RemoveAttribute(row);
  Save();
  m_lstAttributes.DeleteItem(row);
  // The selection moves to the row that took the deleted one's place, or to the new last row. With
  // three rows, deleting row 2 leaves two rows and selects row 1; deleting the only row gives -1
  // and nothing is selected.
  if (row >= m_lstAttributes.GetItemCount()) row = m_lstAttributes.GetItemCount() - 1;
  if (row >= 0) Select(row);
}

void CAttributeDlg::OnMoveUp() {
  CEntity* entity = Entity();
  const int row = GetSelectedRow();
  if (!entity || row <= 0) return;
  // SwapAttributes(n) exchanges n and n + 1, so this exchanges the selected attribute with the one
  // above it.
  entity->SwapAttributes(row - 1);
  Save();
  // The higher row is deleted first so the lower index still names its row, and the lower row is
  // re-inserted first so each attribute lands at its new index. With row 2 selected: delete 2,
  // delete 1, insert the attribute now at 1, then the one now at 2.
  m_lstAttributes.DeleteItem(row);
  m_lstAttributes.DeleteItem(row - 1);
  InsertRow(row - 1);
  InsertRow(row);
  Select(row - 1);
}

void CAttributeDlg::OnMoveDown() {
  CEntity* entity = Entity();
  const int row = GetSelectedRow();
  if (!entity || row < 0 || row + 1 >= m_lstAttributes.GetItemCount()) return;
  entity->SwapAttributes(row);
  Save();
  m_lstAttributes.DeleteItem(row + 1);
  m_lstAttributes.DeleteItem(row);
  InsertRow(row);
  InsertRow(row + 1);
  Select(row + 1);
}

void CAttributeDlg::OnCopyAttributes() {
  if (!Entity()) return;
  CEntityCopyAttributeDlg dlg(this);
  dlg.m_nTargetIndex = m_nEntityIndex;
  if (dlg.DoModal() != IDOK) return;
  // After OK the dictionary is written and the list is rebuilt whole from the entity rather than
  // patched row by row.
  Save();
  FillRows();
}

// A double-click edits the selected row, as the Edit button does; with no selection nothing
// happens.
void CAttributeDlg::OnListDblClk(NMHDR*, LRESULT* result) {
  OnEditAttribute();
  *result = 0;
}

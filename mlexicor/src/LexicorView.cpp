/*
 * Shows and edits the dictionary held by the main frame through a form. The list rows match the
 * dictionary's features one to one and in the same order, so a row number serves as a feature
 * index. Creating or opening a file fills the list and enables the controls. Each new, edited or
 * deleted feature, and each change to the note, is saved at once to m_strFilePath.
 * m_EntityDefaults seeds the next new feature and is written to Entity.cfg beside the program.
 */
#include "LexicorView.h"

#include "AttributeDlg.h"
#include "DictionarySave.h"
#include "EntityDlg.h"
#include "MainFrame.h"
#include "TextProfile.h"
#include "common/SelectFileDlg.h"
#include "platform/File.h"
#include "res/LexicorResource.h"

IMPLEMENT_DYNCREATE(CLexicorView, CFormView)

BEGIN_MESSAGE_MAP(CLexicorView, CFormView)
ON_COMMAND(ID_NEW_DICTIONARY, OnNewDictionary)
ON_COMMAND(ID_OPEN_DICTIONARY, OnOpenDictionary)
ON_BN_CLICKED(IDC_NEW_ENTITY, OnNewEntity)
ON_BN_CLICKED(IDC_EDIT_ENTITY, OnEditEntity)
ON_BN_CLICKED(IDC_DELETE_ENTITY, OnDeleteEntity)
ON_BN_CLICKED(IDC_MANAGE_ATTRIBUTES, OnManageAttributes)
ON_EN_KILLFOCUS(IDC_NOTE, OnKillFocusNote)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_ENTITY_LIST, OnEntityListItemChanged)
ON_NOTIFY(NM_DBLCLK, IDC_ENTITY_LIST, OnEntityListDblClk)
END_MESSAGE_MAP()

namespace {
CEntityDictionary& Dictionary() { return g_pMainFrame->m_EntityDictionary; }

constexpr int kEntityButtons[] = {IDC_NEW_ENTITY, IDC_EDIT_ENTITY, IDC_DELETE_ENTITY, IDC_MANAGE_ATTRIBUTES};
}  // namespace

CLexicorView::CLexicorView() : CFormView(IDD_LEXICOR_FORM) {}

CLexicorView::~CLexicorView() = default;

void CLexicorView::DoDataExchange(CDataExchange* dx) {
  CFormView::DoDataExchange(dx);
  DDX_Control(dx, IDC_ENTITY_LIST, m_EntityList);
  DDX_Text(dx, IDC_FILE_PATH, m_strFilePath);
  DDX_Text(dx, IDC_NOTE, m_strNote);
  DDX_Control(dx, IDC_NEW_ENTITY, m_btnNewEntity);
  DDX_Control(dx, IDC_EDIT_ENTITY, m_btnEditEntity);
  DDX_Control(dx, IDC_DELETE_ENTITY, m_btnDeleteEntity);
  DDX_Control(dx, IDC_MANAGE_ATTRIBUTES, m_btnManageAttributes);
}

void CLexicorView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();

  // Deleting an existing column first keeps a repeated initial update from adding a second one.
  if (m_EntityList.GetColumnCount() > 0) m_EntityList.DeleteColumn(0);
  m_TypeImages.DeleteImageList();
  m_TypeImages.Create(IDB_ENTITY_TYPES, 16, 1, RGB(255, 255, 255));
  m_EntityList.SetExtendedStyle(m_EntityList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  CRect client;
  m_EntityList.GetClientRect(&client);
  m_EntityList.InsertColumn(0, _T("要素"), LVCFMT_CENTER, client.Width() - 5);
  m_EntityList.SetImageList(&m_TypeImages, LVSIL_SMALL);

  m_btnNewEntity.SetIcon(IDI_NEW_ENTITY, g_nIconWidth, g_nIconHeight);
  m_btnEditEntity.SetIcon(IDI_EDIT_ENTITY, g_nIconWidth, g_nIconHeight);
  m_btnDeleteEntity.SetIcon(IDI_DELETE_ENTITY, g_nIconWidth, g_nIconHeight);
  m_btnManageAttributes.SetIcon(IDI_ATTRIBUTES, g_nIconWidth, g_nIconHeight);
  // The feature buttons and the note stay off until a dictionary is created or opened.
  for (int id : kEntityButtons) GetDlgItem(id)->EnableWindow(FALSE);
  GetDlgItem(IDC_NOTE)->EnableWindow(FALSE);

  m_strDefaultsPath = ModuleFolder() + _T("\\Entity.cfg");
  LoadEntityDefaults(m_EntityDefaults, m_strDefaultsPath);
}

BOOL CLexicorView::ChooseFile(BOOL save, CString& path) {
  CSelectFileDlg chooser(this);
  chooser.SetSaveMode(save);
  chooser.AddFilter(_T("*.xdic"));
  chooser.SetDefaultExt(_T(".xdic"));
  // The all-files filter is offered only when opening.
  if (!save) chooser.SetAllFilesFilter(TRUE);
  if (chooser.DoModal() != IDOK) return FALSE;
  path = chooser.GetFilePath();
  return TRUE;
}

void CLexicorView::EnableFileControls() {
  // Attribute management is left off here and turns on when a row changes or a feature is added.
  for (int id : {IDC_NEW_ENTITY, IDC_EDIT_ENTITY, IDC_DELETE_ENTITY}) GetDlgItem(id)->EnableWindow(TRUE);
  GetDlgItem(IDC_NOTE)->EnableWindow(TRUE);
}

void CLexicorView::InsertEntityRow(int row, const CEntity& entity) {
  // nType doubles as the image index, so types 0, 1 and 2 take the first three images of the type
  // list.
  m_EntityList.InsertItem(row, entity.strName, entity.nType);
}

void CLexicorView::OnNewDictionary() {
  CString path;
  for (;;) {
    if (!ChooseFile(TRUE, path)) return;
    // INVALID_FILE_ATTRIBUTES means no file is there. An existing file asks before overwriting,
    // and No goes back to the chooser.
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) break;
    if (MessageBox(_T("该文件已经存在，是否覆盖？"), _T("Warning"), MB_YESNO | MB_ICONQUESTION) == IDYES) break;
  }
  CEntityDictionary empty;
  empty.strVersion = Dictionary().strVersion;
  // The empty file is written before the dictionary in memory is cleared, so a failed write leaves
  // the current dictionary and the view untouched.
  if (!empty.Save(path)) return;

  Dictionary().RemoveAll();
  Dictionary().strTip.Empty();
  EnableFileControls();
  m_strFilePath = path;
  m_strNote.Empty();
  m_EntityDefaults.ResetDefaults();
  m_EntityList.DeleteAllItems();
  UpdateData(FALSE);
}

void CLexicorView::OnOpenDictionary() {
  CString path;
  if (!ChooseFile(FALSE, path)) return;
  CEntityDictionary loaded;
  if (!loaded.Load(path)) {
    MessageBox(_T("打开数据字典文件失败，请检查！"), LexicorTitle(), MB_OK);
    return;
  }
  // Only a dictionary that loaded without error replaces the current one.
  Dictionary().RemoveAll();
  Dictionary().TakeOver(loaded);

  m_EntityDefaults.ResetDefaults();
  EnableFileControls();
  m_strFilePath = path;
  m_EntityList.DeleteAllItems();
  for (int i = 0; i < Dictionary().GetCount(); ++i) InsertEntityRow(i, *Dictionary().GetAt(i));
  m_strNote = Dictionary().strTip;
  UpdateData(FALSE);
}

BOOL CLexicorView::EntityNameExists(const CString& name) const {
  for (int i = 0; i < Dictionary().GetCount(); ++i)
    if (Dictionary().GetAt(i)->strName == name) return TRUE;
  return FALSE;
}

int CLexicorView::GetSelectedRow() const {
  // Returns the first selected row, or -1 when no row is selected.
  for (int i = 0; i < m_EntityList.GetItemCount(); ++i)
    if (m_EntityList.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) return i;
  return -1;
}

void CLexicorView::OnNewEntity() {
  CEntityDlg dlg(this);
  dlg.m_Entity = m_EntityDefaults;
  if (dlg.DoModal() != IDOK) return;
  // A duplicate name is caught only after the dialog closes, and the whole entry is then
  // discarded.
  if (EntityNameExists(dlg.m_Entity.strName)) {
    MessageBox(_T("要素名称不能重复，请重新输入！"), _T("错误"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_EntityDefaults = dlg.m_Entity;
  auto entity = std::make_shared<CEntity>();
  *entity = m_EntityDefaults;
  Dictionary().Add(entity);
  SaveDictionaryOrWarn(this, m_strFilePath);

  // The new row goes at the end of the list, following the dictionary's order.
  const int row = m_EntityList.GetItemCount();
  InsertEntityRow(row, *entity);
  m_EntityList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_EntityList.EnsureVisible(row, TRUE);
  GetDlgItem(IDC_MANAGE_ATTRIBUTES)->EnableWindow(TRUE);
  SaveEntityDefaults(m_EntityDefaults, m_strDefaultsPath);
}

void CLexicorView::OnEditEntity() {
  const int row = GetSelectedRow();
  if (row < 0) return;
  std::shared_ptr<CEntity> entity = Dictionary().GetAt(row);
  if (!entity) return;
  // The defaults take the edited feature's values even when the edit is
  // cancelled: the next new feature starts from them.
  m_EntityDefaults = *entity;
  CEntityDlg dlg(this);
  dlg.m_Entity = m_EntityDefaults;
  if (dlg.DoModal() != IDOK) return;
  // The name check also finds the feature itself, so an unchanged name must pass: "Road" kept as
  // "Road" passes, and "Road" renamed to another feature's name fails.
  if (EntityNameExists(dlg.m_Entity.strName) && dlg.m_Entity.strName != entity->strName) {
    MessageBox(_T("要素名称不能重复，请重新修改 ！"), _T("错误"), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  m_EntityDefaults = dlg.m_Entity;
  *entity = m_EntityDefaults;
  SaveDictionaryOrWarn(this, m_strFilePath);

  // The row is rebuilt so that a changed name or type shows its new text and icon.
  m_EntityList.DeleteItem(row);
  InsertEntityRow(row, *entity);
  m_EntityList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  SaveEntityDefaults(m_EntityDefaults, m_strDefaultsPath);
}

void CLexicorView::OnDeleteEntity() {
  int row = GetSelectedRow();
  if (row < 0) return;
  CString question;
  question.Format(_T("确定删除要素%s?"), m_EntityList.GetItemText(row, 0).GetString());
  if (MessageBox(question, _T("提示"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
  m_EntityList.DeleteItem(row);
  Dictionary().RemoveAt(row);
  SaveDictionaryOrWarn(this, m_strFilePath);
  // Deleting the last of three rows moves the selection from row 2 to row 1, and deleting the only
  // row gives -1 and selects nothing.
  if (row >= m_EntityList.GetItemCount()) row = m_EntityList.GetItemCount() - 1;
  if (row >= 0) m_EntityList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CLexicorView::OnManageAttributes() {
  const int row = GetSelectedRow();
  if (row < 0) return;
  CAttributeDlg dlg(this);
  // The row is passed as the feature index for the attribute dialog.
  dlg.m_nEntityIndex = row;
  dlg.m_strFilePath = m_strFilePath;
  dlg.DoModal();
}

void CLexicorView::OnKillFocusNote() {
  // The dictionary is saved on every loss of focus, whether or not the note changed.
  UpdateData(TRUE);
  Dictionary().strTip = m_strNote;
  SaveDictionaryOrWarn(this, m_strFilePath);
}

void CLexicorView::OnEntityListItemChanged(NMHDR* hdr, LRESULT* result) {
  const auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
  // Any change to a single row, even a deselection, enables the button, and only a change with
  // iItem -1 disables it.
  GetDlgItem(IDC_MANAGE_ATTRIBUTES)->EnableWindow(nm->iItem != -1);
  *result = 0;
}

void CLexicorView::OnEntityListDblClk(NMHDR*, LRESULT* result) {
  // A double-click acts like the Edit button on the selected row.
  OnEditEntity();
  *result = 0;
}

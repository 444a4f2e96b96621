/*
 * Copies chosen attribute definitions from one feature of the main frame's dictionary into the
 * feature at m_nTargetIndex. The caller sets that index before DoModal. The combo lists every
 * other feature, so its entries are shifted by one from the target on. FillAttributes lists the
 * chosen feature's attributes with check boxes. OnOK clones each checked attribute into the target
 * and skips, with a message, any whose name the target already has.
 */
#include "EntityCopyAttributeDlg.h"

#include "MainFrame.h"
#include "res/LexicorResource.h"

BEGIN_MESSAGE_MAP(CEntityCopyAttributeDlg, CDialog)
ON_CBN_SELCHANGE(IDC_COPY_ENTITIES, OnSelChangeEntity)
ON_BN_CLICKED(IDC_SELECT_ALL, OnSelectAll)
END_MESSAGE_MAP()

namespace {
// Reads the dictionary through g_pMainFrame, so the main frame must exist while the dialog runs.
CEntityDictionary& Dictionary() { return g_pMainFrame->m_EntityDictionary; }
}  // namespace

CEntityCopyAttributeDlg::CEntityCopyAttributeDlg(CWnd* parent) : CDialog(IDD_ENTITY_COPY_ATTRIBUTE, parent) {}

void CEntityCopyAttributeDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_COPY_ENTITIES, m_cmbEntities);
  DDX_Control(dx, IDC_COPY_ATTRIBUTES, m_lstAttributes);
  DDX_Control(dx, IDC_SELECT_ALL, m_btnSelectAll);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBIndex(dx, IDC_COPY_ENTITIES, m_nSelectedEntry);
}

BOOL CEntityCopyAttributeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(IDI_OK, g_nIconWidth, g_nIconHeight);
  m_btnCancel.SetIcon(IDI_CANCEL, g_nIconWidth, g_nIconHeight);
  m_bSelectAll = TRUE;

  // The target is left out, so entry i is feature i below the target and
  // feature i + 1 from it on.
  m_cmbEntities.ResetContent();
  for (int i = 0; i < Dictionary().GetCount(); ++i)
    if (i != m_nTargetIndex) m_cmbEntities.AddString(Dictionary().GetAt(i)->strName);
  // With no other feature the combo is empty and nothing is selected, so FillAttributes lists
  // nothing.
  m_cmbEntities.SetCurSel(0);

  // The images are 16 pixels wide, and an attribute's nType picks its image.
  m_KindImages.Create(IDB_ATTRIBUTE_KINDS, 16, 1, RGB(255, 255, 255));
  m_lstAttributes.SetImageList(&m_KindImages, LVSIL_SMALL);
  m_lstAttributes.SetExtendedStyle(m_lstAttributes.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_HEADERDRAGDROP |
                                   LVS_EX_FULLROWSELECT);
  CRect window;
  m_lstAttributes.GetWindowRect(&window);
  // The name column takes the width left after the 150-pixel note column.
  m_lstAttributes.InsertColumn(0, _T("属性"), LVCFMT_CENTER, window.Width() - 150);
  m_lstAttributes.InsertColumn(1, _T("注释"), LVCFMT_CENTER, 150);
  FillAttributes();
  // Reads the selected index back into m_nSelectedEntry.
  UpdateData(TRUE);
  return TRUE;
}

void CEntityCopyAttributeDlg::FillAttributes() {
  m_lstAttributes.DeleteAllItems();
  m_nSelectedEntry = m_cmbEntities.GetCurSel();
  if (m_nSelectedEntry < 0) return;
  CString text;
  m_cmbEntities.GetLBText(m_nSelectedEntry, text);
  if (text.IsEmpty()) return;
  // Worked example: with target 2 the entries are features 0, 1, 3, 4, so entry 1 is feature 1 and
  // entry 2 is feature 3.
  m_nSourceIndex = m_nSelectedEntry < m_nTargetIndex ? m_nSelectedEntry : m_nSelectedEntry + 1;
  std::shared_ptr<CEntity> source = Dictionary().GetAt(m_nSourceIndex);
  if (!source) return;
  for (int i = 0; i < source->GetAttributeCount(); ++i) {
    std::shared_ptr<CEntityAttribute> attribute = source->GetAttribute(i);
    // Row i is attribute i of the source, which OnOK relies on when it reads a checked row back by
    // index.
    m_lstAttributes.InsertItem(i, attribute->strName, attribute->nType);
    m_lstAttributes.SetItemText(i, 1, attribute->strNote);
  }
}

void CEntityCopyAttributeDlg::OnSelChangeEntity() { FillAttributes(); }

void CEntityCopyAttributeDlg::OnSelectAll() {
  for (int i = 0; i < m_lstAttributes.GetItemCount(); ++i) m_lstAttributes.SetCheck(i, m_bSelectAll);
  // The label names the next action, so after checking every row it offers to uncheck them.
  m_btnSelectAll.SetWindowText(m_bSelectAll ? _T("取消全选") : _T("全选"));
  m_bSelectAll = !m_bSelectAll;
}

void CEntityCopyAttributeDlg::OnOK() {
  const int entry = m_cmbEntities.GetCurSel();
  // With no feature chosen the dialog closes without copying anything.
  if (entry < 0) {
    EndDialog(IDOK);
    return;
  }
  CString text;
  m_cmbEntities.GetLBText(entry, text);
  if (text.IsEmpty()) return;
  std::shared_ptr<CEntity> target = Dictionary().GetAt(m_nTargetIndex);
  // The source index is derived again from the current entry with the same shift as in
  // FillAttributes.
  std::shared_ptr<CEntity> source = Dictionary().GetAt(entry < m_nTargetIndex ? entry : entry + 1);
  if (!target || !source) {
    EndDialog(IDOK);
    return;
  }
  for (int row = 0; row < m_lstAttributes.GetItemCount(); ++row) {
    if (!m_lstAttributes.GetCheck(row)) continue;
    std::shared_ptr<CEntityAttribute> attribute = source->GetAttribute(row);
    if (!attribute) continue;
    bool present = false;
    for (int i = 0; i < target->GetAttributeCount() && !present; ++i)
      present = target->GetAttribute(i)->strName == attribute->strName;
    if (present) {
      CString message;
      message.Format(_T("要素%s中已经含有%s属性，%s属性复制失败！"), target->strName.GetString(),
                     attribute->strName.GetString(), attribute->strName.GetString());
      MessageBox(message, LexicorTitle(), MB_OK);
      continue;
    }
    // A clone is added, so later edits to either feature do not touch the other.
    target->AddAttribute(attribute->Clone());
  }
  EndDialog(IDOK);
}

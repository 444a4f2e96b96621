/*
 * Edits a cascading menu with five levels of combo boxes. Level k lists the working copy's entries
 * whose step is k+1 and whose parent equals the text chosen at level k-1. A change in a box
 * refills every level below it, top down, since each level depends on the selection just made
 * above. A level's edit button opens the entry dialog on that level's entries under the current
 * parent and writes the result straight into the working copy's item array. StoreKind therefore
 * saves only the step count, the allow-edit flag and the titles.
 */
#include "EntityAttributeStepRelationshipMenuDlg.h"

#include "EntityAttributeStepRelationshipMenuIetmDlg.h"
#include "res/LexicorResource.h"

// Index k holds level k's control id. The message-map ranges cover other controls too, and the
// handlers match ids against these arrays.
const int CEntityAttributeStepRelationshipMenuDlg::kBoxIds[kLevels] = {1002, 1006, 1008, 1011, 1013};
const int CEntityAttributeStepRelationshipMenuDlg::kTitleIds[kLevels] = {1152, 1153, 1154, 1155, 1156};
const int CEntityAttributeStepRelationshipMenuDlg::kEditIds[kLevels] = {1003, 1007, 1010, 1012, 1020};

BEGIN_MESSAGE_MAP(CEntityAttributeStepRelationshipMenuDlg, CAttributeKindDlg)
ON_CBN_SELCHANGE(IDC_TOTAL_STEPS, OnTotalStepsChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, 1002, 1011, OnLevelChanged)
ON_COMMAND_RANGE(1003, 1020, OnLevelEdit)
END_MESSAGE_MAP()

CEntityAttributeStepRelationshipMenuDlg::CEntityAttributeStepRelationshipMenuDlg(CWnd* parent)
    : CAttributeKindDlg(IDD_ATTRIBUTE_STEP_MENU, ATTRIBUTE_KIND_STEPMENU, parent) {}

CEntityAttribute_StepRelationShipMenu& CEntityAttributeStepRelationshipMenuDlg::StepMenu() {
  return static_cast<CEntityAttribute_StepRelationShipMenu&>(WorkingCopy());
}

void CEntityAttributeStepRelationshipMenuDlg::DoDataExchange(CDataExchange* dx) {
  CAttributeKindDlg::DoDataExchange(dx);
  DDX_Check(dx, IDC_ALLOW_EDIT, m_bAllowEdit);
  DDX_CBIndex(dx, IDC_TOTAL_STEPS, m_nTotalStepIndex);
  for (int k = 0; k < kLevels; ++k) {
    DDX_Control(dx, kBoxIds[k], m_cmbLevel[k]);
    DDX_Text(dx, kTitleIds[k], m_strTitle[k]);
  }
}

void CEntityAttributeStepRelationshipMenuDlg::LoadKind() {
  // The boxes are bound before they are filled.
  UpdateData(FALSE);
  m_bAllowEdit = StepMenu().bAllowEdit;
  // The combo index is the step count minus one, so a count of 3 gives index 2.
  m_nTotalStepIndex = StepMenu().nTotalStep - 1;
  for (int k = 0; k < kLevels; ++k) m_strTitle[k] = StepMenu().strStepTitle[k];
  UpdateData(FALSE);
  ApplyEnabling();
  // Starting at level 0 rebuilds every level, each from the first entry selected above it.
  FillLevelsFrom(0);
}

void CEntityAttributeStepRelationshipMenuDlg::ApplyEnabling() {
  for (int k = 0; k < kLevels; ++k) {
    // With index 2, meaning three steps, levels 0 to 2 are enabled and levels 3 and 4 are
    // disabled. Level 0 is always enabled.
    const BOOL enabled = k == 0 || m_nTotalStepIndex >= k;
    for (int id : {kBoxIds[k], kTitleIds[k], kEditIds[k]}) GetDlgItem(id)->EnableWindow(enabled);
  }
}

CString CEntityAttributeStepRelationshipMenuDlg::SelectedText(int level) const {
  CString text;
  const int selected = m_cmbLevel[level].GetCurSel();
  if (selected >= 0) m_cmbLevel[level].GetLBText(selected, text);
  text.Trim();
  return text;
}

void CEntityAttributeStepRelationshipMenuDlg::FillLevel(int level) {
  CComboBox& box = m_cmbLevel[level];
  box.ResetContent();
  CString parent;
  if (level > 0) {
    parent = SelectedText(level - 1);
    // With nothing chosen above, this level stays empty, and so does every level below it, because
    // they are filled in order.
    if (parent.IsEmpty()) return;
  }
  const auto& items = StepMenu().arrItems;
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    if (items[i].nStep != level + 1) continue;
    if (level > 0 && items[i].strParent != parent) continue;
    box.AddString(items[i].strValue);
  }
  // Selecting the first entry gives the next level down a parent to filter by.
  if (box.GetCount() > 0) box.SetCurSel(0);
}

void CEntityAttributeStepRelationshipMenuDlg::FillLevelsFrom(int level) {
  for (int k = level; k < kLevels; ++k) FillLevel(k);
}

void CEntityAttributeStepRelationshipMenuDlg::OnTotalStepsChanged() {
  UpdateData(TRUE);
  ApplyEnabling();
}

void CEntityAttributeStepRelationshipMenuDlg::OnLevelChanged(UINT id) {
  id = LOWORD(id);
  // The last level is never matched, since there is no level below it to refill.
  for (int k = 0; k + 1 < kLevels; ++k) {
    if (kBoxIds[k] != static_cast<int>(id)) continue;
    UpdateData(TRUE);
    FillLevelsFrom(k + 1);
    return;
  }
}

void CEntityAttributeStepRelationshipMenuDlg::OnLevelEdit(UINT id) {
  id = LOWORD(id);
  int level = -1;
  for (int k = 0; k < kLevels; ++k)
    if (kEditIds[k] == static_cast<int>(id)) level = k;
  // An id in the command range that is not an edit button does nothing.
  if (level < 0) return;
  // The members are pulled in first so that the UpdateData(FALSE) at the end does not overwrite
  // typed titles or the step count.
  UpdateData(TRUE);
  CString parent;
  if (level > 0) {
    parent = SelectedText(level - 1);
    // A lower level with no parent chosen has nothing to edit under.
    if (parent.IsEmpty()) return;
  }
  auto& items = StepMenu().arrItems;
  const auto belongs = [&](const StepMenuItem& item) {
    return item.nStep == level + 1 && (level == 0 || item.strParent == parent);
  };
  CEntityAttributeStepRelationshipMenuIetmDlg dlg(this);
  for (INT_PTR i = 0; i < items.GetSize(); ++i)
    if (belongs(items[i])) dlg.m_arrValues.Add(items[i].strValue);

  CComboBox& box = m_cmbLevel[level];
  // The selection is noted before the dialog, so it can be kept if the same text is still at the
  // same place.
  const int rememberedIndex = box.GetCurSel();
  CString rememberedText;
  if (rememberedIndex >= 0) box.GetLBText(rememberedIndex, rememberedText);
  // Cancel leaves the item array and the boxes untouched.
  if (dlg.DoModal() != IDOK) return;

  // Removing from the back keeps the indexes of entries not yet visited valid.
  for (INT_PTR i = items.GetSize() - 1; i >= 0; --i)
    if (belongs(items[i])) items.RemoveAt(i);
  box.ResetContent();
  for (INT_PTR i = 0; i < dlg.m_arrValues.GetSize(); ++i) {
    StepMenuItem item;
    item.strParent = level == 0 ? CString() : parent;
    item.strValue = dlg.m_arrValues[i];
    item.nStep = level + 1;
    // The new entries go at the end of the array in the dialog's order, and the other levels'
    // entries keep their places.
    items.Add(item);
    box.AddString(item.strValue);
  }
  bool reselected = false;
  if (box.GetCount() > 0) {
    // Worked example: with A, B, C and B selected (index 1), deleting A leaves B, C. Index 1 now
    // shows C, which differs from B, so nothing is selected and the levels below are refilled
    // empty.
    if (rememberedIndex < 0) {
      box.SetCurSel(0);
    } else if (rememberedIndex < box.GetCount()) {
      CString text;
      box.GetLBText(rememberedIndex, text);
      if (text == rememberedText) {
        box.SetCurSel(rememberedIndex);
        reselected = true;
      }
    }
  }
  // The lower levels are refilled when the selection could not be kept or none existed, because
  // their parent text may have changed.
  if (!reselected) FillLevelsFrom(level + 1);
  UpdateData(FALSE);
}

void CEntityAttributeStepRelationshipMenuDlg::StoreKind() {
  // Only these fields are stored here. The item array was already changed in place by OnLevelEdit.
  StepMenu().nTotalStep = m_nTotalStepIndex + 1;
  StepMenu().bAllowEdit = m_bAllowEdit;
  for (int k = 0; k < kLevels; ++k) StepMenu().strStepTitle[k] = m_strTitle[k];
}

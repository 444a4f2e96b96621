// A cascading menu attribute: up to five levels of pick lists, each level's
// entries keyed by the text of the entry chosen above.
#pragma once

#include "AttributeKindDlg.h"

class CEntityAttributeStepRelationshipMenuDlg : public CAttributeKindDlg {
 public:
  static constexpr int kLevels = 5;

  explicit CEntityAttributeStepRelationshipMenuDlg(CWnd* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;

  void OnTotalStepsChanged();
  void OnLevelChanged(UINT id);
  void OnLevelEdit(UINT id);

  BOOL m_bAllowEdit = FALSE;
  int m_nTotalStepIndex = 4;
  CComboBox m_cmbLevel[kLevels];
  CString m_strTitle[kLevels];

  // Level k (0-based) box, title and edit button ids.
  static const int kBoxIds[kLevels];
  static const int kTitleIds[kLevels];
  static const int kEditIds[kLevels];

 protected:
  void LoadKind() override;
  void StoreKind() override;
  CEntityAttribute_StepRelationShipMenu& StepMenu();
  // Level 1 from the level-1 entries; level k from the choice above it.
  void FillLevel(int level);
  void FillLevelsFrom(int level);
  void ApplyEnabling();
  // The trimmed text of the selection at a level, empty when none.
  CString SelectedText(int level) const;
  DECLARE_MESSAGE_MAP()
};

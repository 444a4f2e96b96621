// The rows of attribute entry: one small child dialog per attribute kind,
// each the editor its attribute reads the value from, and the host that
// builds them from the attributes' settings and stacks them from a first
// row on.
#pragma once

#include <utility>
#include <vector>

#include "common/ComboBoxInput_Char.h"
#include "common/EditInput_Char.h"
#include "common/EditInput_Number.h"
#include "gis/Entity.h"
#include "gis/EntityAttributeEditor.h"
#include "platform/ui.h"

class CEntity_Attribute_PartDlg : public CDialog {
 public:
  explicit CEntity_Attribute_PartDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // One row per attribute of the feature, each the attribute's editor.
  void BuildRows();
  // Every row hidden, then the rows from attribute first on stacked from
  // the top while there is room.
  void LayoutRows(int first);

  // The feature and the mode (0 new, 1 update); not owned.
  CEntity* m_pEntity = nullptr;
  int m_nUpdateMode = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};

// A row's label and disabled state from the attribute's head and the mode.
class CEntity_Attribute_RowDlg : public CDialog, public CEntityAttributeEditor {
 public:
  CEntity_Attribute_RowDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
  CString GetBoxText(BOOL editable) const override {
    (void)editable;
    return CString();
  }
  BOOL SaveControls() override;
  // Narrows the row's controls, in proportion, where the row is laid out
  // narrower than its template's controls reach (the small screen): a box
  // cut at the row's edge loses its right end and a combo its arrow.
  void FitControls(int width);

 private:
  // The controls' places as the template made them, taken at the first fit.
  std::vector<std::pair<HWND, CRect>> m_templatePlaces;
};

class CEntity_Attribute_MenuDlg : public CEntity_Attribute_RowDlg {
 public:
  explicit CEntity_Attribute_MenuDlg(CWnd* parent = nullptr);
  CString GetBoxText(BOOL editable) const override { return editable ? m_strEdit : m_strList; }
  BOOL SaveControls() override;

  CStatic m_staticLabel;
  CComboBox m_cbList;
  CComboBoxInput_Char m_cbEdit;
  CString m_strEdit, m_strList;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// The number and text rows: one edit box, which must not take the focus
// when the row is made (it would open the keyboard).
class CEntity_Attribute_EditRowDlg : public CEntity_Attribute_RowDlg {
 public:
  CEntity_Attribute_EditRowDlg(UINT templateId, CWnd* parent) : CEntity_Attribute_RowDlg(templateId, parent) {}
  BOOL OnInitDialog() override;
  CString GetBoxText(BOOL editable) const override {
    (void)editable;
    return m_strValue;
  }
  CStatic m_staticLabel;
  CString m_strValue;

 protected:
  virtual CEdit& Edit() = 0;
  void DoDataExchange(CDataExchange* dx) override;
};

class CEntity_Attribute_NumericDlg : public CEntity_Attribute_EditRowDlg {
 public:
  explicit CEntity_Attribute_NumericDlg(CWnd* parent = nullptr);
  CEditInput_Number m_edit;

 protected:
  CEdit& Edit() override { return m_edit; }
};

class CEntity_Attribute_TextDlg : public CEntity_Attribute_EditRowDlg {
 public:
  explicit CEntity_Attribute_TextDlg(CWnd* parent = nullptr);
  CEditInput_Char m_edit;

 protected:
  CEdit& Edit() override { return m_edit; }
};

// The date and time rows: one picker.
class CEntity_Attribute_PickerRowDlg : public CEntity_Attribute_RowDlg {
 public:
  CEntity_Attribute_PickerRowDlg(UINT templateId, CWnd* parent) : CEntity_Attribute_RowDlg(templateId, parent) {}
  SYSTEMTIME GetPickerTime() const override { return m_Time; }
  BOOL SaveControls() override;
  CStatic m_staticLabel;
  CDateTimeCtrl m_picker;
  SYSTEMTIME m_Time{};

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CEntity_Attribute_DateDlg : public CEntity_Attribute_PickerRowDlg {
 public:
  explicit CEntity_Attribute_DateDlg(CWnd* parent = nullptr);
};

class CEntity_Attribute_TimeDlg : public CEntity_Attribute_PickerRowDlg {
 public:
  explicit CEntity_Attribute_TimeDlg(CWnd* parent = nullptr);
};

class CEntity_Attribute_FileDlg : public CEntity_Attribute_RowDlg {
 public:
  explicit CEntity_Attribute_FileDlg(CWnd* parent = nullptr);
  CString GetBoxText(BOOL editable) const override {
    (void)editable;
    return m_strFileList;
  }
  void OnCamera();
  void OnBrowse();

  // Each photo's file name followed by ";".
  CString m_strFileList;
  CStatic m_staticLabel;
  CEdit m_editFile;
  CString m_strPrefix;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

class CEntity_Attribute_SeparatorDlg : public CEntity_Attribute_RowDlg {
 public:
  explicit CEntity_Attribute_SeparatorDlg(CWnd* parent = nullptr);
  CStatic m_staticText;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

// A cascaded list: up to five steps, each offering the items under the
// entry chosen in the step before.
class CEntity_Attribute_StepRelationShipMenuDlg : public CEntity_Attribute_RowDlg {
 public:
  explicit CEntity_Attribute_StepRelationShipMenuDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;

  int GetStepCount() const override { return m_nStepCount; }
  BOOL GetStepAllowEdit() const override { return m_bAllowEdit; }
  CString GetStepText(int step, BOOL editable) const override;
  CString GetStepTitle(int step) const override { return step >= 0 && step < 5 ? m_strTitle[step] : CString(); }
  BOOL SaveControls() override;

  // The value text cut into the five step values.
  void SplitValue();
  void ShowStepControls();
  // Step k's box emptied and filled with its items (under the parent step's
  // choice from step 2 on), its value selected when offered.
  void FillStep(int k);
  // Made once when first shown: later showings keep what the user chose.
  void FillAll();
  void OnShowWindow(BOOL show, UINT status);
  void OnStepChange(UINT id);

  CStatic m_staticLabel;
  CStatic m_staticTitle[5];
  CComboBox m_cbList[5];
  CComboBoxInput_Char m_cbEdit[5];
  int m_nStepCount = 0;
  BOOL m_bAllowEdit = 1;
  CString m_strValue;
  CArray<StepMenuItem, const StepMenuItem&> m_Items;
  CString m_strTitle[5];
  CString m_strStepValue[5];

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CComboBox& Box(int step) { return m_bAllowEdit ? static_cast<CComboBox&>(m_cbEdit[step]) : m_cbList[step]; }
  CString m_strSaved[2][5];  // [editable][step], read from the controls
  BOOL m_bFilled = FALSE;
  DECLARE_MESSAGE_MAP()
};

// The editor of one user format of the feature export (30315): a feature
// type of the dictionary, its fields picked in order, the separator, angle
// format, extension and whether a header line is written.
#pragma once

#include <vector>

#include "common/ComboBoxInput_Char.h"
#include "common/IconButton.h"
#include "gis/DefineFileFormat.h"
#include "platform/ui.h"

class CEntityDictionary;

// The separator box: a separator typed on the keyboard reaches the dialog
// as typing in the box does, so that the description follows it at once.
class CEntity_Export_SeparatorCombo : public CComboBoxInput_Char {
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
};

class CEntity_Export_Define_ItemDlg : public CDialog {
 public:
  explicit CEntity_Export_Define_ItemDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The chosen fields of a format text: cut at the separator, or after each
  // "]" without one; trimmed, empty pieces dropped, at most 1,000.
  static std::vector<CString> SplitFields(const CString& text, const CString& separator);

  CString m_strDescription;  // edit 1043
  CListBox m_listFields;
  CEntity_Export_SeparatorCombo m_comboSeparator;
  int m_nAngleFormat = 0;
  CString m_strExtension;
  int m_nWriteHead = 0;
  // Set by the caller before DoModal; read by it after IDOK.
  ExportFileFormat m_Format;  // "," "dat", no header by default
  CString m_strSeparator;
  CStringArray m_arrFields;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CEntityDictionary* m_pDictionary = nullptr;  // set by the caller; not owned
  CComboBoxInput_Char m_comboEntity;
  CComboBoxInput_Char m_comboExtension;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // Members from the controls.
  void ReadControls();
  void FillFields();
  void RebuildDescription();
  void OnEntityChanged();
  void OnAdd();
  void OnDelete();
  void OnSeparatorChosen();
  void OnSeparatorTyped();
  DECLARE_MESSAGE_MAP()
};

// The editor of one user-defined point format: columns picked from the raw
// export titles, a separator, an angle format, an extension and whether a
// header line is written.
#pragma once

#include <vector>

#include "common/ComboBoxInput_Char.h"
#include "common/IconButton.h"
#include "gis/DefineFileFormat.h"
#include "platform/ui.h"

class CRecordFileFormatDefineDlg : public CDialog {
 public:
  explicit CRecordFileFormatDefineDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The format edited: set before DoModal, read after IDOK.
  ExportFileFormat m_Format;
  // The column titles offered; the frame's manager's when empty.
  CStringArray m_Titles;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The separator as it joins columns ("Space" is a blank).
  CString Joiner() const;
  void Rebuild();
  void OnAdd();
  void OnDelete();
  void OnSeparatorChosen();
  void OnSeparatorTyped();

  std::vector<CString> m_Items;  // chosen titles
  CListBox m_listTitles;
  CComboBoxInput_Char m_comboSeparator;
  CComboBoxInput_Char m_comboExtension;
  CComboBox m_comboAngle;
  CComboBox m_comboHead;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

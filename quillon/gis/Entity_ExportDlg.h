// The feature export (30316): one data file of the project written as one
// of ten output types; the user formats of the text type are kept in the
// project's "EntityExport.eef". The dialog stays open after each export.
#pragma once

#include "common/IconButton.h"
#include "gis/DefineFileFormat.h"
#include "platform/ui.h"

class CPointManage;

class CEntity_ExportDlg : public CDialog {
 public:
  explicit CEntity_ExportDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The extension offered for an output type ("" for the Shapefile folders).
  static CString TypeExtension(int type);

  CComboBox m_comboDataFile;
  CComboBox m_comboType;
  CDefineFileFormat m_FormatList;
  CString m_strDataFolder;  // set by the caller: the project's data folder
  CString m_strDataFile;
  int m_nType = 1;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  CListBox m_listFormats;
  CButton m_btnImport, m_btnNew, m_btnEdit, m_btnDelete;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void UpdateEnabling();
  void OnTypeChanged();
  void OnImport();
  void OnNewFormat();
  void OnEditFormat();
  void OnDeleteFormat();
  // 1 written, 0 failed, -1 the user kept an existing file.
  int RunExport(CPointManage& manager, const CString& target, const ExportFileFormat& format, int dxfFlags);
  DECLARE_MESSAGE_MAP()
};

// The point export: a data file of the project, one of twelve file types,
// the user's own formats and the point-type filter. The dialog stays open
// after each export.
#pragma once

#include "common/IconButton.h"
#include "gis/DefineFileFormat.h"
#include "platform/ui.h"

class CRecordFileExportDlg : public CDialog {
 public:
  explicit CRecordFileExportDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The extension of a file type ("dat" for any unknown index).
  static CString TypeExtension(int fileType);

  CString m_strDataFolder;  // the data files listed
  CString m_strProgramFolder;  // where "DataExport.ded" lives; the frame's when empty
  CDefineFileFormat m_FormatList;
  CString m_strDataFile;
  int m_nFileType = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void UpdateEnabling();
  void OnFileTypeChanged();
  void OnOptions();
  void OnImport();
  void OnNewFormat();
  void OnEditFormat();
  void OnDeleteFormat();
  // Runs the writer of the file type; non-zero on success.
  int RunWriter(class CPointManage& manager, int fileType, const CString& path, const ExportFileFormat& format);

  CComboBox m_comboDataFile;
  CComboBox m_comboFileType;
  CListBox m_listFormats;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

// Exports ask before they replace a file: TRUE when there is none at path or
// the user answers Yes.
BOOL AskBeforeOverwriting(CWnd* owner, const CString& path);

// The cross-section export: a data file of the project, one of three
// road-design layouts and the sort and height-difference choices, kept in
// the frame's data-file manager.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CRecordFileExport_TransectDlg : public CDialog {
 public:
  explicit CRecordFileExport_TransectDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_strDataFolder;
  CString m_strDataFile;
  Point_Export_TransectPar m_Par;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReadControls();
  void OnFileTypeChanged();

  CComboBox m_comboDataFile;
  CComboBox m_comboFileType;
  CComboBox m_comboSort;
  CComboBox m_comboHeight;
  CEditInput_Number m_editMidOff;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  DECLARE_MESSAGE_MAP()
};

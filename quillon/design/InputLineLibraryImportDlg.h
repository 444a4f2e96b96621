// What to import into a line library: a library file or a point file, and
// the start mileage of lines made from points (dialog 30169).
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CInputLineLibraryImportDlg : public CDialog {
 public:
  explicit CInputLineLibraryImportDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnType();

  int m_nFileType = 0;  // 0 library file, 1 point file
  CString m_strStartMileage;
  CEditInput_Number m_editMileage;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()
};

// The spacing of exported curve stations (dialog 30217).
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CInputCurveExportDlg : public CDialog {
 public:
  explicit CInputCurveExportDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_strInterval;
  int m_nType = 0;
  // Caller's input and result: shown in m_strInterval at start and overwritten only by a
  // successful OK.
  double m_ExportMileageInterval = 0.0;
  // Stored type, 0 or 1; out-of-range input shows as 0.
  int m_ExportMileageType = 0;
  CEditInput_Number m_editInterval;
  CIconButton m_btnOK, m_btnCancel;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

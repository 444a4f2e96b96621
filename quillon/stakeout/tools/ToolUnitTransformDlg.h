// A latitude and longitude typed as decimal degrees or radians shown as
// packed degrees-minutes-seconds (dialog 30228), and offered to the point
// library.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CToolUnitTransformDlg : public CDialog {
 public:
  explicit CToolUnitTransformDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nDirection = 0;  // 0 decimal degrees, 1 radians
  CString m_strLatitude, m_strLongitude, m_strHeight;
  CIconButton m_btnOK, m_btnCancel;
  CEditInput_Number m_editLatitude, m_editLongitude, m_editHeight;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

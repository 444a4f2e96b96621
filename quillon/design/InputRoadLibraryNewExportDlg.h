// How a road's stakes are exported (dialog 30207): at whole station numbers
// or whole intervals from the start, the interval and a side offset.
#pragma once

#include "common/EditInput_Number.h"
#include "common/IconButton.h"
#include "platform/ui.h"

class CInputRoadLibraryNewExportDlg : public CDialog {
 public:
  explicit CInputRoadLibraryNewExportDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_RadioMode = 0;
  double m_EditInterval = 0.0;
  int m_CalculateMode = 0;
  double m_Interval = 0.0;
  CIconButton m_btnOK, m_btnCancel;
  CEditInput_Number m_editInterval, m_editSideOffset;
  double m_SideOffset = 0.0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

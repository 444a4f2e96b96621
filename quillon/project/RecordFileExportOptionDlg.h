// The point-type filter of the point exports: one check box per type.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "project/PointData.h"

class CRecordFileExportOptionDlg : public CDialog {
 public:
  explicit CRecordFileExportOptionDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  // The flags edited; a new dialog holds 1 in all seven.
  PointTypeFilterPar m_Filter{1, 1, 1, 1, 1, 1, 1};

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

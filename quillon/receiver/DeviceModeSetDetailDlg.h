// The detail view of one configuration set (30337): the working mode, the
// mode's own settings, the data link and the satellite systems as rows of
// name and value, read-only.
#pragma once

#include <utility>
#include <vector>

#include "common/IconButton.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CGPSConfig;

class CDeviceModeSetDetailDlg : public CDialog {
 public:
  explicit CDeviceModeSetDetailDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  using Row = std::pair<CString, CString>;
  // The rows of a working mode, in the order shown.
  static std::vector<Row> Rows(const Config_WorkingMode& mode);

  // The set's store, set by the caller; not owned.
  CGPSConfig* m_pConfig = nullptr;
  CListCtrl m_list;
  CIconButton m_btnClose;
};

// The tower footing picture of the tower library's calculation (dialog 30328).
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CHelp_TowerDlg : public CDialog {
 public:
  explicit CHelp_TowerDlg(CWnd* parent = nullptr);

  CIconButton m_btnClose;

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

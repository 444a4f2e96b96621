// The two entry modes of one attribute: on creation and on update, each
// normal, required or not allowed.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CDataInputSetDlg : public CDialog {
 public:
  explicit CDataInputSetDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  int m_nEnterCreate = 0;
  int m_nEnterUpdate = 0;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

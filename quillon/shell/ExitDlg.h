// The exit prompt (dialog 30252), which offers to switch the receiver off.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"

class CExitDlg : public CDialog {
 public:
  enum { IDD = 30252 };
  explicit CExitDlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // The switch-off box is offered only for an open receiver of the program's
  // own family that sent bytes less than 10 seconds ago.
  static BOOL CanSwitchReceiverOff();

  BOOL m_bCloseGPS = FALSE;

 private:
  CButton m_chkCloseGPS;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

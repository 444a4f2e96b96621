// Portscrub's one dialog: deletes every Bluetooth serial-port binding from
// the registry and offers the restart that makes the change take effect.
#pragma once

#include "platform/ui.h"

class CPortscrubDlg : public CDialog {
 public:
  explicit CPortscrubDlg(CWnd* parent = nullptr);
  ~CPortscrubDlg() override;

  BOOL OnInitDialog() override;
  void OnClearBindings();
  void OnExit();
  void OnSize(UINT type, int cx, int cy);
  void RebootDevice();

  HICON m_hIcon = nullptr;  // the program's icon, 128

 protected:
  DECLARE_MESSAGE_MAP()
};

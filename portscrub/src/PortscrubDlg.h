// Portscrub's one dialog: deletes every Bluetooth serial-port binding from
// the registry and offers the restart that makes the change take effect.
#pragma once

#include "platform/ui.h"

// Posted by OnInitDialog: tells the user, once the dialog is up, when the
// registry file had to be set aside.
#define WM_CHECK_REGISTRY (WM_USER + 100)

class CPortscrubDlg : public CDialog {
 public:
  explicit CPortscrubDlg(CWnd* parent = nullptr);
  ~CPortscrubDlg() override;

  BOOL OnInitDialog() override;
  void OnClearBindings();
  void OnExit();
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnCheckRegistry(WPARAM wParam, LPARAM lParam);
  void RebootDevice();

  HICON m_hIcon = nullptr;  // the program's icon, 128

 protected:
  DECLARE_MESSAGE_MAP()
};

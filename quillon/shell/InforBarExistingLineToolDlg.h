// The existing-line tool column at the right edge: two tools asked of the
// map view.
#pragma once

#include "common/IconButton.h"
#include "platform/ControlBar.h"

class CInforBarExistingLineToolDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInforBarExistingLineToolDlg)
 public:
  enum { IDD = 30374 };
  CInforBarExistingLineToolDlg();
  ~CInforBarExistingLineToolDlg() override;
  // The buttons handled by the bar itself stay enabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  CIconButton m_btnTool1;  // 1178
  CIconButton m_btnTool2;  // 1179

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnTool1();
  void OnTool2();
  DECLARE_MESSAGE_MAP()
};

// The stakeout tool column at the right edge: choose, step and add targets,
// the options and the road's design height, each asked of the map view.
// Which buttons show follows the work type and the task's mode.
#pragma once

#include "common/IconButton.h"
#include "platform/ControlBar.h"

class CInfoBarRightStakeoutDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfoBarRightStakeoutDlg)
 public:
  enum { IDD = 30160 };
  CInfoBarRightStakeoutDlg();
  ~CInfoBarRightStakeoutDlg() override;
  // The buttons handled by the bar itself stay enabled; the visible ones
  // follow the work at every idle update.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // Shows the buttons of the current work type and task mode; run at every
  // idle update while the bar shows and by the view after a target is chosen.
  void UpdateButtons();

  CIconButton m_btnTarget;    // 1000
  CIconButton m_btnPrevious;  // 1001
  CIconButton m_btnNext;      // 1002
  CIconButton m_btnOptions;   // 1003
  CIconButton m_btnHeight;    // 1004
  CIconButton m_btnAddStake;  // 1006

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnTarget();
  void OnPrevious();
  void OnNext();
  void OnOptions();
  void OnAddStake();
  void OnDesignHeight();
  DECLARE_MESSAGE_MAP()
};

// The recording column at the right edge: the four record kinds, the
// recording settings and the battery level, each calling the frame's
// handler of its command.
#pragma once

#include "common/IconButton.h"
#include "platform/ControlBar.h"

class CInfoBarRightDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfoBarRightDlg)
 public:
  enum { IDD = 30159 };
  CInfoBarRightDlg();
  ~CInfoBarRightDlg() override;
  // The buttons handled by the bar itself stay enabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // The icon a battery level in percent gives 1017 (145 full, 146..155 by
  // tenths); 0 when the level leaves the icon as it is.
  static UINT BatteryIconOf(int percent);

  CIconButton m_btnLandform;    // 1013
  CIconButton m_btnControl;     // 1014
  CIconButton m_btnQuick;       // 1004
  CIconButton m_btnContinue;    // 1015
  CIconButton m_btnSetting;     // 1016
  CIconButton m_btnBattery;     // 1017
  // The icon 1017 shows.
  UINT m_nBatteryIcon = 145;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnLandformPoint();
  void OnControlPoint();
  void OnQuickPoint();
  void OnContinuePoint();
  void OnRecordSetting();
  void OnBatteryLevel();
  // lParam 50: wParam is a battery level in percent.
  LRESULT OnViewCommand(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

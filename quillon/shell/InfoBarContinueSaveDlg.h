// The state of continuous recording at the top: the name of the point just
// stored, start or pause, and stop, which hides the bar. The state itself is
// the frame's; the recording reads it.
#pragma once

#include "common/IconButton.h"
#include "platform/ControlBar.h"

class CInfoBarContinueSaveDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfoBarContinueSaveDlg)
 public:
  enum { IDD = 30229 };
  CInfoBarContinueSaveDlg();
  ~CInfoBarContinueSaveDlg() override;
  // The buttons handled by the bar itself stay enabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // The buttons of the frame's continuous state: recording shows pause,
  // paused shows start; stopped hides the bar.
  void UpdateButtons();

  CStatic m_staticStatus;  // 1039
  CString m_strStatus;
  CIconButton m_btnStart;  // 1006
  CIconButton m_btnPause;  // 1047
  CIconButton m_btnStop;   // 1010

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnStart();
  void OnPause();
  void OnStop();
  // lParam 4: wParam is the MapPointItem of the point just stored.
  LRESULT OnViewCommand(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

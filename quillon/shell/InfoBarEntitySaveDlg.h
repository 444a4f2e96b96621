// The state of the feature being collected at the top: its vertex count with
// the smoothing text, and start or pause of the vertex recording. The bar
// hides itself once no feature is being collected.
#pragma once

#include "common/IconButton.h"
#include "platform/ControlBar.h"

class CInfoBarEntitySaveDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfoBarEntitySaveDlg)
 public:
  enum { IDD = 30308 };
  CInfoBarEntitySaveDlg();
  ~CInfoBarEntitySaveDlg() override;
  // The buttons handled by the bar itself stay enabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // "<vertices>-<text>" and the button of the smoother's state; hides the
  // bar when the frame collects no feature.
  void UpdateState(const CString& text);

  CStatic m_staticStatus;  // 1039
  CString m_strStatus;
  CIconButton m_btnStart;  // 1006
  CIconButton m_btnPause;  // 1047

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnStart();
  void OnPause();
  // lParam 60: wParam is the text to show.
  LRESULT OnViewCommand(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

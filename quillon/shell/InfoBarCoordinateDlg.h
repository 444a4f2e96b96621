// The coordinate readout at the top: grid or geodetic position of the fix
// and the rover's antenna height, the right-hand column in red.
#pragma once

#include "platform/ControlBar.h"

class CInfoBarCoordinateDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfoBarCoordinateDlg)
 public:
  enum { IDD = 30161 };
  CInfoBarCoordinateDlg();
  ~CInfoBarCoordinateDlg() override;
  // The buttons handled by the bar itself stay enabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // Rewrites the four texts from the frame's status texts and receiver
  // settings; nothing before the bar has a window.
  void Refresh();

  CString m_strCoordX;   // 1035
  CString m_strCoordY;   // the static without id
  CString m_strAntenna;  // 1086
  CString m_strCoordH;   // 1047

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()
};

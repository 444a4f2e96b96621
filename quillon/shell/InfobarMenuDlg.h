// The icon menu bar at the top of the main screen: six large tiles, each
// opening one popup of the main menu under itself, owned by the frame so
// that the chosen command reaches the frame's command table.
#pragma once

#include "common/IconButton_Big.h"
#include "platform/ControlBar.h"

class CInfobarMenuDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfobarMenuDlg)
 public:
  enum { IDD = 201 };
  CInfobarMenuDlg();
  ~CInfobarMenuDlg() override;
  // The buttons handled by the bar itself stay enabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // The popup of menu 128 that a tile opens, counted from 0 among the menu's
  // popups; the survey tile's depends on the project's data mode. -1 for an
  // id that is not a tile.
  static int PopupIndexOf(int tileId, int dataMode);

  CIconButton_Big m_btnProject;     // 1004
  CIconButton_Big m_btnInstrument;  // 1005
  CIconButton_Big m_btnConfigure;   // 1006
  CIconButton_Big m_btnCorrect;     // 1007
  CIconButton_Big m_btnSurvey;      // 1008
  CIconButton_Big m_btnTool;        // 1011

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnTile(UINT id);
  DECLARE_MESSAGE_MAP()
};

// The general readout bar at the bottom of the map: six cells, each showing
// one item (point name, position, solution, accuracy...) that the surveyor
// picks from the cell's menu. The cells' items are kept in "InfoGeneral.cfg"
// in the program folder, which the attribute-collection bar shares.
#pragma once

#include "platform/ControlBar.h"
#include "shell/InfoBarCommon.h"

class CInfobarGeneralDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfobarGeneralDlg)
 public:
  enum { IDD = 130 };
  // The item menu of the cells.
  enum { IDR_ITEM_MENU = 225 };
  CInfobarGeneralDlg();

  // Writes the six cell texts; nothing before the bar has its window.
  void RefreshItems();
  // "label:value" of an item code.
  CString FormatItem(int code);
  // Gives the cell (11, 12, 21, 22, 31 or 32) the item, writes the settings
  // file and refreshes; any other cell number changes nothing. Returns 1.
  int SetItem(int cell, int code);
  BOOL SaveConfig();
  BOOL LoadConfig();
  // Pops the item menu up with its bottom edge at the screen point.
  void ShowItemMenu(int x, int y);
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // "<program folder>\InfoGeneral.cfg".
  static CString ConfigPath();
  // The item code a menu command sets; -1 for any other command.
  static int ItemOfCommand(UINT id);

  CInfoBarCells m_Cells;
  // The cell whose item menu is open; -1 before the first tap.
  int m_nActiveCell = -1;
  // Item codes of the cells 11, 12, 21, 22, 31, 32.
  int m_ShowInformation[infobar::kCellCount];

 protected:
  // The attribute-collection bar differs only in the default of cell 31.
  explicit CInfobarGeneralDlg(int show31);
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  LRESULT OnPositionUpdate(WPARAM wParam, LPARAM lParam);
  void OnCell(UINT id);
  void OnItemCommand(UINT id);
  DECLARE_MESSAGE_MAP()
};

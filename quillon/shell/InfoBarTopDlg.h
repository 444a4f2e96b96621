// The top bar of the work types: two pages of map and receiver tools, one
// row of icon buttons; a button for the next and the previous page.
#pragma once

#include <map>

#include "common/IconButton.h"
#include "platform/ControlBar.h"

class CInfoBarTopDlg : public CDialogBar {
  DECLARE_DYNAMIC(CInfoBarTopDlg)
 public:
  enum { IDD = 30157 };
  enum { kButtonCount = 18 };
  CInfoBarTopDlg();

  // Shows the buttons of page 1 or 2; any other page changes only the
  // buttons that no page shows. The compensation button follows the
  // receiver's tilt sensor.
  void SetPage(int page);
  // The compensation button's icon for a tilt compensation type (1
  // electronic bubble, 2 tilt correction, any other off), enabled while the
  // receiver reports a tilt sensor.
  void SetCompensationIcon(int type);
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

  // The icon a button shows now; 0 for an unknown button.
  UINT IconOf(UINT buttonId) const;
  // The button of an id; null for any other id.
  CIconButton* Button(UINT buttonId);

  CIconButton m_btnButtons[kButtonCount];
  // The visible page.
  int m_nPage = 1;
  // The type SetCompensationIcon was last given.
  int m_nCompensationType = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnButton(UINT id);
  // The coordinate readout shown or hidden, grid or geodetic.
  void ToggleCoordinateReadout();
  // The project's compensation type stepped 0, 1, 2, 0 and stored.
  void CycleCompensation();
  void SetButtonIcon(UINT buttonId, UINT icon);
  DECLARE_MESSAGE_MAP()

 private:
  std::map<UINT, UINT> m_Icons;
};

/*
 * Builds the stakeout tool column of six icon buttons whose clicks each send one view code to the
 * map view. UpdateButtons decides which buttons show from the frame's work type. For road and
 * tower stakeout it also uses the task's sub mode or select mode. OnUpdateCmdUI runs it at every
 * idle update, so the column follows mode changes without being told.
 */
#include "shell/InfoBarRightStakeoutDlg.h"

#include "res/InfoBarToolDialogs.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

IMPLEMENT_DYNAMIC(CInfoBarRightStakeoutDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInfoBarRightStakeoutDlg, CDialogBar)
ON_BN_CLICKED(1000, OnTarget)
ON_BN_CLICKED(1001, OnPrevious)
ON_BN_CLICKED(1002, OnNext)
ON_BN_CLICKED(1003, OnOptions)
ON_BN_CLICKED(1006, OnAddStake)
ON_BN_CLICKED(1004, OnDesignHeight)
END_MESSAGE_MAP()

CInfoBarRightStakeoutDlg::CInfoBarRightStakeoutDlg() { RegisterInfoBarToolDialogs(); }
CInfoBarRightStakeoutDlg::~CInfoBarRightStakeoutDlg() = default;

void CInfoBarRightStakeoutDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  CDialogBar::OnUpdateCmdUI(target, FALSE);
  UpdateButtons();
}

void CInfoBarRightStakeoutDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  DDX_Control(dx, 1000, m_btnTarget);
  DDX_Control(dx, 1001, m_btnPrevious);
  DDX_Control(dx, 1002, m_btnNext);
  DDX_Control(dx, 1003, m_btnOptions);
  DDX_Control(dx, 1004, m_btnHeight);
  DDX_Control(dx, 1006, m_btnAddStake);
}

BOOL CInfoBarRightStakeoutDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  const struct {
    CIconButton* button;
    UINT icon;
  } buttons[] = {{&m_btnTarget, 159}, {&m_btnPrevious, 160}, {&m_btnNext, 156},
                 {&m_btnAddStake, 175}, {&m_btnOptions, 158}, {&m_btnHeight, 183}};
  for (const auto& b : buttons) infobar::SetupIconButton(*b.button, b.icon, infobar::IconButtonSize());
  return TRUE;
}

void CInfoBarRightStakeoutDlg::UpdateButtons() {
  // Also called from outside the bar, possibly before its window exists or when there is no frame;
  // then nothing is shown or hidden.
  if (!GetSafeHwnd() || !g_pMainFrame) return;
  const CMainFrame& f = *g_pMainFrame;
  // Starts from every button but the design height. Point and tower stakeout only turn buttons
  // off, while road stakeout may also turn the height on.
  BOOL previous = TRUE, next = TRUE, addStake = TRUE, options = TRUE;
  BOOL height = FALSE;
  switch (f.m_nWorkType) {
    case WORK_POINT_STAKEOUT:
      addStake = FALSE;
      break;
    case WORK_ROAD_STAKEOUT: {
      const int sub = f.m_RoadwayStakeout.GetSubMode();
      // Road sub modes: 0 hides add-stake and stepping. 1 hides stepping and shows the height. 2
      // and 3 show every button but the height. 4 hides add-stake and stepping and shows the
      // height. Any other sub mode hides only stepping.
      if (sub == 0 || sub == 4) addStake = FALSE;
      if (sub != 2 && sub != 3) previous = next = FALSE;
      // The design height takes the place of "next", hidden in exactly these modes.
      height = (sub == 1 || sub == 4);
      break;
    }
    case WORK_TOWER_STAKEOUT: {
      addStake = FALSE;
      const int select = f.m_MapFeatureStakeout.GetSelectMode();
      // Tower stakeout steps and opens options only in select modes 1 and 2; in every select mode
      // add-stake stays hidden.
      if (select != 1 && select != 2) previous = next = options = FALSE;
      break;
    }
    default:
      break;
  }
  // The target button shows in every work type.
  m_btnTarget.ShowWindow(SW_SHOW);
  m_btnPrevious.ShowWindow(previous ? SW_SHOW : SW_HIDE);
  m_btnNext.ShowWindow(next ? SW_SHOW : SW_HIDE);
  m_btnAddStake.ShowWindow(addStake ? SW_SHOW : SW_HIDE);
  m_btnOptions.ShowWindow(options ? SW_SHOW : SW_HIDE);
  m_btnHeight.ShowWindow(height ? SW_SHOW : SW_HIDE);
}

void CInfoBarRightStakeoutDlg::OnTarget() { infobar::SendViewCommand(VIEW_STAKEOUT_TARGET); }
void CInfoBarRightStakeoutDlg::OnPrevious() { infobar::SendViewCommand(VIEW_STAKEOUT_PREVIOUS); }
void CInfoBarRightStakeoutDlg::OnNext() { infobar::SendViewCommand(VIEW_STAKEOUT_NEXT); }
void CInfoBarRightStakeoutDlg::OnOptions() { infobar::SendViewCommand(VIEW_STAKEOUT_OPTIONS); }
void CInfoBarRightStakeoutDlg::OnAddStake() { infobar::SendViewCommand(VIEW_ADD_STAKE); }
void CInfoBarRightStakeoutDlg::OnDesignHeight() { infobar::SendViewCommand(VIEW_DESIGN_HEIGHT); }

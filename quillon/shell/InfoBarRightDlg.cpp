/*
 * Builds the recording column from six icon buttons and forwards each click to the main frame as a
 * command. It also swaps the battery button's icon when the view reports a level. OnInitDialog
 * gives every button its icon and hides the battery button. OnViewCommand then maps the percent
 * through BatteryIconOf and keeps the chosen icon in m_nBatteryIcon.
 */
#include "shell/InfoBarRightDlg.h"

#include "res/InfoBarToolDialogs.h"
#include "shell/InfoBarCommon.h"
#include "shell/MainFrame.h"

IMPLEMENT_DYNAMIC(CInfoBarRightDlg, CDialogBar)

BEGIN_MESSAGE_MAP(CInfoBarRightDlg, CDialogBar)
ON_BN_CLICKED(1013, OnLandformPoint)
ON_BN_CLICKED(1014, OnControlPoint)
ON_BN_CLICKED(1004, OnQuickPoint)
ON_BN_CLICKED(1015, OnContinuePoint)
ON_BN_CLICKED(1016, OnRecordSetting)
ON_BN_CLICKED(1017, OnBatteryLevel)
ON_MESSAGE(WM_VIEW_COMMAND, OnViewCommand)
END_MESSAGE_MAP()

CInfoBarRightDlg::CInfoBarRightDlg() { RegisterInfoBarToolDialogs(); }
CInfoBarRightDlg::~CInfoBarRightDlg() = default;

void CInfoBarRightDlg::OnUpdateCmdUI(CFrameWnd* target, BOOL) { CDialogBar::OnUpdateCmdUI(target, FALSE); }

// The step n is percent/10 rounded: 47 gives 4.7+0.5=5.2, so n is 5 and the icon 151. 94 gives
// 9.9, so n is 9 and the icon 155. 95 and above reach 10 and give the full icon 145.
UINT CInfoBarRightDlg::BatteryIconOf(int percent) {
  // Tenths, rounded half up and then cut toward zero: -15 % and below give
  // a negative step, which leaves the icon alone.
  const int n = static_cast<int>(percent * 0.1 + 0.5);
  if (n < 0) return 0;
  if (n >= 10) return 145;
  return static_cast<UINT>(146 + n);
}

void CInfoBarRightDlg::DoDataExchange(CDataExchange* dx) {
  CDialogBar::DoDataExchange(dx);
  DDX_Control(dx, 1013, m_btnLandform);
  DDX_Control(dx, 1014, m_btnControl);
  DDX_Control(dx, 1004, m_btnQuick);
  DDX_Control(dx, 1015, m_btnContinue);
  DDX_Control(dx, 1016, m_btnSetting);
  DDX_Control(dx, 1017, m_btnBattery);
}

BOOL CInfoBarRightDlg::OnInitDialog() {
  CDialogBar::OnInitDialog();
  const struct {
    CIconButton* button;
    UINT icon;
  } buttons[] = {{&m_btnLandform, 143}, {&m_btnControl, 142}, {&m_btnQuick, 144},
                 {&m_btnContinue, 141}, {&m_btnSetting, 237}, {&m_btnBattery, 145}};
  for (const auto& b : buttons) infobar::SetupIconButton(*b.button, b.icon, infobar::IconButtonSize());
  // Matches the icon just set on the battery button, so the field agrees with the screen until the
  // first level arrives.
  m_nBatteryIcon = 145;
  m_btnBattery.ShowWindow(SW_HIDE);
  return TRUE;
}

void CInfoBarRightDlg::OnLandformPoint() { infobar::RunFrameCommand(ID_RECORD_LANDFORM_POINT); }
void CInfoBarRightDlg::OnControlPoint() { infobar::RunFrameCommand(ID_RECORD_CONTROL_POINT); }
void CInfoBarRightDlg::OnQuickPoint() { infobar::RunFrameCommand(ID_RECORD_QUICK_POINT); }
void CInfoBarRightDlg::OnContinuePoint() { infobar::RunFrameCommand(ID_RECORD_CONTINUE_POINT); }
void CInfoBarRightDlg::OnRecordSetting() { infobar::RunFrameCommand(ID_RECORD_SETTING); }
void CInfoBarRightDlg::OnBatteryLevel() { infobar::RunFrameCommand(ID_BATTERY_LEVEL); }

LRESULT CInfoBarRightDlg::OnViewCommand(WPARAM wParam, LPARAM lParam) {
  // Other view codes reach this bar too and are ignored without touching the button.
  if (lParam != 50) return 0;
  const UINT icon = BatteryIconOf(static_cast<int>(wParam));
  if (icon) {
    infobar::ChangeIcon(m_btnBattery, icon);
    m_nBatteryIcon = icon;
  }
  // Repaints even when the level left the icon unchanged.
  m_btnBattery.Invalidate();
  return 0;
}

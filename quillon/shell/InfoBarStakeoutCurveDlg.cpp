/*
 * Binds the curve readout bar to the frame's curve stakeout task, which both supplies and stores
 * its six codes; its menu is the curve item menu. Item accepts the shared status items, with code
 * 3 under its own height label, and the guidance items with plain labels.
 */
#include "shell/InfoBarStakeoutCurveDlg.h"

#include "res/InfoBarStakeoutDialogs.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"

IMPLEMENT_DYNAMIC(CInfoBarStakeoutCurveDlg, CInfoBarStakeoutDlg)

CInfoBarStakeoutCurveDlg::CInfoBarStakeoutCurveDlg() : CInfoBarStakeoutDlg(StakeoutBar::Curve, IDD, 14) {}

Stakeout_ShowInformation CInfoBarStakeoutCurveDlg::ReadCodes() {
  // Without the main frame the cells get a value-initialised layout.
  return g_pMainFrame ? g_pMainFrame->m_CurveStakeout.GetShowInformation() : Stakeout_ShowInformation{};
}

void CInfoBarStakeoutCurveDlg::WriteCodes(const Stakeout_ShowInformation& codes) {
  if (g_pMainFrame) g_pMainFrame->m_CurveStakeout.SetShowInformation(codes);
}

UINT CInfoBarStakeoutCurveDlg::ItemMenu() { return IDR_MENU_STAKEOUT_CURVE_ITEMS; }

BOOL CInfoBarStakeoutCurveDlg::Item(int code, CString& label, CString& value) {
  if (!g_pMainFrame) return FALSE;
  return StatusItem(code, u"高程", label, value) ||
         GuidanceItem(GuidanceTextsOf(g_pMainFrame->m_CurveStakeout), code, FALSE, label, value);
}

// Each item command goes to OnItemCommand. The range 32852..32862 carries the commands for codes 1
// to 7 and 9 to 12, so 32868, code 8, needs its own line.
BEGIN_MESSAGE_MAP(CInfoBarStakeoutCurveDlg, CInfoBarStakeoutDlg)
ON_STAKEOUT_ITEM(32980)
ON_STAKEOUT_ITEM(32870)
ON_STAKEOUT_ITEM(32871)
ON_STAKEOUT_ITEM(32872)
ON_STAKEOUT_ITEM(32873)
ON_STAKEOUT_ITEM(32874)
ON_STAKEOUT_ITEM(32875)
ON_STAKEOUT_ITEM(32978)
ON_STAKEOUT_ITEM(32879)
ON_STAKEOUT_ITEM(32880)
ON_STAKEOUT_ITEM(32881)
ON_COMMAND_RANGE(32852, 32862, OnItemCommand)
ON_STAKEOUT_ITEM(32868)
END_MESSAGE_MAP()

/*
 * Fills the road stakeout readout from the roadway task. Both reading and writing the layout go
 * through that task, which stands for whatever part its sub-mode is on. Item answers status codes
 * first, then the road task's guidance, then mileage, offset and design height from slots 7, 8 and
 * 9 of the same guidance texts.
 */
#include "shell/InfoBarStakeoutRoadDlg.h"

#include "res/InfoBarStakeoutDialogs.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Road.h"
#include "stakeout/StakeoutTask_Roadway.h"

IMPLEMENT_DYNAMIC(CInfoBarStakeoutRoadDlg, CInfoBarStakeoutDlg)

CInfoBarStakeoutRoadDlg::CInfoBarStakeoutRoadDlg() : CInfoBarStakeoutDlg(StakeoutBar::Road, IDD, 14) {}

// The road task answers with the layout of the part its sub-mode works on.
Stakeout_ShowInformation CInfoBarStakeoutRoadDlg::ReadCodes() {
  // Without a frame an empty layout comes back.
  return g_pMainFrame ? g_pMainFrame->m_RoadwayStakeout.GetShowInformation() : Stakeout_ShowInformation{};
}

// A write without a frame is dropped silently.
void CInfoBarStakeoutRoadDlg::WriteCodes(const Stakeout_ShowInformation& codes) {
  if (g_pMainFrame) g_pMainFrame->m_RoadwayStakeout.SetShowInformation(codes);
}

// The item menu is the same whatever the road task's sub-mode.
UINT CInfoBarStakeoutRoadDlg::ItemMenu() { return IDR_MENU_STAKEOUT_ROAD_ITEMS; }

// Returns FALSE without a frame and for any code not matched below.
BOOL CInfoBarStakeoutRoadDlg::Item(int code, CString& label, CString& value) {
  if (!g_pMainFrame) return FALSE;
  CMainFrame& f = *g_pMainFrame;
  // Status items use a different height label from the point readout.
  if (StatusItem(code, u"椭球高", label, value)) return TRUE;
  // Built once and shared by the guidance lookup and the three road-only codes, so all cells read
  // the same snapshot of the task.
  const StakeoutGuidanceTexts road = GuidanceTextsOf(f.m_RoadwayStakeout.GetRoadTask());
  if (GuidanceItem(road, code, FALSE, label, value)) return TRUE;
  switch (code) {
    case 80:
      label = u"里程";
      value = road.At(7);
      return TRUE;
    case 81:
      label = u"偏距";
      value = road.At(8);
      return TRUE;
    case 29:
      label = u"设计高";
      value = road.At(9);
      return TRUE;
    default:
      return FALSE;
  }
}

BEGIN_MESSAGE_MAP(CInfoBarStakeoutRoadDlg, CInfoBarStakeoutDlg)
ON_STAKEOUT_ITEM(32980)
ON_STAKEOUT_ITEM(32870)
ON_STAKEOUT_ITEM(32871)
ON_STAKEOUT_ITEM(32872)
ON_STAKEOUT_ITEM(32873)
ON_STAKEOUT_ITEM(32874)
ON_STAKEOUT_ITEM(32875)
ON_STAKEOUT_ITEM(32978)
ON_STAKEOUT_ITEM(32879)
ON_COMMAND_RANGE(32852, 32862, OnItemCommand)
ON_STAKEOUT_ITEM(32868)
ON_STAKEOUT_ITEM(32964)
END_MESSAGE_MAP()

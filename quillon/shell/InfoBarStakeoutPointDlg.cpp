/*
 * Fills the point stakeout readout. The frame's work type picks which point task is read. A cell's
 * code is answered first by the shared status items, then by that task's guidance texts, and codes
 * 80 and 81 by the roadway's road task. Layouts are read from the current task, but a written
 * layout goes to all four point tasks, so the cells stay the same when the work type changes.
 * Every method returns early, FALSE or an empty layout while g_pMainFrame is null.
 */
#include "shell/InfoBarStakeoutPointDlg.h"

#include "res/InfoBarStakeoutDialogs.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Road.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

IMPLEMENT_DYNAMIC(CInfoBarStakeoutPointDlg, CInfoBarStakeoutDlg)

CInfoBarStakeoutPointDlg::CInfoBarStakeoutPointDlg() : CInfoBarStakeoutDlg(StakeoutBar::Point, IDD, 13) {}

// Work type 11 reads the screen-point task, 15 the roadway's point task and 17 the map features'
// point task. Any other type, including an unknown one, falls back to the plain point task, so a
// reference is always returned.
CStakeoutTask_Point& CInfoBarStakeoutPointDlg::Task() {
  CMainFrame& f = *g_pMainFrame;
  switch (f.m_nWorkType) {
    case 11:
      return f.m_ScreenPointStakeout;
    case 15:
      return f.m_RoadwayStakeout.GetPointTask();
    case 17:
      return f.m_MapFeatureStakeout.GetPointTask();
    default:
      return f.m_PointStakeout;
  }
}

// Without a frame the layout is value-initialised, so no task is reached.
Stakeout_ShowInformation CInfoBarStakeoutPointDlg::ReadCodes() {
  return g_pMainFrame ? Task().GetShowInformation() : Stakeout_ShowInformation{};
}

// Every point stakeout shares the layout.
void CInfoBarStakeoutPointDlg::WriteCodes(const Stakeout_ShowInformation& codes) {
  // All four tasks get the same codes, whichever work type is current.
  if (!g_pMainFrame) return;
  CMainFrame& f = *g_pMainFrame;
  f.m_PointStakeout.SetShowInformation(codes);
  f.m_ScreenPointStakeout.SetShowInformation(codes);
  f.m_RoadwayStakeout.GetPointTask().SetShowInformation(codes);
  f.m_MapFeatureStakeout.GetPointTask().SetShowInformation(codes);
}

// Only work type 15 gets the road item menu; every other type gets the plain point items.
UINT CInfoBarStakeoutPointDlg::ItemMenu() {
  return (g_pMainFrame && g_pMainFrame->m_nWorkType == 15) ? IDR_MENU_STAKEOUT_POINT_ROAD_ITEMS
                                                           : IDR_MENU_STAKEOUT_POINT_ITEMS;
}

// The order matters: a code that the status items know never reaches the guidance or road lookups.
BOOL CInfoBarStakeoutPointDlg::Item(int code, CString& label, CString& value) {
  if (!g_pMainFrame) return FALSE;
  CMainFrame& f = *g_pMainFrame;
  if (StatusItem(code, u"高程", label, value)) return TRUE;
  if (GuidanceItem(GuidanceTextsOf(Task()), code, FALSE, label, value)) return TRUE;
  // The road texts are built on every call, even when the code is neither 80 nor 81.
  const StakeoutGuidanceTexts road = GuidanceTextsOf(f.m_RoadwayStakeout.GetRoadTask());
  if (code == 80 || code == 81) {
    label = code == 80 ? u"里程" : u"偏距";
    value = road.At(code == 80 ? 7 : 8);
    return TRUE;
  }
  // Any code that no lookup answered leaves the label and value as the caller passed them.
  return FALSE;
}

BEGIN_MESSAGE_MAP(CInfoBarStakeoutPointDlg, CInfoBarStakeoutDlg)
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
ON_STAKEOUT_ITEM(32942)
ON_STAKEOUT_ITEM(32943)
END_MESSAGE_MAP()

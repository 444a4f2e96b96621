/*
 * Binds the line readout bar to whichever line task the work type uses. Task picks that task,
 * ReadCodes and Item read from it, and WriteCodes copies a changed layout into every line task at
 * once. Geophysical pegs, work type 21 in stake mode 1, keep a separate layout and menu. Road work
 * adds cross-section labels and the road task's mileage and offset.
 */
#include "shell/InfoBarStakeoutLineDlg.h"

#include "res/InfoBarStakeoutDialogs.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Road.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

IMPLEMENT_DYNAMIC(CInfoBarStakeoutLineDlg, CInfoBarStakeoutDlg)

CInfoBarStakeoutLineDlg::CInfoBarStakeoutLineDlg() : CInfoBarStakeoutDlg(StakeoutBar::Line, IDD, 13) {}

CStakeoutTask_Line& CInfoBarStakeoutLineDlg::Task() {
  // Dereferences the frame unchecked; callers test g_pMainFrame first. Work type 15 gives the
  // roadway stakeout's line task, 16 the power line, 17 the map-feature task's line, 21 the
  // geophysical one's, 22 the computed line, and any other the plain line task.
  CMainFrame& f = *g_pMainFrame;
  switch (f.m_nWorkType) {
    case 15:
      return f.m_RoadwayStakeout.GetLineTask();
    case 16:
      return f.m_ElectricLine;
    case 17:
      return f.m_MapFeatureStakeout.GetLineTask();
    case 21:
      return f.m_GeologyStakeout.GetLineTask();
    case 22:
      return f.m_ComputedLineStakeout;
    default:
      return f.m_LineStakeout;
  }
}

// Same precondition as Task: the frame must exist.
BOOL CInfoBarStakeoutLineDlg::GeologyPegs() {
  return (g_pMainFrame->m_nWorkType == 21 && g_pMainFrame->m_GeologyStakeout.GetStakeMode() == 1) ? TRUE : FALSE;
}

Stakeout_ShowInformation CInfoBarStakeoutLineDlg::ReadCodes() {
  if (!g_pMainFrame) return Stakeout_ShowInformation{};
  if (GeologyPegs()) return g_pMainFrame->m_GeologyStakeout.GetLineTask().GetGeologyShowInformation();
  return Task().GetShowInformation();
}

// Every line stakeout shares one layout; geophysical pegs write their own.
void CInfoBarStakeoutLineDlg::WriteCodes(const Stakeout_ShowInformation& codes) {
  if (!g_pMainFrame) return;
  CMainFrame& f = *g_pMainFrame;
  if (GeologyPegs()) {
    f.m_GeologyStakeout.GetLineTask().SetGeologyShowInformation(codes);
    return;
  }
  // Writing all six keeps the layout when the work type later switches to another line task.
  f.m_LineStakeout.SetShowInformation(codes);
  f.m_ElectricLine.SetShowInformation(codes);
  f.m_RoadwayStakeout.GetLineTask().SetShowInformation(codes);
  f.m_MapFeatureStakeout.GetLineTask().SetShowInformation(codes);
  f.m_GeologyStakeout.GetLineTask().SetShowInformation(codes);
  f.m_ComputedLineStakeout.SetShowInformation(codes);
}

UINT CInfoBarStakeoutLineDlg::ItemMenu() {
  if (!g_pMainFrame) return IDR_MENU_STAKEOUT_LINE_ITEMS;
  if (g_pMainFrame->m_nWorkType == 15) return IDR_MENU_STAKEOUT_LINE_ROAD_ITEMS;
  if (GeologyPegs()) return IDR_MENU_STAKEOUT_GEOLOGY_ITEMS;
  return IDR_MENU_STAKEOUT_LINE_ITEMS;
}

BOOL CInfoBarStakeoutLineDlg::Item(int code, CString& label, CString& value) {
  if (!g_pMainFrame) return FALSE;
  CMainFrame& f = *g_pMainFrame;
  // Status items come first, then the current line task's guidance, so only codes neither knows
  // reach the switch.
  if (StatusItem(code, u"椭球高", label, value)) return TRUE;
  const StakeoutGuidanceTexts line = GuidanceTextsOf(Task());
  if (GuidanceItem(line, code, FALSE, label, value)) return TRUE;
  // On a road the line is the cross-section.
  const bool section = f.m_nWorkType == 15;
  const StakeoutGuidanceTexts road = GuidanceTextsOf(f.m_RoadwayStakeout.GetRoadTask());
  switch (code) {
    case 70:
      label = section ? u"断面里程" : u"里程";
      value = line.At(7);
      return TRUE;
    case 71:
      label = section ? u"断面偏距" : u"偏距";
      value = line.At(8);
      return TRUE;
    case 72:
      label = u"起点距";
      value = line.At(9);
      return TRUE;
    case 73:
      label = u"终点距";
      value = line.At(10);
      return TRUE;
    // Reads the same text as 71, index 8, under its own label.
    case 96:
      label = u"垂距";
      value = line.At(8);
      return TRUE;
    // 80 and 81 read the roadway's road task in every work type, not the line task.
    case 80:
      label = u"里程";
      value = road.At(7);
      return TRUE;
    case 81:
      label = u"偏距";
      value = road.At(8);
      return TRUE;
    default:
      break;
  }
  // The peg's own guidance, in geophysical line stakeout only.
  if (code >= 90 && code <= 95 && f.m_nWorkType == 21)
    return GuidanceItem(GuidanceTextsOf(f.m_GeologyStakeout.GetPointTask()), code - 39, TRUE, label, value);
  // Reached by codes outside every set above, and by 90..95 outside work type 21. The shift above
  // maps 90..95 onto 51..56, so 92 becomes 53, taking text 3 and the first point label pair.
  return FALSE;
}

BEGIN_MESSAGE_MAP(CInfoBarStakeoutLineDlg, CInfoBarStakeoutDlg)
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
ON_STAKEOUT_ITEM(32965)
ON_STAKEOUT_ITEM(32966)
ON_STAKEOUT_ITEM(32967)
ON_STAKEOUT_ITEM(32968)
ON_STAKEOUT_ITEM(32951)
ON_STAKEOUT_ITEM(32969)
ON_STAKEOUT_ITEM(32995)
END_MESSAGE_MAP()

// The map view's stakeout commands: choosing what the current stakeout task
// stakes out (target, previous, next) and adding a stake on a line, a road
// or a curve.
#include <cmath>
#include <vector>

#include "cartwell/MapManage.h"
#include "common/AngleText.h"
#include "common/GeometryHelpers.h"
#include "design/LineLibrary.h"
#include "design/RoadLibrary.h"
#include "design/StationSteps.h"
#include "design/TowerLibrary.h"
#include "platform/TextFiles.h"
#include "platform/CodePage.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"
#include "shell/QuillonView.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"
#include "stakeout/Work_Stakeout_Line_AddStakeDlg.h"

namespace {

constexpr double kMileageTolerance = 1e-4;
const char16_t* const kBadInterval = u"间隔输入错误，请重新输入！";
const char16_t* const kOutOfRange = u"加桩计算错误，不在里程范围内！";

// Shows a modal OK box over the view's window. The icon defaults to the exclamation mark; the
// add-stake paths pass MB_ICONSTOP when a position cannot be computed.
void Warn(CWnd* view, const char16_t* text, UINT icon = MB_ICONEXCLAMATION) {
  ::MessageBox(view->GetSafeHwnd(), text, u"Warning", MB_OK | icon);
}

// Returns the raw MessageBox result. Callers act only on IDOK, so Cancel and closing the box both
// count as "no".
int Ask(CWnd* view, const CString& text) {
  return ::MessageBox(view->GetSafeHwnd(), text, u"Prompt", MB_OKCANCEL | MB_ICONQUESTION);
}

// Re-applies the map's current start coordinate and scale, so the map is drawn again at the same
// place and zoom after a task's lists have changed.
void Redraw() {
  CMapConvert& convert = g_pMainFrame->m_MapManage.m_MapConvert;
  g_pMainFrame->m_MapManage.SetStartCorAndScale(convert.GetStartCor(), convert.GetScale(), 1);
}

// The first peg at or past the mileage; 0 when none.
int PegAt(const std::vector<double>& pegs, double mileage) {
  // The scan goes in stored order, so with ascending mileages it finds the nearest peg at or
  // beyond the mileage. With pegs {0, 50, 100}, mileage 70 gives index 2. Mileage 120 matches
  // nothing and falls back to index 0, the first peg.
  for (size_t i = 0; i < pegs.size(); ++i)
    if (pegs[i] >= mileage - kMileageTolerance) return static_cast<int>(i);
  return 0;
}

// x goes to North and y to East. The plane coordinates are also converted through the frame's
// coordinate converter, so the point carries both plane and latitude/longitude/altitude values.
PointData CalculatedPoint(const CString& name, const CString& code, double x, double y, double h) {
  PointData p;
  p.NAME = name;
  p.CODE = code;
  p.North = x;
  p.East = y;
  p.Height = h;
  g_pMainFrame->m_CoordinateConvert.xyhToBLH(x, y, h, p.Latitude, p.Longitude, p.Altitude);
  p.CoordinateType = 0;
  p.PointType = POINTTYPE_CALCULATE;
  p.DeleteSign = 0;
  return p;
}

// A curve's point file is named after the curve inside the data folder: a
// name that climbs out of it or names another folder is refused.
BOOL IsPlainFileName(const CString& name) {
  // Any ".." anywhere in the name is refused, so "a..b" fails as well as "..".
  if (name.IsEmpty() || name == u"." || name.Find(u"..") >= 0) return FALSE;
  // Each of backslash, slash, colon and the characters * ? " < > | is checked. This rules out
  // drive letters, subfolders and wildcard names.
  for (const char16_t* c = u"\\/:*?\"<>|"; *c; ++c)
    if (name.Find(*c) >= 0) return FALSE;
  return TRUE;
}

}  // namespace

// ---- Previous and next

void CQuillonView::OnStakeoutPrevious() {
  // Dispatches on the frame's work type. Each branch moves the view only when the task's select
  // call returns true, so at the first target the view stays where it is.
  CMainFrame& f = *g_pMainFrame;
  switch (f.m_nWorkType) {
    case WORK_POINT_STAKEOUT:
      if (f.m_PointStakeout.SelectPreviousTarget()) CenterOnTarget_Point();
      break;
    case WORK_LINE_STAKEOUT:
      if (f.m_LineStakeout.SelectPreviousLine()) FitTargetLine_Line();
      break;
    case WORK_ELECTRIC_SURVEY:
      if (f.m_ElectricLine.SelectPreviousLine()) FitTargetLine_Electric();
      break;
    case WORK_CURVE_STAKEOUT:
      if (f.m_CurveStakeout.SelectPreviousTarget()) CenterOnTarget_Curve();
      break;
    // The road steps through its pegs in StepRoadPeg; this passes 0 where OnStakeoutNext passes 1.
    case WORK_ROAD_STAKEOUT:
      StepRoadPeg(0);
      break;
    case WORK_TOWER_STAKEOUT:
      // Select mode 1 steps the tower's point targets and mode 2 its line targets; any other mode
      // does nothing.
      if (f.m_MapFeatureStakeout.GetSelectMode() == 1) {
        if (f.m_MapFeatureStakeout.GetPointTask().SelectPreviousTarget()) CenterOnTarget_MapFeaturePoint();
      } else if (f.m_MapFeatureStakeout.GetSelectMode() == 2) {
        if (f.m_MapFeatureStakeout.GetLineTask().SelectPreviousLine()) FitTargetLine_MapFeature();
      }
      break;
    case WORK_GEOLOGY_STAKEOUT:
      // Stake mode 1 steps the geology pegs and mode 2 the geology lines; other modes do nothing.
      if (f.m_GeologyStakeout.GetStakeMode() == 1) {
        if (f.m_GeologyStakeout.GetPointTask().SelectPreviousTarget()) CenterOnTarget_GeologyPoint();
      } else if (f.m_GeologyStakeout.GetStakeMode() == 2) {
        if (f.m_GeologyStakeout.GetLineTask().SelectPreviousLine()) FitTargetLine_Geology();
      }
      break;
    default:
      break;
  }
}

// Mirrors OnStakeoutPrevious branch for branch, calling the Next selectors.
void CQuillonView::OnStakeoutNext() {
  CMainFrame& f = *g_pMainFrame;
  switch (f.m_nWorkType) {
    case WORK_POINT_STAKEOUT:
      if (f.m_PointStakeout.SelectNextTarget()) CenterOnTarget_Point();
      break;
    case WORK_LINE_STAKEOUT:
      if (f.m_LineStakeout.SelectNextLine()) FitTargetLine_Line();
      break;
    case WORK_ELECTRIC_SURVEY:
      if (f.m_ElectricLine.SelectNextLine()) FitTargetLine_Electric();
      break;
    case WORK_CURVE_STAKEOUT:
      if (f.m_CurveStakeout.SelectNextTarget()) CenterOnTarget_Curve();
      break;
    case WORK_ROAD_STAKEOUT:
      StepRoadPeg(1);
      break;
    case WORK_TOWER_STAKEOUT:
      if (f.m_MapFeatureStakeout.GetSelectMode() == 1) {
        if (f.m_MapFeatureStakeout.GetPointTask().SelectNextTarget()) CenterOnTarget_MapFeaturePoint();
      } else if (f.m_MapFeatureStakeout.GetSelectMode() == 2) {
        if (f.m_MapFeatureStakeout.GetLineTask().SelectNextLine()) FitTargetLine_MapFeature();
      }
      break;
    case WORK_GEOLOGY_STAKEOUT:
      if (f.m_GeologyStakeout.GetStakeMode() == 1) {
        if (f.m_GeologyStakeout.GetPointTask().SelectNextTarget()) CenterOnTarget_GeologyPoint();
      } else if (f.m_GeologyStakeout.GetStakeMode() == 2) {
        if (f.m_GeologyStakeout.GetLineTask().SelectNextLine()) FitTargetLine_Geology();
      }
      break;
    default:
      break;
  }
}

// ---- Target

void CQuillonView::OnStakeoutTarget() {
  // Line stakeout and power-line survey share TargetLines, each passing its own task object.
  switch (g_pMainFrame->m_nWorkType) {
    case WORK_POINT_STAKEOUT:
      TargetPoints();
      break;
    case WORK_LINE_STAKEOUT:
      TargetLines(g_pMainFrame->m_LineStakeout);
      break;
    case WORK_ELECTRIC_SURVEY:
      TargetLines(g_pMainFrame->m_ElectricLine);
      break;
    case WORK_CURVE_STAKEOUT:
      TargetCurve();
      break;
    case WORK_ROAD_STAKEOUT:
      TargetRoad();
      break;
    case WORK_TOWER_STAKEOUT:
      TargetTower();
      break;
    case WORK_GEOLOGY_STAKEOUT:
      TargetGeology();
      break;
    default:
      break;
  }
}

// The dialog edits the list through a pointer. Whatever list it leaves, even on Cancel, is written
// back into the task, so edits made in the library are kept.
void CQuillonView::TargetPoints() {
  CStakeoutTask_Point& task = g_pMainFrame->m_PointStakeout;
  CArray<PointData, const PointData&> list;
  for (const PointData& p : task.m_PointList) list.Add(p);
  PointData chosen;
  int index = -1;
  const INT_PTR result = RunInputCoordinateLibDlg(TRUE, &list, &chosen, &index);
  {
    // The task's list is cleared and refilled inside the scope of the LockDrawing guard, which is
    // released at the closing brace before Redraw runs.
    auto hold = CMapManage::LockDrawing();
    task.m_PointList.clear();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) task.m_PointList.push_back(list[i]);
  }
  Redraw();
  // Only OK with a real index sets a target. Cancel or no selection resets the target, clearing
  // any target that was set before.
  if (result == IDOK && index >= 0) {
    task.SetTarget(chosen, index);
    CenterOnTarget_Point();
    return;
  }
  {
    auto hold = CMapManage::LockDrawing();
    task.ResetTarget();
  }
  Invalidate();
}

// Each line's Index is renumbered to its position, so it matches the array index the dialog
// reports as chosen.
void CQuillonView::TargetLines(CStakeoutTask_Line& task) {
  CMainFrame& f = *g_pMainFrame;
  CArray<LineLibraryItem, LineLibraryItem> lines;
  int chosen = -1;
  const INT_PTR result = RunInputLineLibraryDlg(f.m_Project.GetDataPath(), f.m_Project.GetConfigPath(), &lines, &chosen);
  {
    auto hold = CMapManage::LockDrawing();
    task.m_LineList.m_LineArray.RemoveAll();
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
      LineLibraryItem line = lines[i];
      line.Index = static_cast<int>(i);
      task.m_LineList.m_LineArray.Add(line);
    }
  }
  Redraw();
  // The chosen index is checked against the rebuilt array before it is used.
  if (result == IDOK && chosen >= 0 && chosen < task.m_LineList.m_LineArray.GetSize()) {
    task.SetTarget(task.m_LineList.m_LineArray[chosen]);
    // Which fit function runs is decided by the identity of the task object passed in.
    if (&task == &f.m_ElectricLine)
      FitTargetLine_Electric();
    else
      FitTargetLine_Line();
    return;
  }
  {
    auto hold = CMapManage::LockDrawing();
    task.ResetTarget();
  }
  Invalidate();
}

// The curve's point list is replaced whatever the dialog returns, but the curve itself is only
// replaced on OK.
void CQuillonView::TargetCurve() {
  CMainFrame& f = *g_pMainFrame;
  CStakeoutTask_Curve& task = f.m_CurveStakeout;
  std::vector<SurveyCoord> points;
  CurveData curve;
  int chosen = -1;
  const INT_PTR result =
      RunStakeoutCurveListDlg(f.m_Project.GetDataPath(), f.m_Project.GetConfigPath(), points, curve, chosen);
  {
    auto hold = CMapManage::LockDrawing();
    task.m_PointList = points;
    if (result == IDOK) task.SetCurve(curve);
  }
  Redraw();
  // SetTargetIndex can refuse the index; in that case the target is reset, as on Cancel.
  if (result == IDOK && chosen >= 0 && task.SetTargetIndex(chosen)) {
    CenterOnTarget_Curve();
    return;
  }
  {
    auto hold = CMapManage::LockDrawing();
    task.ResetTarget();
  }
  Invalidate();
}

// Builds one peg per mileage from the road's start to its end. Sub mode 2 makes a point per peg;
// any other sub mode makes a transect line per peg, centred on the road. Returns FALSE, after a
// warning, when the interval is refused or a mileage lies outside the design.
BOOL CQuillonView::FillRoadPegs(int subMode) {
  CStakeoutTask_Roadway& roadway = g_pMainFrame->m_RoadwayStakeout;
  CStakeoutTask_Road& road = roadway.GetRoadTask();
  const RoadLibraryItem entry = road.GetRoadEntry();
  Stakeout_RoadwaySetting setting = roadway.GetRoadwaySetting();
  // The end is the start plus the length; for example, start 1000 and length 250 give 1250.
  const double start = entry.StartMileage, end = entry.StartMileage + entry.Length;
  std::vector<double> mileages;
  if (!PegMileages(start, end, setting.PegCalInterval, setting.PegCalculateMode, mileages)) {
    Warn(this, kBadInterval);
    return FALSE;
  }
  std::vector<PointData> points;
  CArray<LineLibraryItem, LineLibraryItem> lines;
  const double L = setting.TransectNormalLength;
  for (size_t i = 0; i < mileages.size(); ++i) {
    const double m = mileages[i];
    double x = 0, y = 0, a = 0;
    // Gives the centre-line coordinates and the azimuth a at mileage m.
    if (!road.m_RoadDesign.GetAngleAndXY(m, x, y, a, 0.0)) {
      Warn(this, kOutOfRange);
      return FALSE;
    }
    CString name;
    // The first peg is named Start_ and the last End_. For mileages {1000, 1050, 1100} the names
    // are Start_1000.000, <road>_1050.000 and End_1100.000. The m > start check keeps a last peg
    // that sits at the start mileage from being named End.
    if (i == 0)
      name.Format(u"Start_%.3f", m);
    else if (i + 1 == mileages.size() && m > start)
      name.Format(u"End_%.3f", m);
    else
      name.Format(u"%s_%.3f", entry.Name, m);
    CString code;
    // The code is always the road name plus the mileage, whatever the name turned out to be.
    code.Format(u"%s_%.3f", entry.Name, m);
    if (subMode == 2) {
      points.push_back(CalculatedPoint(name, code, x, y, 0.0));
    } else {
      LineLibraryItem line;
      line.Name = name;
      line.StartMileage = 0.0;
      // Start lies at +L along (-sin a, cos a) and End at -L, making the transect square to the
      // road and 2L long. With a = 0, L = 10 and centre (100, 200), Start is (100, 210) and End is
      // (100, 190); with x north and y east, Start lies to the right.
      line.Start = xyhCoord{x - L * std::sin(a), y + L * std::cos(a), 0.0};
      line.End = xyhCoord{x + L * std::sin(a), y - L * std::cos(a), 0.0};
      line.Index = static_cast<int>(i);
      line.StartPointName.Format(u"Start_%.3f", m);
      line.EndPointName.Format(u"End_%.3f", m);
      lines.Add(line);
    }
  }
  // The peg to stake first is the one at or past the saved stakeout mileage, or peg 0 when all
  // pegs lie before it.
  const int first = PegAt(mileages, setting.StakeoutMileage);
  {
    auto hold = CMapManage::LockDrawing();
    if (subMode == 2) {
      roadway.GetPointTask().m_PointList = points;
    } else {
      roadway.GetLineTask().m_LineList.m_LineArray.RemoveAll();
      for (INT_PTR i = 0; i < lines.GetSize(); ++i) roadway.GetLineTask().m_LineList.m_LineArray.Add(lines[i]);
    }
  }
  Redraw();
  if (subMode == 2) {
    // In sub mode 2, points has one entry per mileage, so first indexes it directly; the line
    // branch relies on lines in the same way.
    roadway.GetPointTask().SetTarget(points[first], first);
    CenterOnTarget_RoadPoint();
  } else {
    roadway.GetLineTask().SetTarget(lines[first]);
    FitTargetLine_Road();
  }
  // The saved mileage is snapped to the chosen peg, so the next fill lands on the same peg.
  setting.StakeoutMileage = mileages[first];
  roadway.SetRoadwaySetting(setting);
  return TRUE;
}

// A cancelled dialog or an index outside the list returns without touching the current road task.
void CQuillonView::TargetRoad() {
  CMainFrame& f = *g_pMainFrame;
  CArray<RoadLibraryItem, RoadLibraryItem> roads;
  int chosen = -1, kind = 0;
  if (RunInputRoadLibraryDlg(f.m_Project.GetDataPath(), f.m_Project.GetConfigPath(), TRUE, &roads, &chosen, &kind) !=
          IDOK ||
      chosen < 0 || chosen >= roads.GetSize())
    return;
  CStakeoutTask_Roadway& roadway = f.m_RoadwayStakeout;
  BOOL loaded = FALSE;
  {
    auto hold = CMapManage::LockDrawing();
    loaded = roadway.GetRoadTask().SetRoad(roads[chosen]);
  }
  Redraw();
  // If SetRoad fails, the map is still redrawn, but the sub mode and work type stay as they were.
  if (!loaded) return;
  roadway.SetSubMode(kind);
  f.SetWorkType(WORK_ROAD_STAKEOUT, kind);
  // Kinds 2 and 3 need peg settings first. Cancelling that dialog leaves the road loaded and the
  // work type switched, with no pegs. Kind 3 takes the transect-line branch of FillRoadPegs. Every
  // other kind fits the whole road instead.
  if (kind == 2 || kind == 3) {
    const RoadLibraryItem entry = roadway.GetRoadTask().GetRoadEntry();
    Stakeout_RoadwaySetting setting = roadway.GetRoadwaySetting();
    if (RunStakeoutRoadSettingDlg(kind, entry.StartMileage, entry.StartMileage + entry.Length, setting) != IDOK)
      return;
    roadway.SetRoadwaySetting(setting);
    FillRoadPegs(kind);
    return;
  }
  FitRoad();
}

// Mode 1 stakes the chosen tower's four corners as points. Any other mode makes four lines from
// the centre to each corner, each starting at the tower's mileage.
void CQuillonView::TargetTower() {
  CMainFrame& f = *g_pMainFrame;
  CStakeoutTask_Tower& task = f.m_MapFeatureStakeout;
  CArray<TowerLibraryItem, TowerLibraryItem> towers;
  int chosen = -1, corner = -1, mode = 0;
  if (RunInputTowerLibraryDlg(f.m_Project.GetDataPath(), f.m_Project.GetConfigPath(), &towers, &chosen, &corner,
                              &mode) != IDOK ||
      chosen < 0 || chosen >= towers.GetSize())
    return;
  const TowerLibraryItem tower = towers[chosen];
  // The corner the surveyor picked is the first to stake.
  const int first = corner >= 0 && corner < 4 ? corner : 0;
  std::vector<PointData> points;
  CArray<LineLibraryItem, LineLibraryItem> lines;
  for (int k = 0; k < 4; ++k) {
    const SurveyCoord& c = tower.Corner[k];
    if (mode == 1) {
      points.push_back(CalculatedPoint(c.Name, c.Code, c.Coord.x, c.Coord.y, c.Coord.h));
    } else {
      LineLibraryItem line;
      line.Name.Format(u"%s-%s", tower.Centre.Name, c.Name);
      line.StartMileage = tower.Mileage;
      line.Start = tower.Centre.Coord;
      line.End = c.Coord;
      line.Index = k;
      line.StartPointName = tower.Centre.Name;
      line.EndPointName = c.Name;
      lines.Add(line);
    }
  }
  {
    auto hold = CMapManage::LockDrawing();
    // The task keeps the whole tower list, while only the chosen tower's corners become targets.
    task.m_Towers.RemoveAll();
    for (INT_PTR i = 0; i < towers.GetSize(); ++i) task.m_Towers.Add(towers[i]);
    if (mode == 1) {
      task.GetPointTask().m_PointList = points;
    } else {
      task.GetLineTask().m_LineList.m_LineArray.RemoveAll();
      for (INT_PTR i = 0; i < lines.GetSize(); ++i) task.GetLineTask().m_LineList.m_LineArray.Add(lines[i]);
    }
  }
  // The select mode and work type are set only after the lists are filled, and before the target
  // is set and the view moved.
  task.SetSelectMode(mode);
  f.SetWorkType(WORK_TOWER_STAKEOUT, mode);
  Redraw();
  if (mode == 1) {
    task.GetPointTask().SetTarget(points[first], first);
    CenterOnTarget_MapFeaturePoint();
  } else {
    task.GetLineTask().SetTarget(lines[first]);
    FitTargetLine_MapFeature();
  }
}

// The line list is always rebuilt from the dialog. Mode 2 stakes the chosen line itself; mode 1
// stakes pegs along it after a settings dialog.
void CQuillonView::TargetGeology() {
  CMainFrame& f = *g_pMainFrame;
  CStakeoutTask_Geology& task = f.m_GeologyStakeout;
  CArray<LineLibraryItem, LineLibraryItem> lines;
  int chosen = -1, mode = 0;
  const INT_PTR result =
      RunInputGeologyLibraryDlg(f.m_Project.GetDataPath(), f.m_Project.GetConfigPath(), &lines, &chosen, &mode);
  CStakeoutTask_Line& lineTask = task.GetLineTask();
  {
    auto hold = CMapManage::LockDrawing();
    lineTask.m_LineList.m_LineArray.RemoveAll();
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
      LineLibraryItem line = lines[i];
      line.Index = static_cast<int>(i);
      lineTask.m_LineList.m_LineArray.Add(line);
    }
  }
  Redraw();
  // Cancel, an index outside the list, or a mode other than 1 or 2 resets the whole geology
  // target.
  if (result != IDOK || chosen < 0 || chosen >= lines.GetSize() || (mode != 1 && mode != 2)) {
    {
      auto hold = CMapManage::LockDrawing();
      task.ResetTarget();
    }
    Invalidate();
    return;
  }
  const LineLibraryItem line = lineTask.m_LineList.m_LineArray[chosen];
  if (mode == 2) {
    {
      auto hold = CMapManage::LockDrawing();
      // The peg target is cleared so that pegs left from an earlier mode 1 run are no longer
      // targeted.
      task.GetPointTask().ResetTarget();
    }
    task.SetStakeMode(2);
    lineTask.SetTarget(line);
    FitTargetLine_Geology();
    return;
  }
  // The peg range runs from the line's start mileage to that mileage plus the line's length.
  const double length = LineLength(line);
  const double start = line.StartMileage, end = start + length;
  int calculateMode = 0;
  // These defaults (mode 0, interval 50, mileage 0) prefill the dialog on every call; they are not
  // read back from the task.
  double interval = 50.0, mileage = 0.0;
  // Cancelling here leaves the rebuilt line list in place and the previous target untouched.
  if (RunStakeoutGeologySettingDlg(start, end, calculateMode, interval, mileage) != IDOK) return;
  std::vector<double> mileages;
  if (!PegMileages(start, end, interval, calculateMode, mileages)) {
    Warn(this, kBadInterval);
    return;
  }
  // The settings are stored and saved only after PegMileages has accepted them.
  task.m_PegCalculateMode = calculateMode;
  task.m_PegCalInterval = interval;
  task.m_StakeoutMileage = mileage;
  task.SaveConfig();
  // az points from Start to End, and each peg sits (m - start) along that direction. For a line
  // from (0, 0) to (0, 100) with start mileage 200, az is pi/2, and peg 250 lands at North 0, East
  // 50. Every peg takes the start point's height.
  const double az = std::atan2(line.End.y - line.Start.y, line.End.x - line.Start.x);
  std::vector<PointData> pegs;
  pegs.reserve(mileages.size());
  for (double m : mileages) {
    CString name, code;
    name.Format(u"%.3f", m);
    code.Format(u"%s_%.3f", line.Name, m);
    PointData p;
    p.NAME = name;
    p.CODE = code;
    p.North = line.Start.x + (m - start) * std::cos(az);
    p.East = line.Start.y + (m - start) * std::sin(az);
    p.Height = line.Start.h;
    p.CoordinateType = 0;
    p.PointType = POINTTYPE_CALCULATE;
    pegs.push_back(p);
  }
  const int first = PegAt(mileages, mileage);
  {
    auto hold = CMapManage::LockDrawing();
    task.GetPointTask().m_PointList = std::move(pegs);
  }
  CStakeoutTask_Point& pegTask = task.GetPointTask();
  // The target is taken from the task's list after the move, not from the moved-out local vector.
  pegTask.SetTarget(pegTask.m_PointList[first], first);
  // Stake mode 1 is set and the line is also made the line target, so both the peg and the line it
  // lies on are known.
  task.SetStakeMode(1);
  lineTask.SetTarget(line);
  CenterOnTarget_GeologyPoint();
}

// ---- Add stake

void CQuillonView::OnAddStake() {
  // Point, tower and other work types ignore the add-stake command.
  CMainFrame& f = *g_pMainFrame;
  switch (f.m_nWorkType) {
    case WORK_LINE_STAKEOUT:
      AddStakeOnLine(f.m_LineStakeout);
      break;
    case WORK_ELECTRIC_SURVEY:
      AddStakeOnLine(f.m_ElectricLine);
      break;
    case WORK_GEOLOGY_STAKEOUT:
      AddStakeOnLine(f.m_GeologyStakeout.GetLineTask());
      break;
    case WORK_CURVE_STAKEOUT:
      AddStakeOnCurve();
      break;
    case WORK_ROAD_STAKEOUT:
      AddStakeOnRoad();
      break;
    default:
      break;
  }
}

namespace {

// The offset point of a base point on a line or road of azimuth az
// (radians): a is the angle to the line in degrees, 90 square to it; a
// positive offset lies to the right.
void ApplyOffset(double az, double offset, double angle, double& x, double& y) {
  // Offsets below 1e-6 leave the point unchanged. For az = 0, angle 90 and offset 5, d is 0, so y
  // grows by 5. For offset -5, d is -2 pi, so y shrinks by 5. For a negative offset the angle is
  // measured from the other side, so the same deflection mirrors across the line.
  if (std::fabs(offset) < 1e-6) return;
  const double d = offset > 0 ? az - M_PI / 2 + angle * M_PI / 180.0 : az - M_PI / 2 + (-angle - 180.0) * M_PI / 180.0;
  x -= offset * std::sin(d);
  y += offset * std::cos(d);
}

}  // namespace

void CQuillonView::AddStakeOnLine(CStakeoutTask_Line& task) {
  // A stake can only be added while the task has a target line.
  const Stakeout_LineGuidance guidance = task.GetGuidance();
  if (!guidance.HasTarget) {
    Warn(this, u"没有指定放样线段，不能加桩！");
    return;
  }
  const LineLibraryItem& line = guidance.Target;
  const double dx = line.End.x - line.Start.x, dy = line.End.y - line.Start.y;
  // The mileage range runs from the line's start mileage over its plane length.
  const double L = std::sqrt(dx * dx + dy * dy);
  Stakeout_LineAddStake values;
  values.RangeStart = line.StartMileage;
  values.RangeEnd = line.StartMileage + L;
  // The last mileage, offset and deflection are remembered in the view between calls, and the road
  // add-stake shares them.
  values.Mileage = m_AddStakeLastValues[0];
  values.Offset = m_AddStakeLastValues[1];
  values.Deflection = m_strAddStakeLastText;
  if (RunStakeoutLineAddStakeDlg(values) != IDOK) return;
  // The inputs are remembered before the mode is checked, so values from a reverse calculation are
  // kept too.
  m_AddStakeLastValues[0] = values.Mileage;
  m_AddStakeLastValues[1] = values.Offset;
  m_strAddStakeLastText = values.Deflection;
  if (values.Mode == 0) {
    // Written as !(L > 1e-4) so that NaN is refused along with a zero-length line.
    if (!(L > 1e-4)) {
      Warn(this, kOutOfRange, MB_ICONSTOP);
      return;
    }
    // t is the fraction of the way along the line; start mileage 100, L = 200 and mileage 150 give
    // t = 0.25.
    const double t = (values.Mileage - line.StartMileage) / L;
    double x = line.Start.x + t * dx, y = line.Start.y + t * dy;
    // The deflection text is parsed as a packed degrees-minutes-seconds angle before the offset is
    // applied.
    ApplyOffset(std::atan2(dy, dx), values.Offset, StringToAngle(values.Deflection, ANGLE_FORMAT_PACKED_DMS), x, y);
    StoreAddedStake(x, y, values.Mileage, values.Offset, values.Deflection);
    return;
  }
  // Any mode other than 0 runs the reverse calculation: it only reports the mileage and
  // perpendicular distance of the dialog's point, and stores nothing.
  double fromP1 = 0, fromP2 = 0, along = 0, alongFromP2 = 0, perpendicular = 0, turn = 0;
  if (!CalcPointToLine(line.Start.x, line.Start.y, line.End.x, line.End.y, values.Point.Coord.x, values.Point.Coord.y,
                       fromP1, fromP2, along, alongFromP2, perpendicular, turn)) {
    Warn(this, u"计算错误！");
    return;
  }
  CString text;
  text.Format(u"该点对应的线段里程为: %.4f, 到线段的垂直距离为: %.4fm.", line.StartMileage + along, perpendicular);
  ::MessageBox(GetSafeHwnd(), text, u"Prompt", MB_OK | MB_ICONINFORMATION);
}

// Asks first whether to stake the point, then, on no, whether to add it to the library. Two noes
// store nothing. The name is the mileage and the code is offset_angle text: mileage 1234.5, offset
// 2 and text "90" give "1234.500" and "2.000_90".
void CQuillonView::StoreAddedStake(double x, double y, double mileage, double offset, const CString& angleText) {
  CMainFrame& f = *g_pMainFrame;
  CString question;
  question.Format(u"计算结果:\r\n坐标x:%.4f\r\n坐标y:%.4f\r\n\r\n是否对该点放样？", x, y);
  const BOOL stake = Ask(this, question) == IDOK;
  if (!stake && Ask(this, u"是否将该坐标加入坐标点库？") != IDOK) return;
  CString name, code;
  name.Format(u"%.3f", mileage);
  code.Format(u"%.3f_%s", offset, angleText);
  PointData p = CalculatedPoint(name, code, x, y, 0.0);
  // If saving to the library fails, the function stops before any staking.
  if (!f.m_PointManage.AddPoint(p)) {
    Warn(this, u"存入坐标点库失败！");
    return;
  }
  if (!stake) return;
  CatchPointData caught;
  caught.Source = u"加桩";
  caught.Point = SurveyCoord{p.NAME, xyhCoord{x, y, 0.0}, p.CODE};
  {
    auto hold = CMapManage::LockDrawing();
    // The screen-point lists are cut down to this one point, so the target index passed next is 0.
    f.m_arrScreenPoints.RemoveAll();
    f.m_arrScreenPoints.Add(caught);
    f.m_ScreenPointStakeout.m_PointList.assign(1, p);
  }
  f.m_ScreenPointStakeout.SetTarget(p, static_cast<int>(f.m_arrScreenPoints.GetSize() - 1));
  CenterOnTarget_ScreenPoint();
  // The work type switches to screen-point stakeout only after the target is set and the view
  // centred.
  f.SetWorkType(WORK_SCREEN_POINT_STAKEOUT, 0);
}

void CQuillonView::AddStakeOnRoad() {
  CStakeoutTask_Roadway& roadway = g_pMainFrame->m_RoadwayStakeout;
  CStakeoutTask_Road& road = roadway.GetRoadTask();
  RoadLibraryItem entry;
  if (!road.GetLoadedRoad(entry)) {
    Warn(this, u"没有加载线路，不能加桩！");
    return;
  }
  const double start = entry.StartMileage, end = entry.StartMileage + entry.Length;
  const int sub = roadway.GetSubMode();
  // Peg sub modes 2 and 3 use the simple dialog. Only sub mode 2 passes the offset on; sub mode 3
  // stakes with offset 0.
  if (sub == 2 || sub == 3) {
    Stakeout_RoadwaySetting setting = roadway.GetRoadwaySetting();
    double mileage = setting.StakeoutMileage, offset = 0.0;
    if (RunStakeoutRoadAddStakeSimpleDlg(start, end, sub == 3, mileage, offset) != IDOK) return;
    // On failure the saved stakeout mileage is left unchanged.
    if (!SetRoadPeg(sub, mileage, CString(), sub == 2 ? offset : 0.0)) {
      Warn(this, kOutOfRange);
      return;
    }
    setting.StakeoutMileage = mileage;
    roadway.SetRoadwaySetting(setting);
    return;
  }
  // Only sub mode 1 reaches the full add-stake dialog; any other sub mode does nothing.
  if (sub != 1) return;
  Stakeout_LineAddStake values;
  values.RangeStart = start;
  values.RangeEnd = end;
  values.Mileage = m_AddStakeLastValues[0];
  values.Offset = m_AddStakeLastValues[1];
  values.Deflection = m_strAddStakeLastText;
  if (RunStakeoutRoadAddStakeDlg(values) != IDOK) return;
  m_AddStakeLastValues[0] = values.Mileage;
  m_AddStakeLastValues[1] = values.Offset;
  m_strAddStakeLastText = values.Deflection;
  if (values.Mode == 0) {
    double x = 0, y = 0, az = 0;
    // As on a line, except that the base point and azimuth come from the road design at the
    // mileage.
    if (!road.m_RoadDesign.GetAngleAndXY(values.Mileage, x, y, az, 0.0)) {
      Warn(this, kOutOfRange, MB_ICONSTOP);
      return;
    }
    ApplyOffset(az, values.Offset, StringToAngle(values.Deflection, ANGLE_FORMAT_PACKED_DMS), x, y);
    StoreAddedStake(x, y, values.Mileage, values.Offset, values.Deflection);
    return;
  }
  double mileage = 0, offset = 0;
  // Reverse calculation: finds the road mileage and offset of the dialog's point and only reports
  // them.
  if (!road.m_RoadDesign.GetPegAndOffset(values.Point.Coord.x, values.Point.Coord.y, mileage, offset, 0, 0.0)) {
    Warn(this, u"计算错误！");
    return;
  }
  CString text;
  text.Format(u"该点对应的道路里程为: %.4f, 到道路的垂直距离为: %.4fm.", mileage, offset);
  ::MessageBox(GetSafeHwnd(), text, u"Prompt", MB_OK | MB_ICONINFORMATION);
}

void CQuillonView::AddStakeOnCurve() {
  CMainFrame& f = *g_pMainFrame;
  CStakeoutTask_Curve& task = f.m_CurveStakeout;
  const CurveData curve = task.m_Curve.GetCurveData();
  // The curve name becomes part of the file path, so it is checked before anything else.
  if (!IsPlainFileName(curve.Name)) {
    Warn(this, u"文件名无效!");
    return;
  }
  double mileage = curve.StartMileage;
  // The dialog offers the curve's mileage range and starts at its start mileage.
  if (RunStakeoutCurveAddStakeDlg(curve.StartMileage, curve.StartMileage + curve.Length, mileage) != IDOK) return;
  xyhCoord at{};
  if (!task.m_Curve.GetCoordinate(mileage, at)) {
    Warn(this, u"加桩计算失败，请检查！");
    return;
  }
  SurveyCoord peg;
  peg.Name.Format(u"%.3f", mileage);
  peg.Coord = at;
  peg.Code = curve.Name;
  {
    auto hold = CMapManage::LockDrawing();
    // The peg is appended to the in-memory list first, then to the file.
    task.m_PointList.push_back(peg);
  }
  // Appended to the curve's point file, which is replaced whole so that a
  // crash leaves the old file or the new one.
  const CString path = f.m_Project.GetDataPath() + u"\\" + curve.Name + u".dat";
  std::string bytes;
  platform::ReadWholeFile(path, bytes);
  CString line;
  // Each record is name,x,y,h,code ending in CRLF, converted to the ANSI code page and added after
  // the file's existing bytes.
  line.Format(u"%s,%.6f,%.6f,%.6f,%s\r\n", peg.Name, at.x, at.y, at.h, peg.Code);
  bytes += platform::ToMultiByte(line.str(), CP_ACP);
  platform::ReplaceWholeFile(path, bytes);
  Redraw();
  // The new peg is targeted only if the surveyor agrees and SetTargetIndex accepts the last index.
  if (Ask(this, u"是否放样该点？") == IDOK && task.SetTargetIndex(static_cast<int>(task.m_PointList.size()) - 1))
    CenterOnTarget_Curve();
}

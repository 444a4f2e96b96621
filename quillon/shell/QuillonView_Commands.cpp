// The map view's pen routing, its view menu commands, the stakeout options
// and nearest/farthest commands, and the framing and stepping operations
// that the view command message, the stakeout commands and the pen tools use.
#include <algorithm>
#include <cmath>

#include "cartwell/MapManage.h"
#include "cartwell/MouseEvent.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "design/LineLibrary.h"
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

namespace {

// Mileages within 0.0001 of each other count as equal in the peg-stepping checks.
constexpr double kMileageTolerance = 1e-4;

// The box is owned by the view's window, so it stays modal to the view.
void Warn(CWnd* view, const char16_t* text) {
  ::MessageBox(view->GetSafeHwnd(), text, u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

// These helpers read through g_pMainFrame without checking it, so they need the frame to exist.
xyhCoord StartCor() { return g_pMainFrame->m_MapManage.m_MapConvert.GetStartCor(); }
double Scale() { return g_pMainFrame->m_MapManage.m_MapConvert.GetScale(); }
// Redraws the map where it stands.
void Redraw() { g_pMainFrame->m_MapManage.SetStartCorAndScale(StartCor(), Scale(), 1); }

}  // namespace

// ---- Pen routing

void CQuillonView::OnLButtonDown(UINT flags, CPoint point) {
  // The pen-down point is kept for the pen-up handler.
  m_ptLButtonDown = point;
  CMapManage& map = g_pMainFrame->m_MapManage;
  // Events reach the listener chosen by the current listener sub key, and only when there is both
  // a listener manager and a listener.
  if (CMouseListenerManage* listeners = map.GetMouseListenerManage()) {
    if (CMouseListenerView* listener = listeners->GetMouseListener()) {
      CMouseEvent event(&map, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
      listener->OnLButtonDown(&event);
    }
  }
  CView::OnLButtonDown(flags, point);
}

void CQuillonView::OnMouseMove(UINT flags, CPoint point) {
  CMapManage& map = g_pMainFrame->m_MapManage;
  if (CMouseListenerManage* listeners = map.GetMouseListenerManage()) {
    if (CMouseListenerView* listener = listeners->GetMouseListener()) {
      CMouseEvent event(&map, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
      listener->OnMouseMove(&event, nullptr);
    }
  }
  CView::OnMouseMove(flags, point);
}

// Every map operation shares MAP_LISTENER_KEY and differs only by sub key; without a listener
// manager the call does nothing.
void CQuillonView::SelectListener(int subKey) {
  if (CMouseListenerManage* listeners = g_pMainFrame->m_MapManage.GetMouseListenerManage())
    listeners->SetMouseListenerKey(MAP_LISTENER_KEY, subKey);
}

// ---- View menu

void CQuillonView::OnZoomIn() {
  // Zooming stops position following, so the next fix does not undo the zoom.
  m_bFollowPosition = 0;
  // The zoom-in listener stays active, so later pen taps keep zooming in until another operation
  // is chosen.
  SelectListener(MAP_OPERATE_ZOOMIN);
  CRect r;
  GetClientRect(&r);
  // Zooms once about the client centre: for a client of 0..240 by 0..320 the centre is (120.5,
  // 160.5), truncated to (120, 160).
  const CPoint c(static_cast<int>((r.left + r.right + 1) * 0.5), static_cast<int>((r.top + r.bottom + 1) * 0.5));
  g_pMainFrame->m_MapManage.ZoomIn(c, c);
}

void CQuillonView::OnZoomOut() {
  m_bFollowPosition = 0;
  SelectListener(MAP_OPERATE_ZOOMOUT);
  CRect r;
  GetClientRect(&r);
  const CPoint c(static_cast<int>((r.left + r.right + 1) * 0.5), static_cast<int>((r.top + r.bottom + 1) * 0.5));
  g_pMainFrame->m_MapManage.ZoomOut(c, c);
}

// Panning only switches the pen to the move listener; the pen handlers do the moving.
void CQuillonView::OnPan() {
  m_bFollowPosition = 0;
  SelectListener(MAP_OPERATE_MOVE);
}

// Selecting properties leaves position following as it is.
void CQuillonView::OnPropertyView() { SelectListener(MAP_OPERATE_SELECT); }

void CQuillonView::OnPerimeterArea() {
  m_bFollowPosition = 0;
  CMouseListenerManage* listeners = g_pMainFrame->m_MapManage.GetMouseListenerManage();
  if (!listeners) return;
  listeners->SetMouseListenerKey(MAP_LISTENER_KEY, MAP_OPERATE_MEASURE);
  if (CMouseListenerView* listener = listeners->Find(MAP_LISTENER_KEY)) {
    // The old measurement's lines go with a repaint.
    if (listener->m_arMeasurePoint.GetSize() > 1) Invalidate(FALSE);
    listener->m_arMeasurePoint.RemoveAll();
    listener->m_arMeasurePoint.FreeExtra();
  }
}

void CQuillonView::OnSelectPointStakeout() {
  // Pen mode 13 is the screen-point stakeout that StakeScreenPoint carries out on a pick.
  m_nPenMode = 13;
  m_bFollowPosition = 0;
  SelectListener(MAP_OPERATE_PICK);
}

// The action code itself becomes the pen mode that the pen-up handler dispatches on.
void CQuillonView::SetPenMode(int action) {
  m_nPenMode = action;
  m_bFollowPosition = 0;
  SelectListener(MAP_OPERATE_PICK);
}

void CQuillonView::OnZoomFull() {
  m_bFollowPosition = 0;
  CMainFrame& f = *g_pMainFrame;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  int found = 0;
  int type = f.m_nWorkType;
  // A point picked on the map and a computed line sit on top of the work
  // they were made from.
  if (type == WORK_SCREEN_POINT_STAKEOUT || type == WORK_COMPUTED_LINE_STAKEOUT) {
    CStakeoutTask& task = type == WORK_SCREEN_POINT_STAKEOUT ? static_cast<CStakeoutTask&>(f.m_ScreenPointStakeout)
                                                            : static_cast<CStakeoutTask&>(f.m_ComputedLineStakeout);
    found = task.GetExtent(minX, maxX, minY, maxY) ? 1 : 0;
    type = f.m_nPrevWorkType;
  }
  CStakeoutTask* task = nullptr;
  // Electric survey always frames the electric line, whatever the previous work type.
  if (f.m_nWorkType == WORK_ELECTRIC_SURVEY) {
    task = &f.m_ElectricLine;
  } else {
    switch (type) {
      case WORK_POINT_STAKEOUT:
        task = &f.m_PointStakeout;
        break;
      case WORK_LINE_STAKEOUT:
        task = &f.m_LineStakeout;
        break;
      case WORK_CURVE_STAKEOUT:
        task = &f.m_CurveStakeout;
        break;
      case WORK_GEOLOGY_STAKEOUT:
        task = &f.m_GeologyStakeout;
        break;
      // In road stakeout, sub-mode 2 frames the peg point task, 3 the cross-section line task, and
      // any other sub-mode the roadway task itself.
      case WORK_ROAD_STAKEOUT: {
        const int sub = f.m_RoadwayStakeout.GetSubMode();
        if (sub == 2)
          task = &f.m_RoadwayStakeout.GetPointTask();
        else if (sub == 3)
          task = &f.m_RoadwayStakeout.GetLineTask();
        else
          task = &f.m_RoadwayStakeout;
        break;
      }
      default:
        break;
    }
  }
  // Any task's extent is read into the same four variables, which may already hold the first
  // extent; with no task, the map's own rectangle is read, with the earlier found flag passed as
  // its last argument.
  if (task)
    found = task->GetExtent(minX, maxX, minY, maxY) ? 1 : 0;
  else
    found = f.m_MapManage.GetMapRect(minX, minY, maxX, maxY, found) ? 1 : 0;
  // With no extent the view is left as it was, though following has already stopped.
  if (!found) return;
  // An extent of a single point, where both spans are under 1e-6, has no scale to fit, so the map
  // is centred on it at its current scale.
  if (maxX - minX < 1e-6 && maxY - minY < 1e-6) {
    f.m_MapManage.SetCenter(minX, minY, 1);
    return;
  }
  xyhCoord start{};
  double scale = 0.0;
  // When CalScale fails the view stays where it was.
  if (f.m_MapManage.CalScale(minX, minY, maxX, maxY, start, scale)) f.m_MapManage.SetStartCorAndScale(start, scale, 1);
}

void CQuillonView::OnJumpToCurrent() {
  CMainFrame& f = *g_pMainFrame;
  const CGPSPositionData& fix = f.m_CurrentPosition;
  // Jumping needs a valid fix with at least 4 satellites locked; otherwise a box asks the user to
  // wait and nothing moves.
  if (!fix.Valid || fix.SatellitesLocked < 4) {
    ::MessageBox(GetSafeHwnd(), u"当前GPS位置无效，请稍候。", u"Prompt", MB_OK | MB_ICONINFORMATION);
    return;
  }
  CMapManage& map = f.m_MapManage;
  BOOL centred = FALSE;
  // A point task's target is used only when its guidance has a target and the target can be read.
  auto pointTarget = [&](CStakeoutTask_Point& task) {
    PointData target;
    if (task.GetGuidance().HasTarget && task.GetTarget(target)) {
      map.SetCenter(target.North, target.East, 0);
      centred = TRUE;
    }
  };
  switch (f.m_nWorkType) {
    case WORK_POINT_STAKEOUT:
      pointTarget(f.m_PointStakeout);
      break;
    case WORK_SCREEN_POINT_STAKEOUT:
      pointTarget(f.m_ScreenPointStakeout);
      break;
    case WORK_CURVE_STAKEOUT: {
      SurveyCoord target;
      if (f.m_CurveStakeout.GetGuidance().HasTarget && f.m_CurveStakeout.GetTarget(target)) {
        map.SetCenter(target.Coord.x, target.Coord.y, 0);
        centred = TRUE;
      }
      break;
    }
    case WORK_ROAD_STAKEOUT: {
      const int sub = f.m_RoadwayStakeout.GetSubMode();
      if (sub == 2) pointTarget(f.m_RoadwayStakeout.GetPointTask());
      if (sub == 3) {
        CStakeoutTask_Line& lines = f.m_RoadwayStakeout.GetLineTask();
        LineLibraryItem line;
        if (lines.GetGuidance().HasTarget && lines.GetTarget(line)) {
          // A road cross-section line is centred at its midpoint.
          map.SetCenter((line.Start.x + line.End.x) / 2, (line.Start.y + line.End.y) / 2, 0);
          centred = TRUE;
        }
      }
      break;
    }
    default:
      break;
  }
  // With no target to centre on, the view centres on the fix itself.
  if (!centred) map.SetCenter(fix.Grid.x, fix.Grid.y, 0);
  // Following resumes and the pen listener is cleared, so later fixes move the view again.
  m_bFollowPosition = 1;
  SelectListener(MAP_OPERATE_NONE);
}

// ---- Nearest and farthest target

namespace {

// Selects the point or curve target nearest or farthest from the position;
// 0 none, 1 point task, 2 curve, 3 the geophysical pegs.
int SelectByDistance(CMainFrame& f, BOOL farthest) {
  // Distances are measured from the grid position of the frame's current fix.
  const double x = f.m_CurrentPosition.Grid.x, y = f.m_CurrentPosition.Grid.y;
  auto points = [&](CStakeoutTask_Point& task) {
    return farthest ? task.SelectFarthestTarget(x, y) : task.SelectNearestTarget(x, y);
  };
  switch (f.m_nWorkType) {
    case WORK_POINT_STAKEOUT:
      return points(f.m_PointStakeout) ? 1 : 0;
    case WORK_CURVE_STAKEOUT: {
      const xyhCoord p{x, y, f.m_CurrentPosition.Grid.h};
      return (farthest ? f.m_CurveStakeout.SelectFarthestTarget(p) : f.m_CurveStakeout.SelectNearestTarget(p)) ? 2 : 0;
    }
    case WORK_GEOLOGY_STAKEOUT:
      // Geology offers point targets only in stake mode 1; any other mode selects nothing.
      if (f.m_GeologyStakeout.GetStakeMode() == 1) return points(f.m_GeologyStakeout.GetPointTask()) ? 3 : 0;
      return 0;
    default:
      return 0;
  }
}

// Selects the nearest or farthest listed target of the work and centres the view on it.
void SelectAndCenter(CQuillonView& view, BOOL farthest) {
  // Nothing happens without a valid current position.
  if (!g_pMainFrame->m_CurrentPosition.Valid) return;
  switch (SelectByDistance(*g_pMainFrame, farthest)) {
    case 1:
      view.CenterOnTarget_Point();
      break;
    case 2:
      view.CenterOnTarget_Curve();
      break;
    case 3:
      view.CenterOnTarget_GeologyPoint();
      break;
    default:
      break;
  }
  // The view is repainted even when no target was selected.
  view.Invalidate(FALSE);
}

}  // namespace

void CQuillonView::OnNearestTarget() { SelectAndCenter(*this, FALSE); }

void CQuillonView::OnFarthestTarget() { SelectAndCenter(*this, TRUE); }

// ---- Stakeout options

void CQuillonView::RunPointOptionDialog(CStakeoutTask_Point& from) {
  CMainFrame& f = *g_pMainFrame;
  // The option is read from the task the dialog was opened for, but written to all four point
  // tasks so that they stay the same; Cancel changes none of them.
  Stakeout_Option option = from.GetStakeoutOption();
  if (RunStakeoutPointOptionDlg(option) != IDOK) return;
  f.m_PointStakeout.SetStakeoutOption(option);
  f.m_ScreenPointStakeout.SetStakeoutOption(option);
  f.m_RoadwayStakeout.GetPointTask().SetStakeoutOption(option);
  f.m_MapFeatureStakeout.GetPointTask().SetStakeoutOption(option);
  Invalidate(FALSE);
}

void CQuillonView::RunLineOptionDialog(CStakeoutTask_Line& from, BOOL computedLineToo) {
  CMainFrame& f = *g_pMainFrame;
  Stakeout_Option option = from.GetStakeoutOption();
  if (RunStakeoutLineOptionDlg(option) != IDOK) return;
  f.m_LineStakeout.SetStakeoutOption(option);
  // Only plain line stakeout passes TRUE, so the computed-line task keeps its option when the
  // dialog is opened from a road or feature line.
  if (computedLineToo) f.m_ComputedLineStakeout.SetStakeoutOption(option);
  f.m_RoadwayStakeout.GetLineTask().SetStakeoutOption(option);
  f.m_ElectricLine.SetStakeoutOption(option);
  f.m_MapFeatureStakeout.GetLineTask().SetStakeoutOption(option);
  Invalidate(FALSE);
}

void CQuillonView::OnStakeoutOption() {
  CMainFrame& f = *g_pMainFrame;
  switch (f.m_nWorkType) {
    case WORK_POINT_STAKEOUT:
      RunPointOptionDialog(f.m_PointStakeout);
      break;
    case WORK_LINE_STAKEOUT:
      RunLineOptionDialog(f.m_LineStakeout, TRUE);
      break;
    case WORK_CURVE_STAKEOUT: {
      Stakeout_Option option = f.m_CurveStakeout.GetStakeoutOption();
      if (RunStakeoutCurveOptionDlg(option) != IDOK) return;
      f.m_CurveStakeout.SetStakeoutOption(option);
      Invalidate(FALSE);
      break;
    }
    case WORK_ROAD_STAKEOUT: {
      CStakeoutTask_Roadway& road = f.m_RoadwayStakeout;
      const int sub = road.GetSubMode();
      if (sub == 2) {
        RunPointOptionDialog(road.GetPointTask());
      } else if (sub == 3) {
        RunLineOptionDialog(road.GetLineTask(), FALSE);
      } else if (sub == 4) {
        // Road sub-mode 4 edits the construction setting, and the view is repainted even on
        // Cancel.
        Stakeout_ConstructSetting setting = road.GetConstructTask().GetConstructSetting();
        if (RunStakeoutRoadConstructSettingDlg(setting) == IDOK) road.GetConstructTask().SetConstructSetting(setting);
        Invalidate(FALSE);
      } else {
        // Other road sub-modes edit the roadway option and pass it on to the road task.
        Stakeout_Option option = road.GetStakeoutOption();
        if (RunStakeoutRoadOptionDlg(option) != IDOK) return;
        road.SetStakeoutOption(option);
        road.GetRoadTask().SetStakeoutOption(option);
        Invalidate(FALSE);
      }
      break;
    }
    case WORK_ELECTRIC_SURVEY: {
      // The record form chosen here is the project's: it goes into Mode_Sub.
      DataOption data = f.m_Project.GetDataOption();
      int form = data.Mode_Sub;
      Stakeout_Option option = f.m_ElectricLine.GetStakeoutOption();
      if (RunWorkElectricSurveySetDlg(form, option) != IDOK) return;
      // The electric option also goes to line stakeout and to the road line task, but not to the
      // computed line or the feature line.
      f.m_LineStakeout.SetStakeoutOption(option);
      f.m_RoadwayStakeout.GetLineTask().SetStakeoutOption(option);
      f.m_ElectricLine.SetStakeoutOption(option);
      data.Mode_Sub = form;
      f.m_Project.SetDataOption(data);
      Invalidate(FALSE);
      break;
    }
    case WORK_TOWER_STAKEOUT: {
      const int mode = f.m_MapFeatureStakeout.GetSelectMode();
      // Tower stakeout goes to the point options in select mode 1 and to the line options in mode
      // 2; other modes open nothing.
      if (mode == 1) RunPointOptionDialog(f.m_MapFeatureStakeout.GetPointTask());
      if (mode == 2) RunLineOptionDialog(f.m_MapFeatureStakeout.GetLineTask(), FALSE);
      break;
    }
    case WORK_GEOLOGY_STAKEOUT: {
      CStakeoutTask_Geology& geology = f.m_GeologyStakeout;
      Stakeout_GeologyOption block = geology.GetGeologyOption();
      if (RunStakeoutGeologyLineOptionDlg(block) != IDOK) return;
      // The line task gets a fresh option with only these five fields taken from the geology
      // block.
      Stakeout_Option lineOption;
      lineOption.PromptRange = block.PromptRange;
      lineOption.ShowTrack = block.ShowTrack;
      lineOption.ShowInfo = block.ShowInfo;
      lineOption.MileagePromptStep = block.MileagePromptStep;
      lineOption.MileagePromptRang = block.MileagePromptRang;
      geology.GetLineTask().SetStakeoutOption(lineOption);
      // The point task keeps its other option fields and takes only its prompt range and info flag
      // from the block.
      Stakeout_Option pointOption = geology.GetPointTask().GetStakeoutOption();
      pointOption.PromptRange = block.PtPromptrange;
      pointOption.ShowInfo = block.Showinfo;
      geology.GetPointTask().SetStakeoutOption(pointOption);
      geology.SetGeologyOption(block);
      // ResetShow also clears the shown geology information of the line task.
      if (block.ResetShow) geology.GetLineTask().ResetGeologyShowInformation();
      Invalidate(FALSE);
      break;
    }
    default:
      break;
  }
}

// ---- Centring on a target

int CQuillonView::CenterOnTarget_Point() {
  PointData target;
  // Returns 0 without moving the view when the task has no target.
  if (!g_pMainFrame->m_PointStakeout.GetTarget(target)) return 0;
  g_pMainFrame->m_MapManage.SetCenter(target.North, target.East, 1);
  return 1;
}

int CQuillonView::CenterOnTarget_ScreenPoint() {
  PointData target;
  if (!g_pMainFrame->m_ScreenPointStakeout.GetTarget(target)) return 0;
  g_pMainFrame->m_MapManage.SetCenter(target.North, target.East, 1);
  return 1;
}

int CQuillonView::CenterOnTarget_MapFeaturePoint() {
  PointData target;
  if (!g_pMainFrame->m_MapFeatureStakeout.GetPointTask().GetTarget(target)) return 0;
  g_pMainFrame->m_MapManage.SetCenter(target.North, target.East, 1);
  return 1;
}

int CQuillonView::CenterOnTarget_GeologyPoint() {
  PointData target;
  if (!g_pMainFrame->m_GeologyStakeout.GetPointTask().GetTarget(target)) return 0;
  g_pMainFrame->m_MapManage.SetCenter(target.North, target.East, 1);
  // The geology and curve versions repaint the view themselves; the point versions leave the
  // repaint to the caller.
  Invalidate(FALSE);
  return 1;
}

int CQuillonView::CenterOnTarget_Curve() {
  SurveyCoord target;
  if (!g_pMainFrame->m_CurveStakeout.GetTarget(target)) return 0;
  g_pMainFrame->m_MapManage.SetCenter(target.Coord.x, target.Coord.y, 1);
  Invalidate();
  return 1;
}

int CQuillonView::CenterOnTarget_RoadPoint() {
  CStakeoutTask_Roadway& road = g_pMainFrame->m_RoadwayStakeout;
  RoadLibraryItem loaded;
  // A road peg is centred only while a road is loaded.
  if (!road.GetRoadTask().GetLoadedRoad(loaded)) return 0;
  PointData target;
  if (!road.GetPointTask().GetTarget(target)) return 0;
  g_pMainFrame->m_MapManage.SetCenter(target.North, target.East, 1);
  Invalidate();
  return 1;
}

// ---- Fitting a target line

int CQuillonView::FitLine(const LineLibraryItem& line) {
  CMapManage& map = g_pMainFrame->m_MapManage;
  // Map x, the north, runs along the client height and map y along the width, so each span is
  // divided by the matching side less a 10-pixel margin.
  const CRect client = map.m_MapConvert.GetClientRect();
  const double sx = std::fabs(line.End.x - line.Start.x) / (client.Height() - 10);
  const double sy = std::fabs(line.End.y - line.Start.y) / (client.Width() - 10);
  // The larger of the two ratios, plus 10%, fits the line on both axes; the test is written
  // negated so that a NaN scale also falls back to the 0.01 minimum.
  double scale = 1.1 * std::max(sx, sy);
  if (!(scale >= 0.01)) scale = 0.01;
  const double cx = (line.Start.x + line.End.x) / 2, cy = (line.Start.y + line.End.y) / 2;
  const xyhCoord start{cx - client.Height() * scale / 2, cy - client.Width() * scale / 2, 0.0};
  map.SetStartCorAndScale(start, scale, 1);
  Invalidate(FALSE);
  return 1;
}

int CQuillonView::FitTargetLine_Computed() {
  LineLibraryItem line;
  return g_pMainFrame->m_ComputedLineStakeout.GetTarget(line) ? FitLine(line) : 0;
}

int CQuillonView::FitTargetLine_MapFeature() {
  LineLibraryItem line;
  return g_pMainFrame->m_MapFeatureStakeout.GetLineTask().GetTarget(line) ? FitLine(line) : 0;
}

int CQuillonView::FitTargetLine_Line() {
  LineLibraryItem line;
  return g_pMainFrame->m_LineStakeout.GetTarget(line) ? FitLine(line) : 0;
}

int CQuillonView::FitTargetLine_Geology() {
  LineLibraryItem line;
  return g_pMainFrame->m_GeologyStakeout.GetLineTask().GetTarget(line) ? FitLine(line) : 0;
}

int CQuillonView::FitTargetLine_Electric() {
  LineLibraryItem line;
  return g_pMainFrame->m_ElectricLine.GetTarget(line) ? FitLine(line) : 0;
}

int CQuillonView::FitTargetLine_Road() {
  CStakeoutTask_Roadway& road = g_pMainFrame->m_RoadwayStakeout;
  RoadLibraryItem loaded;
  // A road line is fitted only while a road is loaded.
  if (!road.GetRoadTask().GetLoadedRoad(loaded)) return 0;
  LineLibraryItem line;
  return road.GetLineTask().GetTarget(line) ? FitLine(line) : 0;
}

int CQuillonView::FitRoad() {
  CMapManage& map = g_pMainFrame->m_MapManage;
  CStakeoutTask_Road& road = g_pMainFrame->m_RoadwayStakeout.GetRoadTask();
  RoadLibraryItem loaded;
  xyhCoord at{};
  // Needs a loaded road and a stake position; the map first jumps to the stake position at the
  // current scale.
  if (!road.GetLoadedRoad(loaded) || !road.GetStakePosition(at)) return 0;
  map.SetStartCorAndScale(at, Scale(), 1);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  // If the road extent cannot be read, the view stays on the stake position and the result is 0.
  if (!road.GetExtent(minX, maxX, minY, maxY)) return 0;
  xyhCoord start{};
  double scale = 0.0;
  if (map.CalScale(minX, minY, maxX, maxY, start, scale)) {
    map.SetStartCorAndScale(start, scale, 1);
    Invalidate(FALSE);
  }
  // Returns 1 even when CalScale fails and the view is left at the stake position.
  return 1;
}

// ---- Road pegs

BOOL CQuillonView::SetRoadPeg(int subMode, double mileage, const CString& keyName, double offset) {
  CMainFrame& f = *g_pMainFrame;
  CStakeoutTask_Roadway& roadway = f.m_RoadwayStakeout;
  CStakeoutTask_Road& road = roadway.GetRoadTask();
  const RoadLibraryItem entry = road.GetRoadEntry();
  double x = 0, y = 0, a = 0;
  // FALSE when the road design cannot place the mileage, and then nothing is changed.
  if (!road.m_RoadDesign.GetAngleAndXY(mileage, x, y, a, 0.0)) return FALSE;
  CString name = keyName;
  // Without a key point name the peg is named by its mileage, so 1234.5 becomes "1234.500".
  if (name.IsEmpty()) name.Format(u"%.3f", mileage);
  if (subMode == 2) {
    // The offset lies across the road, positive to the right.
    if (std::fabs(offset) >= 1e-6) {
      const double d = a - M_PI / 2 + M_PI / 2;
      // The offset is moved along the road's heading: at a = 0 an offset of 2 leaves x as it is
      // and adds 2 to y.
      x -= offset * std::sin(d);
      y += offset * std::cos(d);
    }
    PointData p;
    p.NAME = name;
    // The code joins the road entry's name and the mileage with an underscore.
    p.CODE.Format(u"%s_%.3f", entry.Name, mileage);
    p.North = x;
    p.East = y;
    p.Height = 0.0;
    f.m_CoordinateConvert.xyhToBLH(x, y, 0.0, p.Latitude, p.Longitude, p.Altitude);
    p.CoordinateType = 0;
    p.PointType = POINTTYPE_CALCULATE;
    p.DeleteSign = 0;
    CStakeoutTask_Point& points = roadway.GetPointTask();
    {
      auto hold = CMapManage::LockDrawing();
      // The task's list is replaced by this single peg under the drawing lock, and then the map is
      // redrawn before the peg becomes the target.
      points.m_PointList.assign(1, p);
    }
    Redraw();
    points.SetTarget(p, 0);
    CenterOnTarget_RoadPoint();
    return TRUE;
  }
  // In the line sub-mode the peg becomes a cross-section of length 2L centred on it.
  const double L = roadway.GetRoadwaySetting().TransectNormalLength;
  LineLibraryItem line;
  line.Name = name;
  line.StartMileage = 0.0;
  // The cross-section runs at right angles to the heading: for L = 20 and a = 0 it runs from (x, y
  // + 20) to (x, y − 20).
  line.Start = xyhCoord{x - L * std::sin(a), y + L * std::cos(a), 0.0};
  line.End = xyhCoord{x + L * std::sin(a), y - L * std::cos(a), 0.0};
  line.Index = 0;
  line.StartPointName.Format(u"Start_%.3f", mileage);
  line.EndPointName.Format(u"End_%.3f", mileage);
  CStakeoutTask_Line& lines = roadway.GetLineTask();
  {
    auto hold = CMapManage::LockDrawing();
    // The line list is replaced by the one cross-section under the lock, as in the point case.
    lines.m_LineList.m_LineArray.RemoveAll();
    lines.m_LineList.m_LineArray.Add(line);
  }
  Redraw();
  lines.SetTarget(line);
  FitTargetLine_Road();
  return TRUE;
}

int CQuillonView::StepRoadPeg(int next) {
  CMainFrame& f = *g_pMainFrame;
  CStakeoutTask_Roadway& roadway = f.m_RoadwayStakeout;
  const int sub = roadway.GetSubMode();
  // Stepping works only in the point (2) and cross-section (3) sub-modes.
  if (sub != 2 && sub != 3) return 0;
  CStakeoutTask_Road& road = roadway.GetRoadTask();
  const RoadLibraryItem entry = road.GetRoadEntry();
  Stakeout_RoadwaySetting setting = roadway.GetRoadwaySetting();
  const double s = entry.StartMileage, e = entry.StartMileage + entry.Length;
  const double c = setting.StakeoutMileage, I = setting.PegCalInterval;
  const double tol = kMileageTolerance;
  const bool atStart = std::fabs(c - s) <= tol, atEnd = std::fabs(c - e) <= tol;
  // The current mileage must lie on the road, with either end allowed within the tolerance.
  if (!atStart && !atEnd && (c < s || c > e)) {
    Warn(this, u"超出里程范围，计算错误！");
    return 0;
  }
  if (next && atEnd) {
    Warn(this, u"已经是终点里程！");
    return 0;
  }
  if (!next && atStart) {
    Warn(this, u"已经是起点里程！");
    return 0;
  }
  // A zero or negative interval never reaches another peg.
  if (!(I > 0.0)) {
    Warn(this, u"间隔输入错误，请重新输入！");
    return 0;
  }
  // b is the peg at or below the current mileage; the 1e-9 keeps an exact peg from rounding down.
  // With s = 1003, I = 20 and c = 1050, pegs counted from the start give b = 1043, and pegs
  // counted from zero give b = 1040.
  double b = setting.PegCalculateMode ? s + std::floor((c - s) / I + 1e-9) * I : I * std::floor(c / I + 1e-9);
  double target = 0.0;
  if (next) {
    target = b + I;
  } else {
    // Stepping back from between two pegs lands on the lower one: for c = 1050 and b = 1040, b
    // becomes 1060 and the target 1040; from c = 1040 exactly, the target is 1020.
    if (c - b > tol) b += I;
    target = b - I;
  }
  CString keyName;
  if (road.m_RoadDesign.IsLoad()) {
    CArray<SurveyCoord, SurveyCoord>* keys = road.m_RoadDesign.GetSignPointArray();
    const INT_PTR n = keys ? keys->GetSize() : 0;
    // Key points are scanned from the first for next and from the last for previous; the first one
    // equal to the target, or lying strictly between the current mileage and the target, replaces
    // the target and lends its name.
    for (INT_PTR k = 0; k < n; ++k) {
      const SurveyCoord& key = (*keys)[next ? k : n - 1 - k];
      // A key point's mileage is parsed from its Code text.
      const double m = _tstof(key.Code);
      const bool equal = std::fabs(m - target) <= tol;
      const bool between = next ? (m > c + tol && m < target - tol) : (m < c - tol && m > target + tol);
      if (equal || between) {
        target = m;
        keyName = key.Name;
        break;
      }
    }
  }
  if (!SetRoadPeg(sub, target, keyName, 0.0)) return 0;
  // The stake mileage is stored only after the peg has been placed.
  setting.StakeoutMileage = target;
  roadway.SetRoadwaySetting(setting);
  return 1;
}

// ---- Stepping the point target by ten

int CQuillonView::StepPointTarget(BOOL back) {
  CMainFrame& f = *g_pMainFrame;
  auto step = [back](CStakeoutTask_Point& task) {
    // The target index moves ten places in the given direction, and the previous or next target is
    // then selected from there.
    task.MoveTargetIndex(back, 10);
    return back ? task.SelectPreviousTarget() : task.SelectNextTarget();
  };
  if (f.m_nWorkType == WORK_POINT_STAKEOUT) return step(f.m_PointStakeout) ? CenterOnTarget_Point() : 0;
  // Only point stakeout and geology in stake mode 1 step by ten; any other work returns 0.
  if (f.m_nWorkType == WORK_GEOLOGY_STAKEOUT && f.m_GeologyStakeout.GetStakeMode() == 1)
    return step(f.m_GeologyStakeout.GetPointTask()) ? CenterOnTarget_GeologyPoint() : 0;
  return 0;
}

int CQuillonView::StepTargetBackTen() { return StepPointTarget(TRUE); }
int CQuillonView::StepTargetForwardTen() { return StepPointTarget(FALSE); }

// ---- Lines from the existing-line tool column

void CQuillonView::ContinueLineToLastPoint() {
  CMainFrame& f = *g_pMainFrame;
  CStakeoutTask_Line& task = f.m_LineStakeout;
  LineLibraryItem target;
  // A target line must exist; otherwise the user is warned and nothing is added.
  if (!task.GetTarget(target)) {
    Warn(this, u"没选择初始放样线！");
    return;
  }
  PointData last;
  if (!f.m_PointManage.GetLastPoint(last, 99)) return;
  const INT_PTR n = task.m_LineList.m_LineArray.GetSize();
  LineLibraryItem line;
  // The new line goes on from the end of the last listed line, with its start mileage at that
  // line's start plus its length.
  if (n >= 1) {
    const LineLibraryItem& prev = task.m_LineList.m_LineArray[n - 1];
    line.Start = prev.End;
    line.StartPointName = prev.EndPointName;
    line.StartMileage = prev.StartMileage + LineLength(prev);
  } else {
    // With no line listed the line goes on from the target line's end.
    line.Start = target.End;
    line.StartPointName = target.EndPointName;
    line.StartMileage = 0.0;
  }
  // Lines are named by count: with three lines listed the new one is "L4", at index 3.
  line.Name.Format(u"L%d", static_cast<int>(n + 1));
  line.End = xyhCoord{last.North, last.East, last.Height};
  line.EndPointName = last.NAME;
  line.Index = static_cast<int>(n);
  const CString file = f.m_Project.GetDataPath() + u"\\LineLibrary.SL";
  CLineLibrary library;
  library.m_LineArray.RemoveAll();
  // The line is added to the project's line library file only when that file can be read, with its
  // index taken from the file's own count.
  if (library.ReadFile(file)) {
    LineLibraryItem filed = line;
    filed.Index = static_cast<int>(library.m_LineArray.GetSize());
    library.m_LineArray.Add(filed);
    library.SaveFile(file);
  }
  {
    auto hold = CMapManage::LockDrawing();
    // The task list gets the line under the drawing lock, and then the line becomes the target and
    // is fitted into the view.
    task.m_LineList.m_LineArray.Add(line);
  }
  Redraw();
  task.SetTarget(line);
  FitTargetLine_Line();
}

void CQuillonView::SetPerpendicularAuxiliaryLine() {
  CStakeoutTask_Line& task = g_pMainFrame->m_LineStakeout;
  LineLibraryItem target;
  if (!task.GetTarget(target)) return;
  // A is the target line's direction in degrees, counted from the x axis toward y, and moved into
  // 0..360.
  double A = std::atan2(target.End.y - target.Start.y, target.End.x - target.Start.x) * 57.29577951308232;
  if (A < -1e-6) A += 360.0;
  // The two perpendicular directions: A = 300 gives A1 = 30 and A2 = 210, and A = 45 gives A1 =
  // 135 and A2 = 315.
  double A1 = A + 90.0;
  if (A1 > 360.0) A1 -= 360.0;
  double A2 = A - 90.0;
  if (A2 < -1e-6) A2 += 360.0;
  // Through the end of the last listed line; the target line serves when
  // the list is empty.
  const INT_PTR n = task.m_LineList.m_LineArray.GetSize();
  const LineLibraryItem last = n > 0 ? task.m_LineList.m_LineArray[n - 1] : target;
  const xyhCoord E = last.End;
  const double r1 = A1 / 57.29577951308232, r2 = A2 / 57.29577951308232;
  LineLibraryItem aux;
  // The auxiliary line reaches 50 000 units each way from the last end point, so it crosses the
  // whole map.
  aux.Start = xyhCoord{E.x + 50000.0 * std::cos(r1), E.y + 50000.0 * std::sin(r1), E.h};
  aux.End = xyhCoord{E.x + 50000.0 * std::cos(r2), E.y + 50000.0 * std::sin(r2), E.h};
  // Its mileage continues from the end of the last line.
  aux.StartMileage = last.StartMileage + LineLength(last);
  Redraw();
  task.SetAuxiliaryLine(aux);
}

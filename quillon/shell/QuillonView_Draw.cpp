// The view's paint, the view command message and pen-up with the
// screen-point stakeout.
#include <vector>

#include "cartwell/MapManage.h"
#include "cartwell/MouseEvent.h"
#include "cartwell/MouseListenerManage.h"
#include "cartwell/MouseListenerView.h"
#include "gis/Entity.h"
#include "project/Project.h"
#include "project/WorkRange.h"
#include "receiver/GPSConfig.h"
#include "satwire/GPSConfig.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"
#include "shell/QuillonView.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Geology.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Road.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/StakeoutTask_Tower.h"

namespace {

// Icon resources of the correction link.
enum LinkIcon : UINT {
  // Resource ids passed to LoadIconResource by DrawLinkIcon. LinkIconId returns one of these or 0,
  // and DrawLinkIcon adds channel text only next to the radio icon.
  ICON_LINK_BLUETOOTH = 186,
  ICON_LINK_SERIAL = 188,
  ICON_LINK_NETWORK = 189,
  ICON_LINK_RADIO = 190,
  ICON_LINK_DUAL = 239,
  ICON_LINK_NONE = 243,
  ICON_LINK_SBAS = 244,
};

// Icon scale: 2 when the second screen-metrics entry is at least 2, otherwise 1. The link icon is
// therefore 16 or 32 pixels square.
int DisplayFactor() { return g_ScreenMetrics[1] >= 2 ? 2 : 1; }

// Sets the map's start coordinate and scale to their current values, so the view does not move.
// Callers use it to refresh the map after its data or work mode changes.
void Redraw(CMapManage& map) {
  map.SetStartCorAndScale(map.m_MapConvert.GetStartCor(), map.m_MapConvert.GetScale(), 1);
}

// Shared overlay order for most stakeout tasks: the target first, the track over it, then the
// prompt reset. The line cases in OnDraw put their own extra drawing between target and track.
void DrawTaskOverlay(CStakeoutTask& task, CDC* dc) {
  task.DrawTarget(dc);
  task.DrawTrack(dc);
  task.ResetPrompt();
}

}  // namespace

// The icon of the receiver's correction link, 0 for none.
UINT CQuillonView::LinkIconId(const Config_GPSParameter& receiver, const Config_WorkingMode& mode) {
  // With InstrumentType 0 the icon follows the data link type. Any other instrument type chooses
  // by differential type, and every differential type except 10 and 7 gives the network icon.
  // Example: instrument 0 with link type 2 gives ICON_LINK_RADIO; instrument 0 with link type 6
  // gives 0, so DrawLinkIcon draws nothing.
  if (receiver.InstrumentType == 0) {
    switch (mode.DataLink.Type) {
      case 2: return ICON_LINK_RADIO;
      case 1: return ICON_LINK_NETWORK;
      case 4: return ICON_LINK_BLUETOOTH;
      case 3: return ICON_LINK_SERIAL;
      case 5: return ICON_LINK_DUAL;
      default: return 0;
    }
  }
  switch (mode.Option.DifferentialType) {
    case 10: return ICON_LINK_NONE;
    case 7: return ICON_LINK_SBAS;
    default: return ICON_LINK_NETWORK;
  }
}

// Formats the channel and its frequency to three decimals. Channel 3 prints 3 followed by
// FrequencyofChannel[2]. Channel 0 or 9 prints "0 ?" or "9 ?" and never indexes the table.
CString CQuillonView::RadioChannelText(const Config_DataLink_UHF& radio) {
  CString text;
  const int channel = radio.ChannelNumber;
  // The frequency table has eight channels; a channel outside it has no
  // frequency to show.
  if (channel >= 1 && channel <= 8)
    text.Format(u"%d %.3f", channel, radio.FrequencyofChannel[channel - 1]);
  else
    text.Format(u"%d ?", channel);
  return text;
}

// Returns the rectangle that received the channel text. The rectangle is empty when there is no
// frame, no icon id or no loaded icon, or when the icon is not the radio one.
CRect CQuillonView::DrawLinkIcon(CDC* dc) {
  CRect textBox(0, 0, 0, 0);
  if (!g_pMainFrame) return textBox;
  // Both settings are copied out of the frame's GPS configuration on every paint, so a changed
  // link shows on the next repaint.
  const Config_GPSParameter receiver = g_pMainFrame->m_GPSConfig.GetGPSParameter();
  const Config_WorkingMode mode = g_pMainFrame->m_GPSConfig.GetWorkingMode();
  const UINT id = LinkIconId(receiver, mode);
  if (!id) return textBox;
  // 16 pixels at display factor 1, or 32 at factor 2.
  const int side = 16 * DisplayFactor();
  HICON icon = LoadIconResource(id, side, side);
  if (!icon) return textBox;
  dc->DrawIcon(2, 2, icon);
  if (id == ICON_LINK_RADIO) {
    const CSize size = GetIconSize(icon);
    // The text box starts to the right of the icon. For a 16-pixel icon: x from 2*(16+10)=52 to
    // 2*(16+63)=158, and y from 2 to 16+10=26.
    textBox = CRect(2 * (size.cx + 10), 2, 2 * (size.cx + 63), size.cy + 10);
    dc->DrawText(RadioChannelText(mode.DataLink.UHF), &textBox, DT_LEFT | DT_TOP);
  }
  // The icon is loaded and destroyed within each paint, so nothing is held between paints.
  DestroyIcon(icon);
  return textBox;
}

void CQuillonView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // Tiny client areas are skipped before the paint counter is incremented, so m_nPaintCount counts
  // only real paints.
  if (client.Width() < 3 || client.Height() < 3) return;
  ++m_nPaintCount;
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  CMapManage& map = frame->m_MapManage;
  map.ClearPointer();

  if (CMouseListenerManage* listeners = map.GetMouseListenerManage()) {
    if (CMouseListenerView* listener = listeners->GetMouseListener()) {
      // The measured polyline was drawn straight onto the screen: one more
      // paint removes it.
      if (listener->m_arMeasurePoint.GetSize() >= 2) Invalidate(FALSE);
      // The points are cleared on every paint, whether or not a repaint was queued. The paint
      // queued above therefore finds fewer than two points and does not invalidate again.
      listener->m_arMeasurePoint.RemoveAll();
      listener->m_arMeasurePoint.FreeExtra();
    }
  }

  // The client rectangle is set before Draw_ToView so the map renders at the current window size.
  map.SetClientRect(client);
  map.Draw_ToView(0, 0);
  map.DrawSelectEntity(dc);

  // The overlay follows the frame's work type. Any type not listed draws no stakeout overlay.
  switch (frame->m_nWorkType) {
    case WORK_SCREEN_POINT_STAKEOUT: DrawTaskOverlay(frame->m_ScreenPointStakeout, dc); break;
    case WORK_POINT_STAKEOUT: DrawTaskOverlay(frame->m_PointStakeout, dc); break;
    case WORK_CURVE_STAKEOUT: DrawTaskOverlay(frame->m_CurveStakeout, dc); break;
    case WORK_ROAD_STAKEOUT: DrawTaskOverlay(frame->m_RoadwayStakeout, dc); break;
    case WORK_COMPUTED_LINE_STAKEOUT: DrawTaskOverlay(frame->m_ComputedLineStakeout, dc); break;
    // The auxiliary line is drawn between target and track, so the track lies over it.
    case WORK_LINE_STAKEOUT: {
      CStakeoutTask_Line& line = frame->m_LineStakeout;
      line.DrawTarget(dc);
      line.DrawAuxiliaryLine(dc);
      line.DrawTrack(dc);
      line.ResetPrompt();
      break;
    }
    // The electric survey also uses a line task, but it shows its marked points where the line
    // stakeout shows the auxiliary line.
    case WORK_ELECTRIC_SURVEY: {
      CStakeoutTask_Line& line = frame->m_ElectricLine;
      line.DrawTarget(dc);
      line.DrawMarkedPoints(dc);
      line.DrawTrack(dc);
      line.ResetPrompt();
      break;
    }
    case WORK_TOWER_STAKEOUT: {
      CStakeoutTask_Tower& feature = frame->m_MapFeatureStakeout;
      // Select mode 1 draws the point subtask and mode 2 the line subtask. Any other mode draws no
      // overlay.
      if (feature.GetSelectMode() == 1) DrawTaskOverlay(feature.GetPointTask(), dc);
      else if (feature.GetSelectMode() == 2) DrawTaskOverlay(feature.GetLineTask(), dc);
      break;
    }
    case WORK_GEOLOGY_STAKEOUT: {
      CStakeoutTask_Geology& geology = frame->m_GeologyStakeout;
      CStakeoutTask_Line& line = geology.GetLineTask();
      line.DrawTarget(dc);
      line.DrawTrack(dc);
      // The geology line's target and track are always drawn. In stake mode 1 the point subtask's
      // objects and target are drawn on top, and its prompt is reset before the line's.
      if (geology.GetStakeMode() == 1) {
        CStakeoutTask_Point& pegs = geology.GetPointTask();
        pegs.DrawObjects(dc);
        pegs.DrawTarget(dc);
        pegs.ResetPrompt();
      }
      line.ResetPrompt();
      break;
    }
    default: break;
  }

  // These are drawn after the map and stakeout overlays, so the link icon, the collected entity's
  // vertices and the work range appear above them.
  DrawLinkIcon(dc);
  if (frame->m_pCollectEntity) frame->m_pCollectEntity->DrawVertices(dc, &map.m_MapConvert);
  frame->m_WorkRange.Draw(dc);
}

void CQuillonView::OnLButtonUp(UINT flags, CPoint point) {
  CMainFrame* frame = g_pMainFrame;
  CMouseListenerManage* listeners = frame ? frame->m_MapManage.GetMouseListenerManage() : nullptr;
  CMouseListenerView* listener = listeners ? listeners->GetMouseListener() : nullptr;
  // When the flags still report the left button, or there is no frame or listener, only the base
  // handler runs.
  if ((flags & MK_LBUTTON) || !listener) {
    CView::OnLButtonUp(flags, point);
    return;
  }
  CMapManage& map = frame->m_MapManage;
  // The event carries the map, the point, the flags and the listener's sub key. The listener's
  // handler sets the operation read below.
  CMouseEvent event(&map, point, static_cast<int>(flags), listeners->GetMouseListenerSubKey());
  listener->OnLButtonUp(&event);
  // A select operation opens the entity selection dialog. A pick operation dispatches on
  // m_nPenMode: 72, 73, 74 and 77 go to the measuring tools, and any other mode stakes the clicked
  // screen point. The base handler runs in both cases.
  if (event.GetOperate() == MAP_OPERATE_SELECT) {
    RunEntitySelectDlg(map);
  } else if (event.GetOperate() == MAP_OPERATE_PICK) {
    switch (m_nPenMode) {
      case 72: PickTwoPointDistance(point); break;
      case 73: PickPointToLineDistance(point); break;
      case 74: PickOffsetPoint(point); break;
      case 77: PickLineDeviation(point); break;
      default: StakeScreenPoint(point); break;
    }
  }
  CView::OnLButtonUp(flags, point);
}

// Gathers catch coordinates from the map layers first and then the overlay layers, while holding
// the drawing lock. Null layers are skipped. The result is empty when there is no frame or no
// layer catches the point.
std::vector<CatchPointData> CQuillonView::CatchCandidates(CPoint point) {
  std::vector<CatchPointData> found;
  if (!g_pMainFrame) return found;
  CMapManage& map = g_pMainFrame->m_MapManage;
  auto lock = CMapManage::LockDrawing();
  for (const auto* list : {&map.m_MapLayerArray, &map.m_OverlayLayerArray}) {
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
      CMapLayer* layer = (*list)[i];
      if (!layer) continue;
      SurveyCoord caught;
      if (layer->GetCatchCoordinate(point, caught)) found.push_back({layer->GetMapItem().LayerName, caught});
    }
  }
  return found;
}

void CQuillonView::StakeScreenPoint(CPoint point) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  CMapManage& map = frame->m_MapManage;
  // The screen point is appended after the caught candidates, so the dialog always has at least
  // one entry.
  std::vector<CatchPointData> candidates = CatchCandidates(point);

  CatchPointData screen;
  screen.Source = u"屏幕取点";
  // The clicked client position is converted to world x and y, with height fixed at 0.
  map.m_MapConvert.ClientToWorld(point.x, point.y, screen.Point.Coord.x, screen.Point.Coord.y);
  screen.Point.Coord.h = 0.0;
  SYSTEMTIME now;
  GetLocalTime(&now);
  // The name uses the local time, so 09:05:07 gives SP_090507. The code also includes the date.
  // Two clicks within the same second produce the same name.
  screen.Point.Name.Format(u"SP_%02d%02d%02d", now.wHour, now.wMinute, now.wSecond);
  screen.Point.Code.Format(u"ScreenPoint_%d%02d%02d_%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
                           now.wMinute, now.wSecond);
  candidates.push_back(screen);

  CatchPointData chosen;
  // Cancelling returns before any frame state changes, so the current task and work type stay as
  // they were.
  if (RunStakeoutScreenPointDlg(candidates, chosen) != IDOK) return;

  PointData target;
  target.NAME = chosen.Point.Name;
  target.CODE = chosen.Point.Code;
  target.North = chosen.Point.Coord.x;
  target.East = chosen.Point.Coord.y;
  target.Height = chosen.Point.Coord.h;
  target.CoordinateType = 0;
  target.PointType = POINTTYPE_SCREEN;
  target.DeleteSign = 0;
  // The array holds only the chosen point, so the index passed to SetTarget is always 0.
  frame->m_arrScreenPoints.RemoveAll();
  frame->m_arrScreenPoints.Add(chosen);
  {
    // The point list is replaced and the target set together under the drawing lock.
    auto lock = CMapManage::LockDrawing();
    frame->m_ScreenPointStakeout.m_PointList.assign(1, target);
    frame->m_ScreenPointStakeout.SetTarget(target, static_cast<int>(frame->m_arrScreenPoints.GetSize()) - 1);
  }
  // The map is centred on the target before the work type switches to the screen-point stakeout
  // that OnDraw then overlays.
  map.SetCenter(target.North, target.East, 1);
  frame->SetWorkType(WORK_SCREEN_POINT_STAKEOUT, 0);
}

// Draws the point on the view at once, then into the map's buffer memory DC, so it stays visible
// until the buffer is rebuilt.
void CQuillonView::AddRecordedPoint(const MapPointItem& recorded) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return;
  CMapManage& map = frame->m_MapManage;
  {
    CClientDC dc(this);
    m_PointLayer.AddPoint(recorded, &dc);
  }
  MapPointItem item = recorded;
  long px = 0, py = 0;
  // Client coordinates come from the current map conversion and are narrowed from long to int.
  map.m_MapConvert.WorldToClient(item.x, item.y, px, py);
  item.ClientX = static_cast<int>(px);
  item.ClientY = static_cast<int>(py);
  // Into the cached picture as well, so that the point survives the next
  // repaint before the next drawing pass.
  auto lock = CMapManage::LockDrawing();
  // The drawing lock is taken first and the buffer mutex second. Buffer drawing is skipped while
  // the memory DC has no handle.
  std::lock_guard<std::mutex> buffer(map.BufferLock());
  if (map.m_BufferLayer.m_MemDC.GetSafeHdc()) m_PointLayer.DrawPoint(item, &map.m_BufferLayer.m_MemDC, TRUE, FALSE);
}

// lParam selects the action, and wParam carries a pointer or id for some actions. The return value
// is 0 in every case.
LRESULT CQuillonView::OnViewCommand(WPARAM wParam, LPARAM lParam) {
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return 0;
  CMapManage& map = frame->m_MapManage;
  // Commands are forwarded with SendMessage, so each command handler finishes before this handler
  // continues.
  auto command = [this](UINT id) { SendMessage(WM_COMMAND, id, 0); };
  switch (static_cast<int>(lParam)) {
    case VIEW_LOAD_ALL:
      // Each pending flag becomes 0 when its load succeeds and 1 when it fails.
      m_bMapLoadPending = LoadMapLayers() ? 0 : 1;
      m_bSurveyLoadPending = LoadSurveyData() ? 0 : 1;
      break;
    case VIEW_LOAD_MAP: m_bMapLoadPending = LoadMapLayers() ? 0 : 1; break;
    case VIEW_LOAD_SURVEY: m_bSurveyLoadPending = LoadSurveyData() ? 0 : 1; break;
    case VIEW_ADD_POINT:
      // wParam must point to a MapPointItem that stays valid for the call. A zero wParam is
      // ignored.
      if (wParam) AddRecordedPoint(*reinterpret_cast<const MapPointItem*>(wParam));
      break;
    case VIEW_REDRAW: Redraw(map); break;
    case VIEW_ZOOM_IN: command(CMD_ZOOM_IN); break;
    case VIEW_ZOOM_OUT: command(CMD_ZOOM_OUT); break;
    case VIEW_FULL_EXTENT: command(CMD_ZOOM_FULL); break;
    case VIEW_PAN: command(CMD_PAN); break;
    case VIEW_JUMP_TO_POSITION: command(CMD_JUMP_TO_CURRENT); break;
    case VIEW_PERIMETER_AREA: command(CMD_PERIMETER_AREA); break;
    case VIEW_FEATURE_QUERY: command(CMD_PROPERTY_VIEW); break;
    case VIEW_SELECT_POINT_STAKEOUT: command(CMD_SELECT_POINT_STAKEOUT); break;
    case VIEW_STAKEOUT_TARGET: command(CMD_STAKEOUT_TARGET); break;
    case VIEW_STAKEOUT_PREVIOUS: command(CMD_STAKEOUT_PREVIOUS); break;
    case VIEW_STAKEOUT_NEXT: command(CMD_STAKEOUT_NEXT); break;
    case VIEW_STAKEOUT_OPTIONS: command(CMD_STAKEOUT_OPTION); break;
    case VIEW_ADD_STAKE: command(CMD_ADD_STAKE); break;
    case VIEW_DESIGN_HEIGHT:
      RunStakeoutRoadInputHeightDlg(frame->m_RoadwayStakeout.GetRoadTask(), frame->m_Project.GetDataPath());
      // Invalidate queues a repaint after the design height dialog closes.
      Invalidate();
      break;
    case VIEW_STAKEOUT_NEAREST: command(CMD_NEAREST_TARGET); break;
    case VIEW_STAKEOUT_FARTHEST: command(CMD_FARTHEST_TARGET); break;
    // Binds the stakeout layer to the task of the new work type. Types 11 and 22 keep the current
    // binding. Any other unlisted type binds a null task. The map is redrawn in every case.
    case VIEW_WORK_TYPE_CHANGED: {
      CStakeoutTask* task = nullptr;
      BOOL rebind = TRUE;
      switch (frame->m_nWorkType) {
        case 12: task = &frame->m_PointStakeout; break;
        case 13: task = &frame->m_LineStakeout; break;
        case 14: task = &frame->m_CurveStakeout; break;
        case 15: task = &frame->m_RoadwayStakeout; break;
        case 16: task = &frame->m_ElectricLine; break;
        case 17: task = &frame->m_MapFeatureStakeout; break;
        case 21: task = &frame->m_GeologyStakeout; break;
        case 11:
        case 22: rebind = FALSE; break;
        default: break;
      }
      if (rebind) m_StakeoutLayer.SetWorkMode(task);
      Redraw(map);
      break;
    }
    case VIEW_MESSAGE:
      // wParam is taken as the text of a warning box. Zero shows nothing.
      if (wParam) MessageBox(reinterpret_cast<const TCHAR*>(wParam), u"Warning", MB_ICONEXCLAMATION);
      break;
    case VIEW_ENTITY_ADD:
      if (wParam) {
        // The entity pointer is handed to the entity layer, and the map is redrawn only when
        // wParam is nonzero.
        m_EntityLayer.AddEntity(reinterpret_cast<CEntity*>(wParam));
        Redraw(map);
      }
      break;
    case VIEW_ENTITY_SEGMENT:
      // Only the newest segment is drawn straight onto the client DC, without redrawing the map.
      if (frame->m_pCollectEntity) {
        CClientDC dc(this);
        frame->m_pCollectEntity->DrawLastSegment(&dc, &map.m_MapConvert);
      }
      break;
    case VIEW_ENTITY_REMOVE:
      // wParam is read as an entity id. Zero and negative values are ignored.
      if (static_cast<long>(wParam) > 0) m_EntityLayer.RemoveEntity(static_cast<long>(wParam));
      break;
    case VIEW_ENTITY_UPDATE:
      // The map is redrawn only when UpdateEntity reports success.
      if (wParam && m_EntityLayer.UpdateEntity(reinterpret_cast<CEntity*>(wParam))) Redraw(map);
      break;
    case VIEW_STAKEOUT_BACK_TEN: StepTargetBackTen(); break;
    case VIEW_STAKEOUT_FORWARD_TEN: StepTargetForwardTen(); break;
    case VIEW_EXISTING_LINE_75: ContinueLineToLastPoint(); break;
    case VIEW_EXISTING_LINE_76: SetPerpendicularAuxiliaryLine(); break;
    case VIEW_ANGLE_BISECTOR: {
      CArray<SurveyCoord, const SurveyCoord&> corners;
      // m_arrToolPoints is replaced and the bisector staked only when the dialog returns IDOK.
      if (RunWorkElectricJPointLibDlg(corners) == IDOK) {
        m_arrToolPoints.Copy(corners);
        StakeAngleBisector();
      }
      break;
    }
    case VIEW_PEN_TOOL_72:
    case VIEW_PEN_TOOL_73:
    case VIEW_PEN_TOOL_74:
    // The lParam value itself is passed to SetPenMode. OnLButtonUp compares m_nPenMode against 72,
    // 73, 74 and 77 when a pick ends.
    case VIEW_PEN_TOOL_77: SetPenMode(static_cast<int>(lParam)); break;
    default: break;
  }
  return 0;
}

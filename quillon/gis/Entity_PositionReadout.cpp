/*
 * Helpers for the feature position dialogs. CEntity_PositionReadout fills two two-column lists
 * from each fix: one with fix quality, one with coordinates and stakeout values. The free
 * functions build vertices from an averaged fix or an offset tool result, free a vertex together
 * with its record, and edit the GIS store condition. CEntity_PositionVertices keeps the caller's
 * lent vertices apart from those made during a session, so only made ones are deleted when dropped
 * or abandoned. Init must run first; until then the Show and Clear methods do nothing.
 */
#include "gis/Entity_PositionReadout.h"

#include <algorithm>
#include <memory>

#include "common/AngleText.h"
#include "coordsys/BaseChangeCorrect.h"
#include "gis/Entity_Position_ConditionDlg.h"
#include "gis/Entity_Position_ModeDlg.h"
#include "project/PointManage.h"
#include "receiver/AntennaHeights.h"
#include "record/RecordConfig.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/tools/ToolCalculateOffset1PtDirectionDistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2AngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset2Pt2DistanceDlg.h"
#include "stakeout/tools/ToolCalculateOffset2PtDistanceAngleDlg.h"
#include "stakeout/tools/ToolCalculateOffset4PtDlg.h"

namespace entitypos {

namespace {

// Row indexes of the state list, in the order Init inserts kStateTitles.
enum StateRow { ROW_RECORD, ROW_STATE, ROW_HRMS, ROW_VRMS, ROW_AGE, ROW_PDOP, ROW_DATE, ROW_TIME };
// Row indexes of the position list, which must match the order of kPositionTitles.
enum PositionRow { ROW_X, ROW_Y, ROW_H, ROW_B, ROW_L, ROW_HEIGHT, ROW_OFFSET, ROW_MILEAGE };

const char16_t* const kStateTitles[] = {u"记录", u"状态", u"HRMS", u"VRMS", u"延迟", u"PDOP", u"日期", u"时间"};
const char16_t* const kPositionTitles[] = {u"坐标x", u"坐标y", u"坐标h", u"纬度", u"经度", u"高程", u"偏距", u"里程"};

CString Fmt4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}

// The stakeout values of the work type: offset (or distance) and mileage,
// empty where the task names none or has no target.
void StakeoutValues(CString& offset, CString& mileage) {
  CMainFrame* frame = g_pMainFrame;
  // Point and screen-point stakeout share the guidance type and differ only in which task is read.
  switch (frame->m_nWorkType) {
    case WORK_SCREEN_POINT_STAKEOUT:
    case WORK_POINT_STAKEOUT: {
      const Stakeout_PointGuidance g =
          (frame->m_nWorkType == WORK_POINT_STAKEOUT ? frame->m_PointStakeout : frame->m_ScreenPointStakeout)
              .GetGuidance();
      // Point and curve tasks give a distance, shown in the offset row, and no mileage.
      if (g.HasTarget) offset = Fmt4(g.Distance);
      break;
    }
    case WORK_LINE_STAKEOUT:
    // Electric survey reads m_ElectricLine with the same guidance as line stakeout.
    case WORK_ELECTRIC_SURVEY: {
      const Stakeout_LineGuidance g =
          (frame->m_nWorkType == WORK_LINE_STAKEOUT ? frame->m_LineStakeout : frame->m_ElectricLine).GetGuidance();
      if (g.HasTarget) {
        offset = Fmt4(g.Offset);
        mileage = Fmt4(g.Mileage);
      }
      break;
    }
    case WORK_CURVE_STAKEOUT: {
      const Stakeout_CurveGuidance g = frame->m_CurveStakeout.GetGuidance();
      if (g.HasTarget) offset = Fmt4(g.Distance);
      break;
    }
    case WORK_ROAD_STAKEOUT: {
      // The road shows its values with or without a target.
      const Stakeout_RoadGuidance g = frame->m_RoadwayStakeout.GetRoadTask().GetGuidance();
      offset = Fmt4(g.Offset);
      mileage = Fmt4(g.Mileage);
      break;
    }
    // Other work types leave both strings empty, so the two rows are blanked.
    default:
      break;
  }
}

}  // namespace

void CEntity_PositionReadout::Init(CColorListCtrl& state, CListCtrl& position) {
  m_pState = &state;
  m_pPosition = &position;
  const int scale = g_ScreenMetrics[1];
  // A 1-by-18 image list set on both lists makes each row at least 18 pixels high.
  m_RowHeight.Create(1, 18, ILC_COLOR24, 1, 1);
  CListCtrl* lists[2] = {&state, &position};
  for (CListCtrl* list : lists) {
    list->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP);
    list->SetImageList(&m_RowHeight, LVSIL_SMALL);
    list->InsertColumn(0, u"标题", LVCFMT_CENTER, 80 * scale);
    list->InsertColumn(1, u"内容", LVCFMT_LEFT, 125 * scale);
  }
  // Each title goes in column 0 and "?" in column 1 until the first fix arrives.
  for (const char16_t* title : kStateTitles) state.SetItemText(state.InsertItem(state.GetItemCount(), title), 1, u"?");
  for (const char16_t* title : kPositionTitles)
    position.SetItemText(position.InsertItem(position.GetItemCount(), title), 1, u"?");
}

void CEntity_PositionReadout::ShowPosition(const CGPSPositionData& fix, const CPositionSmooth& smooth) {
  // Does nothing before Init; m_pPosition is set there together with m_pState.
  if (!m_pState) return;
  const StoreCondition cond = smooth.GetStoreCondition();
  CColorListCtrl& s = *m_pState;
  // Redraw is suspended while the rows change, so the list repaints once.
  s.SetRedraw(FALSE);
  CString text;
  // Shows samples gathered against samples needed, e.g. "<3/10>".
  text.Format(u"<%d/%d>", smooth.GetCount(), cond.SmoothNumber);
  s.SetItemText(ROW_RECORD, 1, text);
  s.SetItemBkColor(ROW_RECORD, kWhite);
  text.Format(u"<%d/%d>%s", fix.SatellitesLocked, fix.SatellitesTracked, fix.PosState.GetString());
  s.SetItemText(ROW_STATE, 1, text);
  // Each quality row turns red when its value fails the store condition, showing which limit
  // blocks recording.
  s.SetItemBkColor(ROW_STATE, CPositionSmooth::CheckPosState(fix.PosType, cond.PosState) ? kWhite : kRed);
  s.SetItemText(ROW_HRMS, 1, Fmt4(fix.HRMS));
  s.SetItemBkColor(ROW_HRMS, CPositionSmooth::IsWithinLimit(fix.HRMS, cond.HRMS) ? kWhite : kRed);
  s.SetItemText(ROW_VRMS, 1, Fmt4(fix.VRMS));
  s.SetItemBkColor(ROW_VRMS, CPositionSmooth::IsWithinLimit(fix.VRMS, cond.VRMS) ? kWhite : kRed);
  text.Format(u"%d", fix.PosDelay);
  s.SetItemText(ROW_AGE, 1, text);
  // Red when the delay exceeds the allowed age: AgeOfDiff 5 and PosDelay 7 give -2, so red; equal
  // values stay white.
  s.SetItemBkColor(ROW_AGE, cond.AgeOfDiff - fix.PosDelay < 0 ? kRed : kWhite);
  s.SetItemText(ROW_PDOP, 1, Fmt4(fix.PDOP));
  text.Format(u"%d-%d-%d", fix.LocalDate.Year, fix.LocalDate.Month, fix.LocalDate.Day);
  s.SetItemText(ROW_DATE, 1, text);
  text.Format(u"%d:%d:%.2f", fix.LocalTime.Hour, fix.LocalTime.Minute, fix.LocalTime.Second);
  s.SetItemText(ROW_TIME, 1, text);
  s.SetRedraw(TRUE);

  CListCtrl& p = *m_pPosition;
  p.SetRedraw(FALSE);
  p.SetItemText(ROW_X, 1, Fmt4(fix.Grid.x));
  p.SetItemText(ROW_Y, 1, Fmt4(fix.Grid.y));
  p.SetItemText(ROW_H, 1, Fmt4(fix.Grid.h));
  p.SetItemText(ROW_B, 1, AngleToString(fix.CorrectedPosition.B, ANGLE_FORMAT_PACKED_DMS, 6));
  p.SetItemText(ROW_L, 1, AngleToString(fix.CorrectedPosition.L, ANGLE_FORMAT_PACKED_DMS, 6));
  p.SetItemText(ROW_HEIGHT, 1, Fmt4(fix.CorrectedPosition.H));
  CString offset, mileage;
  StakeoutValues(offset, mileage);
  p.SetItemText(ROW_OFFSET, 1, offset);
  p.SetItemText(ROW_MILEAGE, 1, mileage);
  p.SetRedraw(TRUE);
}

void CEntity_PositionReadout::ShowRecordState(const CString& text, BOOL ok, const CPositionSmooth& smooth) {
  if (!m_pState) return;
  CString row;
  // The record row keeps the count prefix used by ShowPosition, with the caller's text after it.
  row.Format(u"<%d/%d>%s", smooth.GetCount(), smooth.GetStoreCondition().SmoothNumber, text.GetString());
  m_pState->SetItemText(ROW_RECORD, 1, row);
  m_pState->SetItemBkColor(ROW_RECORD, ok ? kWhite : kRed);
}

void CEntity_PositionReadout::Clear() {
  if (!m_pState) return;
  // Blanks only column 1; the titles remain, so Show can fill the same rows again.
  for (int i = 0; i < m_pState->GetItemCount(); ++i) m_pState->SetItemText(i, 1, u"");
  for (int i = 0; i < m_pPosition->GetItemCount(); ++i) m_pPosition->SetItemText(i, 1, u"");
}

// Calls the global function with the main frame's receiver manager.
AntennaData ReceiverAntennaModel() { return ::ReceiverAntennaModel(&g_pMainFrame->m_GPSManage); }

PointGPSData* MakeAveragedVertex(const CGPSPositionData& average, const Config_Antenna& antenna) {
  CMainFrame* frame = g_pMainFrame;
  // Both objects stay in unique_ptrs until the end so nothing leaks if a step throws; the caller
  // owns the returned vertex and its record and frees them with DeleteVertex.
  auto vertex = std::make_unique<PointGPSData>();
  vertex->CODE = u"GPS";
  vertex->CoordinateType = 0;
  vertex->PointType = POINTTYPE_SURVEY;
  vertex->DeleteSign = 0;
  vertex->North = average.Grid.x;
  vertex->East = average.Grid.y;
  vertex->Height = average.Grid.h;
  vertex->Latitude = average.CorrectedPosition.B;
  vertex->Longitude = average.CorrectedPosition.L;
  vertex->Altitude = average.CorrectedPosition.H;
  // Vertex and record share an ID derived from the fix's UTC date and time.
  vertex->GPSID = CPointManage::GPSRowID(average.UTCDate, average.UTCTime);
  auto record = std::make_unique<GPSCoordinateData>();
  record->ID = vertex->GPSID;
  record->Sub_Index = 1;
  record->Sub_Total = 1;
  record->RecordMode = 5;
  record->InstrumentID = frame->m_GPSManage.m_ReplyParser.deviceInfo.serial;
  record->Antenna = antenna;
  record->Position = average;
  // The current base change correction is stored with the record.
  const BaseChangeCorrectParameter par = frame->m_BaseChangeCorrect.GetCorrectPar();
  record->BaseChangeCorrect_Latitude = par.DLatitude;
  record->BaseChangeCorrect_Longitude = par.DLongitude;
  record->BaseChangeCorrect_Altitude = par.DAltitude;
  record->BaseChangeCorrect_CorrectX = par.Dx;
  record->BaseChangeCorrect_CorrectY = par.Dy;
  record->BaseChangeCorrect_CorrectH = par.Dh;
  vertex->pGPSCoordinate = record.release();
  return vertex.release();
}

// Makes a calculated vertex from plane coordinates and converts them to geodetic ones through the
// frame's converter; no GPS record is attached here.
PointGPSData* MakeComputedVertex(double x, double y, double h, const CString& code) {
  auto vertex = std::make_unique<PointGPSData>();
  vertex->CODE = code;
  vertex->CoordinateType = 0;
  vertex->PointType = POINTTYPE_CALCULATE;
  vertex->DeleteSign = 0;
  vertex->North = x;
  vertex->East = y;
  vertex->Height = h;
  BLHCoord blh{};
  g_pMainFrame->m_CoordinateConvert.xyhToBLH(xyhCoord{x, y, h}, blh);
  vertex->Latitude = blh.B;
  vertex->Longitude = blh.L;
  vertex->Altitude = blh.H;
  return vertex.release();
}

void DeleteVertex(PointGPSData* vertex) {
  if (!vertex) return;
  // Frees the attached GPS record along with the vertex.
  delete vertex->pGPSCoordinate;
  delete vertex;
}

PointGPSData* RunOffsetTool(int index, CWnd* parent) {
  // Codes use the same index as the switch, so index 2 gives the 2Pt2Angle tool and code.
  static const char16_t* const kCodes[5] = {u"1PtDirectionDistance", u"2PtDistanceAngle", u"2Pt2Angle", u"2Pt2Distance",
                                            u"4Pt"};
  std::unique_ptr<CToolOffsetDlg> tool;
  switch (index) {
    case 0:
      tool = std::make_unique<CToolCalculateOffset1PtDirectionDistanceDlg>(parent);
      break;
    case 1:
      tool = std::make_unique<CToolCalculateOffset2PtDistanceAngleDlg>(parent);
      break;
    case 2:
      tool = std::make_unique<CToolCalculateOffset2Pt2AngleDlg>(parent);
      break;
    case 3:
      tool = std::make_unique<CToolCalculateOffset2Pt2DistanceDlg>(parent);
      break;
    case 4:
      tool = std::make_unique<CToolCalculateOffset4PtDlg>(parent);
      break;
    default:
      return nullptr;
  }
  tool->m_bUsePointMode = TRUE;
  // Cancel returns null, as an unknown index does; only an accepted tool gives a new vertex, which
  // the caller must free.
  if (tool->DoModal() != IDOK) return nullptr;
  return MakeComputedVertex(tool->m_dResultX, tool->m_dResultY, tool->m_dResultH, kCodes[index]);
}

INT_PTR EditGisCondition(CWnd* parent, BOOL mode, CPositionSmooth* smooth) {
  CRecordConfig& config = g_pMainFrame->m_RecordConfig;
  StoreCondition condition;
  INT_PTR result;
  // A nonzero mode edits through the mode dialog, zero through the condition dialog; both start
  // from the stored GIS condition.
  if (mode) {
    CEntity_Position_ModeDlg dlg(parent);
    dlg.m_StoreCondition = config.GetStoreCondition_GIS();
    result = dlg.DoModal();
    condition = dlg.m_StoreCondition;
  } else {
    CEntity_Position_ConditionDlg dlg(parent);
    dlg.m_StoreCondition = config.GetStoreCondition_GIS();
    result = dlg.DoModal();
    condition = dlg.m_StoreCondition;
  }
  // Only IDOK saves the condition to the record config and, if one is given, to the smoother; the
  // dialog's result is returned either way.
  if (result != IDOK) return result;
  config.SetStoreCondition_GIS(condition);
  if (smooth) smooth->SetStoreCondition(condition);
  return result;
}

namespace {
bool Holds(const CArray<PointGPSData*, PointGPSData*>& list, const PointGPSData* vertex) {
  for (INT_PTR i = 0; i < list.GetSize(); ++i)
    if (list[i] == vertex) return true;
  return false;
}
void Remove(CArray<PointGPSData*, PointGPSData*>& list, const PointGPSData* vertex) {
  // Walks backwards so RemoveAt does not skip adjacent duplicates.
  for (INT_PTR i = list.GetSize() - 1; i >= 0; --i)
    if (list[i] == vertex) list.RemoveAt(i);
}
}  // namespace

void CEntity_PositionVertices::Lend(const CArray<PointGPSData*, PointGPSData*>& lent) {
  // Keeps a copy of the caller's non-null pointers; these are never freed here.
  m_Lent.RemoveAll();
  for (INT_PTR i = 0; i < lent.GetSize(); ++i)
    if (lent[i]) m_Lent.Add(lent[i]);
}

PointGPSData* CEntity_PositionVertices::Made(PointGPSData* vertex) {
  // Records a vertex made during the session as owned; null passes through, so a cancelled tool's
  // result can be wrapped directly.
  if (vertex) m_Made.Add(vertex);
  return vertex;
}

void CEntity_PositionVertices::Drop(PointGPSData* vertex) {
  // Vertices not made here, such as lent ones, are left alone; a pointer dropped twice is freed
  // once.
  if (!vertex || !Holds(m_Made, vertex)) return;
  Remove(m_Made, vertex);
  DeleteVertex(vertex);
}

void CEntity_PositionVertices::Abandon(CArray<PointGPSData*, PointGPSData*>& list) {
  // Frees every made vertex and resets the caller's list to the lent pointers, undoing the
  // session's additions and removals.
  for (INT_PTR i = 0; i < m_Made.GetSize(); ++i) DeleteVertex(m_Made[i]);
  m_Made.RemoveAll();
  list.Copy(m_Lent);
}

void ReleaseReplacedVertices(const CArray<PointGPSData*, PointGPSData*>& oldList,
                             const CArray<PointGPSData*, PointGPSData*>& newList) {
  // Frees each old vertex, with its record, that is absent from the new list; vertices kept in the
  // new list survive.
  for (INT_PTR i = 0; i < oldList.GetSize(); ++i)
    if (oldList[i] && !Holds(newList, oldList[i])) DeleteVertex(oldList[i]);
}

}  // namespace entitypos

// The measuring and power-line pen tools of the map view: the points they
// work on are picked on the map's layers one tap at a time, shown as marks of
// the power-line task while they wait, and dropped when the tool is done.
// The angle bisector takes its corner from the J-stake library instead.
#include <cmath>
#include <vector>

#include "cartwell/MapManage.h"
#include "cartwell/MouseListenerManage.h"
#include "common/AngleText.h"
#include "common/GeometryHelpers.h"
#include "common/MapPointItem.h"
#include "design/LineLibrary.h"
#include "project/PointManage.h"
#include "project/Project.h"
#include "record/RecordConfig.h"
#include "shell/DialogPorts.h"
#include "shell/MainFrame.h"
#include "shell/QuillonView.h"
#include "stakeout/StakeoutTask_Line.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;

// Each layer that caught the pen point adds one pick (a point two layers
// show counts twice), to the tool's points and to the marks of the
// power-line task. TRUE once the tool has at least the picks it needs.
BOOL AddPicks(CQuillonView& view, const std::vector<CatchPointData>& caught, INT_PTR needed) {
  if (!caught.empty()) {
    CMainFrame& f = *g_pMainFrame;
    {
      auto lock = CMapManage::LockDrawing();
      for (const CatchPointData& pick : caught) {
        view.m_arrToolPoints.Add(pick.Point);
        f.m_ElectricLine.m_MarkedPoints.push_back(pick.Point.Coord);
      }
    }
    view.Invalidate(FALSE);
  }
  return view.m_arrToolPoints.GetSize() >= needed;
}

// The tool is done: the listener back to key 10 without a tool, the marks
// and picks dropped, no pen mode.
void FinishTool(CQuillonView& view) {
  CMainFrame& f = *g_pMainFrame;
  if (CMouseListenerManage* listeners = f.m_MapManage.GetMouseListenerManage())
    listeners->SetMouseListenerKey(MAP_LISTENER_KEY, MAP_OPERATE_NONE);
  {
    auto lock = CMapManage::LockDrawing();
    std::vector<xyhCoord>().swap(f.m_ElectricLine.m_MarkedPoints);
  }
  view.m_arrToolPoints.RemoveAll();
  view.m_nPenMode = -1;
  // The marks go from the screen with the next paint.
  if (view.GetSafeHwnd()) view.Invalidate(FALSE);
}

// The text of a point's identifier for its power-line record, from the
// controller's clock to the whole second.
CString OffsetPointId() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CString id;
  id.Format(u"OffsetPt_%d%02d%02d_%02d%02d%05.2f", static_cast<int>(now.wYear), static_cast<int>(now.wMonth),
            static_cast<int>(now.wDay), static_cast<int>(now.wHour), static_cast<int>(now.wMinute),
            static_cast<double>(now.wSecond));
  return id;
}

// An angle in radians brought into [0, 2 pi).
double Wrap(double a) {
  if (a < 0.0) a += 2.0 * kPi;
  if (a >= 2.0 * kPi) a -= 2.0 * kPi;
  return a;
}

}  // namespace

void CQuillonView::PickTwoPointDistance(CPoint point) {
  if (!AddPicks(*this, CatchCandidates(point), 2)) return;
  const xyhCoord a = m_arrToolPoints[0].Coord;
  const xyhCoord b = m_arrToolPoints[1].Coord;
  CString text;
  text.Format(u"两点直线距离为：%.3f米,高差为：%.3f米\r\n", std::hypot(b.x - a.x, b.y - a.y), std::fabs(a.h - b.h));
  MessageBox(text, u"Prompt", kWarning);
  FinishTool(*this);
}

void CQuillonView::PickPointToLineDistance(CPoint point) {
  if (!AddPicks(*this, CatchCandidates(point), 3)) return;
  const xyhCoord p1 = m_arrToolPoints[0].Coord, p2 = m_arrToolPoints[1].Coord, p3 = m_arrToolPoints[2].Coord;
  double fromP1 = 0.0, fromP2 = 0.0, along1 = 0.0, along2 = 0.0, offset = 0.0, turn = 0.0;
  if (!CalcPointToLine(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, fromP1, fromP2, along1, along2, offset, turn)) {
    offset = 0.0;
    turn = 0.0;
  }
  // A point on the line (turn 0) reads as a right turn of nothing.
  const CString angle = CString(turn < -1e-6 ? u"左偏:" : u"右偏:") + AngleToString(turn, ANGLE_FORMAT_SYMBOL_DMS, 4);
  CString text;
  text.Format(u"点到直线的距离为：%.3f米,%s\r\n", offset, angle.GetString());
  MessageBox(text, u"Prompt", kWarning);
  FinishTool(*this);
}

void CQuillonView::PickLineDeviation(CPoint point) {
  if (!AddPicks(*this, CatchCandidates(point), 3)) return;
  const xyhCoord p1 = m_arrToolPoints[0].Coord, p2 = m_arrToolPoints[1].Coord, p3 = m_arrToolPoints[2].Coord;
  double fromP1 = 0.0, fromP2 = 0.0, along1 = 0.0, along2 = 0.0, offset = 0.0, turn = 0.0;
  if (CalcPointToLine(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, fromP1, fromP2, along1, along2, offset, turn)) {
    CString text;
    text.Format(
        u"计算结果:\r\n起点距离:%.3fm\r\n终点距离:%.3fm\r\n起点垂距:%.3fm\r\n终点垂距:%.3fm\r\n偏离距离:%.3fm\r\n偏离角度:%s",
        fromP1, fromP2, along1, along2, offset, AngleToString(turn, ANGLE_FORMAT_PACKED_DMS, 6).GetString());
    MessageBox(text, u"Prompt", MB_OK | MB_ICONINFORMATION);
  } else {
    MessageBox(u"计算错误，请检查输入坐标！", u"Warning", kWarning);
  }
  FinishTool(*this);
}

void CQuillonView::PickOffsetPoint(CPoint point) {
  if (!AddPicks(*this, CatchCandidates(point), 1)) return;
  CMainFrame& f = *g_pMainFrame;
  const SurveyCoord start = m_arrToolPoints[0];
  const int format = f.m_Project.GetDataOption().Mode_Sub;
  LineLibraryItem line;
  const BOOL hasLine = f.m_ElectricLine.GetTarget(line);
  // The Daoheng record takes the power line's azimuth and stake names, so it
  // needs the line in every work type, not only in power-line survey.
  if (!hasLine && (f.m_nWorkType == WORK_ELECTRIC_SURVEY || format == 0)) {
    MessageBox(u"请先选择电力线！", u"Warning", kWarning);
    FinishTool(*this);
    return;
  }
  PointData offsetPoint;
  if (RunRecordPositionLineOffsetDlg(start, offsetPoint) != IDOK || (format != 0 && format != 1)) {
    FinishTool(*this);
    return;
  }

  ElectricDataDH dh;
  ElectricDataSW sw;
  PointData stored = offsetPoint;
  if (format == 0) {
    ElectricDHStoreRequest request;
    request.LastNames = f.m_ElectricLastPointName;
    request.Azimuth = LineAzimuth(line);
    request.Position = xyhCoord{offsetPoint.North, offsetPoint.East, offsetPoint.Height};
    if (RunRecordElectricSavePtDHDlg(request) != IDOK) {
      FinishTool(*this);
      return;
    }
    dh = request.Record;
    stored.NAME = request.Name;
    stored.CODE = request.Code;
    stored.EntityID = -1;
    dh.StartJ = line.StartPointName;
    dh.EndJ = line.EndPointName;
  } else {
    const CString proposed = NextPointName(f.m_ElectricLastPointName.szSWName, f.m_RecordConfig.GetPointNameAddStep());
    if (RunRecordElectricSavePtSW(proposed, CString(), sw) != IDOK) {
      FinishTool(*this);
      return;
    }
    stored.NAME = sw.Name;
    stored.CODE = sw.Code;
  }
  const CString id = OffsetPointId();
  stored.PointType = POINTTYPE_CALCULATE;
  // The power-line record finds its point by this identifier (the lists and
  // the exports join on it); without it the record would lose its position.
  stored.GPSID = id;
  dh.GPS_ID = id;
  sw.GPS_ID = id;
  if (!f.m_PointManage.AddPoint(stored)) {
    MessageBox(u"存储坐标数据失败！", u"Warning", kWarning);
    FinishTool(*this);
    return;
  }
  CString statement;
  if (format == 0 && !f.m_PointManage.AddElectricDataDH(dh, statement))
    MessageBox(u"存储道亨信息失败", u"Warning", kWarning);
  if (format == 1 && !f.m_PointManage.AddElectricDataSW(sw, statement))
    MessageBox(u"存储思维信息失败", u"Warning", kWarning);
  MapPointItem item;
  item.ID = stored.ID;
  item.Name = stored.NAME;
  item.Code = stored.CODE;
  item.x = stored.North;
  item.y = stored.East;
  item.h = stored.Height;
  SendMessage(WM_VIEW_COMMAND, reinterpret_cast<WPARAM>(&item), VIEW_ADD_POINT);
  FinishTool(*this);
}

void CQuillonView::StakeAngleBisector() {
  if (m_arrToolPoints.GetSize() < 3) {
    FinishTool(*this);
    return;
  }
  const xyhCoord p1 = m_arrToolPoints[0].Coord, p2 = m_arrToolPoints[1].Coord, p3 = m_arrToolPoints[2].Coord;
  // Directions from the corner P2 to its neighbours; the inner angle turns
  // from the first to the second.
  const double a1 = std::atan2(p1.y - p2.y, p1.x - p2.x);
  const double a3 = std::atan2(p3.y - p2.y, p3.x - p2.x);
  double inner = a3 - a1;
  if (inner < 0.0)
    inner += 2.0 * kPi;
  else if (inner > 2.0 * kPi)
    inner -= 2.0 * kPi;
  const double outer = 2.0 * kPi - inner;
  double fromP1 = 0.0, fromP2 = 0.0, along1 = 0.0, along2 = 0.0, offset = 0.0, turn = 0.0;
  CalcPointToLine(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, fromP1, fromP2, along1, along2, offset, turn);
  const CString deflection =
      CString(turn < 0.0 ? u"左偏 " : u"右偏 ") + AngleToString(turn, ANGLE_FORMAT_SYMBOL_DMS, 4);
  auto degrees = [](double radians) { return AngleToString(radians * 180.0 / kPi, ANGLE_FORMAT_SYMBOL_DMS, 4); };
  CString question;
  question.Format(u"偏角：%s\r\n内角度：%s,外角度：%s\r\n内角度平分：%s\r\n外角度平分：%s\r\n需要放样角平分线吗？\r\n",
                  deflection.GetString(), degrees(inner).GetString(), degrees(outer).GetString(),
                  degrees(inner / 2.0).GetString(), degrees(outer / 2.0).GetString());
  if (MessageBox(question, u"Prompt", MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
    // 50 m either side of the corner along the bisector: mileage 0 at the
    // corner, in the middle of the line.
    const double d1 = Wrap(a1 + inner / 2.0);
    const double d2 = Wrap(a3 + outer / 2.0);
    LineLibraryItem line;
    line.Name = u"角平分线";
    line.StartMileage = -50.0;
    line.Start = xyhCoord{p2.x + 50.0 * std::cos(d1), p2.y + 50.0 * std::sin(d1), 0.0};
    line.End = xyhCoord{p2.x + 50.0 * std::cos(d2), p2.y + 50.0 * std::sin(d2), 0.0};
    CMainFrame& f = *g_pMainFrame;
    {
      auto lock = CMapManage::LockDrawing();
      f.m_ComputedLineStakeout.SetTarget(line);
    }
    FitTargetLine_Computed();
    f.SetWorkType(WORK_COMPUTED_LINE_STAKEOUT, 0);
  }
  FinishTool(*this);
}

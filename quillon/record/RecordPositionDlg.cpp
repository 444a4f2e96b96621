/*
 * Runs the point recording dialog. The frame posts each fix here. An ordinary point averages those
 * fixes through m_Smooth until the store condition has enough epochs, while a control point is
 * sampled in timed rounds by the control-mode code. OnInitDialog registers this window with the
 * main frame for fixes and recording keys, builds the quality and position lists that ShowPosition
 * fills, and feeds in the opener's last fix. Changing the antenna height or mode recomputes the
 * phase-centre height and reduces a finished average again before it is shown. OnOK refuses an
 * invalid average, an empty visible name or a zero height under large tilt, replaces a preset code
 * key by its remark, and closes with the average left in m_Smooth.
 */
#include "record/RecordPositionDlg.h"

#include <cmath>

#include "common/AngleText.h"
#include "common/ExtendRemarkList.h"
#include "common/GeometryHelpers.h"
#include "project/Project.h"
#include "receiver/AntennaHeights.h"
#include "record/AntennaReduction.h"
#include "record/RecordRemarkDlg.h"
#include "res/RecordDialogs.h"
#include "shell/FixFields.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"
#include "stakeout/StakeoutTask_Curve.h"
#include "stakeout/StakeoutTask_Line.h"
#include "stakeout/StakeoutTask_Point.h"
#include "stakeout/StakeoutTask_Roadway.h"
#include "stakeout/tools/ToolDialogHelpers.h"
#include "tiltwise/InclineSensor_Position.h"

// Qt last: its keywords would clash with the names of the headers above.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

// The position message and the recording-key message reach this dialog only while the frame holds
// its handle, which OnInitDialog sets and OnDestroy clears.
BEGIN_MESSAGE_MAP(CRecordPositionDlg, CDialog)
  ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
  ON_MESSAGE(WM_USER + 808, OnHotKey)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(1010, OnStop)
  ON_BN_CLICKED(1014, OnRemarkPresets)
  ON_EN_CHANGE(1020, OnAntennaHeightChange)
  ON_CBN_SELCHANGE(1018, OnMeasureModeChange)
  ON_EN_CHANGE(1006, OnNameChange)
  ON_CBN_EDITCHANGE(1064, OnCodeEditChange)
  ON_CBN_SELCHANGE(1064, OnCodeSelChange)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
// The compensation type for which OnInitDialog adds the four tilt rows, ShowPosition fills them,
// OnOK checks the tilt and OnAntennaHeightChange redoes the pole-tip correction.
constexpr int kTiltCompensation = 2;

// Row order of the quality list as OnInitDialog inserts it; the tilt rows 7 to 10 exist only under
// tilt compensation and are addressed by number.
enum QualityRow { ROW_RECORD = 0, ROW_STATE = 1, ROW_RMS = 2, ROW_AGE = 3, ROW_PDOP = 4, ROW_DATE = 5, ROW_TIME = 6 };

CString Fmt4(double v) {
  CString s;
  s.Format(u"%.4f", v);
  return s;
}

// Gregorian leap rule; a month outside 1 to 12 gives 31 instead of indexing past the table.
int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

// "GPS_yymmdd_hhmmss" of a local time, the seconds rounded; a second that
// rounds to 60 is carried into the minute, hour and date.
CString AutoPointName(DateData date, TimeData time) {
  // Seconds round half up, so 59.5 becomes 60 and the carry below runs; 23:59:59.6 on the last day
  // of December becomes 00:00:00 on January 1 of the next year.
  int second = static_cast<int>(std::floor(time.Second + 0.5));
  int minute = time.Minute, hour = time.Hour, day = date.Day, month = date.Month, year = date.Year;
  if (second >= 60) {
    second -= 60;
    if (++minute >= 60) {
      minute = 0;
      if (++hour >= 24) {
        hour = 0;
        if (++day > DaysInMonth(year, month)) {
          day = 1;
          if (++month > 12) {
            month = 1;
            ++year;
          }
        }
      }
    }
  }
  CString name;
  // Subtracting 2000 gives the two-digit year for years 2000 to 2099.
  name.Format(u"GPS_%02d%02d%02d_%02d%02d%02d", year - 2000, month, day, hour, minute, second);
  return name;
}

// The open message box takes a recording key as its Enter. The window
// layer's synthetic keys go to the focused window of the program, which for
// a box is this dialog (its owner): there the Enter would run OK again
// under the box, so it is handed to the box itself.
void PressEnterOnOpenBox() {
  // The active modal widget is taken if it is a message box; otherwise the last visible message
  // box among the top-level widgets is used.
  QWidget* box = QApplication::activeModalWidget();
  if (!qobject_cast<QMessageBox*>(box)) {
    box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(w) && w->isVisible()) box = w;
  }
  if (!box) return;
  // Press and release are both sent synchronously so the box sees one complete key.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(box, &press);
  QApplication::sendEvent(box, &release);
}

}  // namespace

CRecordPositionDlg::CRecordPositionDlg(CWnd* parent) : CDialog(IDD_RECORD_POSITION, parent) {
  RegisterRecordDialogs();
}

// Re-enables the frame's hotkeys, which OnInitDialog turned off, and drops the key forwarding to
// this dialog.
CRecordPositionDlg::~CRecordPositionDlg() {
  if (!g_pMainFrame) return;
  g_pMainFrame->m_bHotkeyEnable = TRUE;
  g_pMainFrame->m_hWndKeyForward = nullptr;
}

// Nothing may be sent to the closed dialog: both registrations go with it.
void CRecordPositionDlg::OnDestroy() {
  // Each handle is cleared only while it still names this dialog, so a registration made since by
  // another window is left alone.
  if (g_pMainFrame) {
    if (g_pMainFrame->m_hWndPosition == GetSafeHwnd()) g_pMainFrame->m_hWndPosition = nullptr;
    if (g_pMainFrame->m_hWndKeyForward == GetSafeHwnd()) g_pMainFrame->m_hWndKeyForward = nullptr;
  }
  // The control timer is stopped whether or not a control point was measured.
  KillTimer(kControlTimer);
  CDialog::OnDestroy();
}

void CRecordPositionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Control(dx, 1006, m_editName);
  DDX_Control(dx, 1064, m_comboCode);
  DDX_Control(dx, 1020, m_editHeight);
  DDX_Control(dx, 1071, m_ListQuality);
  DDX_Control(dx, 1206, m_ListPosition);
  DDX_Text(dx, 1006, m_strName);
  DDX_CBString(dx, 1064, m_strCode);
  // The measure-mode combo is exchanged by selection index, not by text.
  DDX_CBIndex(dx, 1018, m_nMeasureMode);
  DDX_Text(dx, 1020, m_strMeasureHeight);
}

// The coordinate rows follow the rows the work type puts first: none in point
// survey, "△x", "△y", "△h" in point stakeout, "偏距" and "里程" otherwise.
int CRecordPositionDlg::FirstCoordinateRow() const {
  if (m_nWorkType == WORK_POINT_SURVEY) return 0;
  if (m_nWorkType == WORK_SCREEN_POINT_STAKEOUT || m_nWorkType == WORK_POINT_STAKEOUT) return 3;
  return 2;
}

BOOL CRecordPositionDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CMainFrame* frame = g_pMainFrame;
  // With the frame's hotkeys off and keys forwarded here, the recording keys arrive at OnHotKey
  // instead of acting in the frame.
  frame->m_bHotkeyEnable = FALSE;
  frame->m_hWndKeyForward = GetSafeHwnd();
  tools::SetUpToolFrame(*this, m_btnOK, m_btnCancel);
  // With m_bHideNameCode 1 the name, code and preset controls are hidden; OnOK then skips its
  // empty-name check.
  if (m_bHideNameCode == 1)
    for (int id : {1006, 1064, 1044, 1013, 1014}) GetDlgItem(id)->ShowWindow(SW_HIDE);
  // From here the frame posts WM_POSITION_UPDATE to this window.
  frame->m_hWndPosition = GetSafeHwnd();
  m_nWorkType = frame->m_nWorkType;
  m_nCompensationType = frame->m_Project.GetWorkOption().CompensationType;

  const int scale = g_ScreenMetrics[1];
  // The image list, one pixel wide and 18 high, is set on both lists; a list view sizes its rows
  // to its small images.
  m_ImageList.Create(1, 18, ILC_COLOR24, 1, 1);
  for (CColorListCtrl* list : {&m_ListQuality, &m_ListPosition}) {
    list->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
    list->SetImageList(&m_ImageList, LVSIL_SMALL);
    list->InsertColumn(0, u"标题", LVCFMT_CENTER, 80 * scale);
    list->InsertColumn(1, u"内容", LVCFMT_LEFT, 125 * scale);
  }
  std::vector<const char16_t*> quality = {u"记录", u"状态", u"HRMS/VRMS", u"延迟", u"PDOP", u"日期", u"时间"};
  // These four become quality rows 7 to 10, which ShowPosition fills by number.
  if (m_nCompensationType == kTiltCompensation)
    quality.insert(quality.end(), {u"倾斜角度", u"倾斜改正x", u"倾斜改正y", u"倾斜改正h"});
  for (const char16_t* title : quality) {
    const int row = m_ListQuality.InsertItem(m_ListQuality.GetItemCount(), title);
    m_ListQuality.SetItemText(row, 1, u"?");
  }
  // Point stakeout gives 9 position rows with 坐标x at row 3, line, curve or road work 8 rows with
  // it at row 2, and point survey 6 rows: the same offsets FirstCoordinateRow returns.
  std::vector<const char16_t*> position;
  if (m_nWorkType == WORK_SCREEN_POINT_STAKEOUT || m_nWorkType == WORK_POINT_STAKEOUT)
    position = {u"△x", u"△y", u"△h"};
  else if (m_nWorkType != WORK_POINT_SURVEY)
    position = {u"偏距", u"里程"};
  position.insert(position.end(), {u"坐标x", u"坐标y", u"坐标h", u"纬度", u"经度", u"高程"});
  for (const char16_t* title : position) {
    const int row = m_ListPosition.InsertItem(m_ListPosition.GetItemCount(), title);
    m_ListPosition.SetItemText(row, 1, u"?");
  }

  // The controls start from the opener's antenna record; the height text has four decimals.
  m_nMeasureMode = m_Antenna.MeasureMode;
  m_strMeasureHeight.Format(u"%.4f", m_Antenna.MeasureHeight);
  FillCodeList();
  UpdateData(FALSE);
  // Stop is enabled but hidden and OK shown until AddEpoch reports that collecting has begun.
  GetDlgItem(1010)->EnableWindow(TRUE);
  GetDlgItem(1010)->ShowWindow(SW_HIDE);
  m_btnOK.ShowWindow(SW_SHOW);
  m_btnOK.EnableWindow(TRUE);

  // The fix of the moment the command was given; its opener has tested it.
  AddEpoch(m_LastFix, FALSE);
  // A control point (kind 1) copies the store condition for its rounds and starts the one-second
  // timer that drives ControlTick; OnPositionUpdate then only shows new fixes and does not average
  // them.
  if (m_Smooth.GetPointKind() == 1) {
    m_ControlCondition = m_Smooth.GetStoreCondition();
    SetTimer(kControlTimer, 1000, nullptr);
  }
  // Collection starts only when the averager still lacks epochs, for instance when the condition
  // asks for more than the one just added.
  if (!m_Smooth.IsEnough()) m_Smooth.Start(0);
  m_bInitialised = TRUE;
  return TRUE;
}

// Only the preset keys are listed; OnOK swaps a matching key for its remark.
void CRecordPositionDlg::FillCodeList() {
  m_comboCode.ResetContent();
  const CExtendRemarkList& remarks = g_pMainFrame->m_ExtendRemarkList;
  for (int i = 0; i < remarks.GetCount(); ++i) m_comboCode.AddString(remarks.GetRemark(i).key);
}

// Only a new fix is averaged; the satellite notification carries the same
// fix again and only refreshes the lists.
LRESULT CRecordPositionDlg::OnPositionUpdate(WPARAM wParam, LPARAM lParam) {
  // Once the averager stops collecting, messages are ignored, so the finished average stays on
  // screen.
  if (!m_Smooth.IsCollecting() || !wParam) return 0;
  // wParam points at a fix owned by the sender; it is copied before anything else.
  const CGPSPositionData fix = *reinterpret_cast<const CGPSPositionData*>(wParam);
  if (lParam != POSITION_NEW_FIX) {
    ShowPosition(fix);
    return 0;
  }
  // Kept for the control timer, for OnOK's tilt check and for the report's file name.
  m_LastFix = fix;
  if (m_Smooth.GetPointKind() == 1)
    ShowPosition(fix);
  else
    AddEpoch(fix, TRUE);
  return 0;
}

// TRUE shows Stop and hides OK; FALSE does the reverse and enables OK.
void CRecordPositionDlg::ShowButtons(BOOL collecting) {
  CWnd* stop = GetDlgItem(1010);
  stop->EnableWindow(collecting);
  stop->ShowWindow(collecting ? SW_SHOW : SW_HIDE);
  m_btnOK.ShowWindow(collecting ? SW_HIDE : SW_SHOW);
  if (!collecting) m_btnOK.EnableWindow(TRUE);
}

void CRecordPositionDlg::SetRow(CColorListCtrl& list, int row, const CString& text) { list.SetItemText(row, 1, text); }

void CRecordPositionDlg::SetRow(CColorListCtrl& list, int row, const CString& text, COLORREF colour) {
  list.SetItemText(row, 1, text);
  list.SetItemBkColor(row, colour);
}

BOOL CRecordPositionDlg::AddEpoch(CGPSPositionData fix, BOOL check) {
  // The fix is shown before the test, so a rejected fix is still visible and its rejection then
  // overwrites the record row in red.
  ShowPosition(fix);
  const int smoothNumber = m_Smooth.GetStoreCondition().SmoothNumber;
  CString text;
  if (!m_Smooth.AddPosition(fix, check)) {
    text.Format(u"<%d/%d>%s", m_Smooth.GetCount(), smoothNumber, u"超过限制！");
    SetRow(m_ListQuality, ROW_RECORD, text, kRed);
    return FALSE;
  }
  // With enough epochs the average is reduced to the height now typed and shown in place of the
  // last fix; with SmoothNumber 5 the fifth accepted fix shows "<5/5>采集完成！".
  if (m_Smooth.IsEnough()) {
    ShowButtons(FALSE);
    if (m_Smooth.GetAveragePosition().Valid) {
      RefreshAntenna();
      ApplyAntennaToAverage();
      ShowPosition(m_Smooth.GetAveragePosition());
    }
    text.Format(u"<%d/%d>%s", m_Smooth.GetCount(), smoothNumber, u"采集完成！");
    SetRow(m_ListQuality, ROW_RECORD, text, kWhite);
  } else if (m_Smooth.GetCount() > 0) {
    ShowButtons(TRUE);
  }
  return TRUE;
}

void CRecordPositionDlg::ShowPosition(CGPSPositionData fix) {
  CMainFrame* frame = g_pMainFrame;
  // The controls are read first, so a name or code being typed is not lost when the members are
  // written back to the controls at the end.
  UpdateData(TRUE);
  m_ListQuality.SetRedraw(FALSE);
  // Automatic naming replaces the name on every call, whether or not it was edited.
  if (m_bAutoName == 1) m_strName = AutoPointName(fix.LocalDate, fix.LocalTime);

  const StoreCondition cond = m_Smooth.GetStoreCondition();
  const BOOL control = m_Smooth.GetPointKind() == 1;
  CString text;
  // In control mode the record row carries ControlTick's progress and the state row its wait
  // texts, so the state row is overwritten here only when the state fails.
  if (!control) {
    text.Format(u"<%d/%d>", m_Smooth.GetCount(), cond.SmoothNumber);
    SetRow(m_ListQuality, ROW_RECORD, text, kWhite);
  }
  const BOOL stateOk = CPositionSmooth::CheckPosState(fix.PosType, cond.PosState);
  text.Format(u"<%d/%d>%s", fix.SatellitesLocked, fix.SatellitesTracked, fix.PosState.GetString());
  if (!control || !stateOk) SetRow(m_ListQuality, ROW_STATE, text);
  m_ListQuality.SetItemBkColor(ROW_STATE, stateOk ? kWhite : kRed);
  text.Format(u"%.4f/%.4f", fix.HRMS, fix.VRMS);
  // The RMS row turns red only when HRMS and VRMS both exceed their limits; one failing leaves it
  // white.
  const BOOL bothFail =
      !CPositionSmooth::IsWithinLimit(fix.HRMS, cond.HRMS) && !CPositionSmooth::IsWithinLimit(fix.VRMS, cond.VRMS);
  SetRow(m_ListQuality, ROW_RMS, text, bothFail ? kRed : kWhite);
  text.Format(u"%d", fix.PosDelay);
  // Red when the delay exceeds AgeOfDiff, for example 3 against a limit of 2.
  SetRow(m_ListQuality, ROW_AGE, text, fix.PosDelay > cond.AgeOfDiff ? kRed : kWhite);
  SetRow(m_ListQuality, ROW_PDOP, Fmt4(fix.PDOP));
  text.Format(u"%d-%d-%d", fix.LocalDate.Year, fix.LocalDate.Month, fix.LocalDate.Day);
  SetRow(m_ListQuality, ROW_DATE, text);
  text.Format(u"%d:%d:%.2f", fix.LocalTime.Hour, fix.LocalTime.Minute, fix.LocalTime.Second);
  SetRow(m_ListQuality, ROW_TIME, text);
  if (m_nCompensationType == kTiltCompensation) {
    CInclineSensor_Position& sensor = frame->m_InclineSensor;
    const SensorRecord& now = frame->m_CurrentPosition.Sensor;
    // The tilt from vertical is 90 minus the pole's angle to the horizontal, so 87 shows 3
    // degrees; it uses the frame's current sensor reading, not the shown fix's.
    SetRow(m_ListQuality, 7, AngleToString(90.0 - sensor.GetAngleofPoletoHorizontal(now.Pitch, now.Roll), 0, 6));
    SetRow(m_ListQuality, 8, Fmt4(FixTiltOffsetX(fix)));
    SetRow(m_ListQuality, 9, Fmt4(FixTiltOffsetY(fix)));
    SetRow(m_ListQuality, 10, Fmt4(FixTiltOffsetH(fix)));
  }
  m_ListQuality.SetRedraw(TRUE);

  m_ListPosition.SetRedraw(FALSE);
  const int first = FirstCoordinateRow();
  const double values[3] = {fix.Grid.x, fix.Grid.y, fix.Grid.h};
  for (int i = 0; i < 3; ++i) SetRow(m_ListPosition, first + i, Fmt4(values[i]));
  SetRow(m_ListPosition, first + 3, AngleToString(fix.CorrectedPosition.B, 0, 6));
  SetRow(m_ListPosition, first + 4, AngleToString(fix.CorrectedPosition.L, 0, 6));
  SetRow(m_ListPosition, first + 5, Fmt4(fix.CorrectedPosition.H));

  // Stakeout hints: the task's values for the fix shown (the average once
  // it is made), which is the fix stored, not for the fixes that arrive
  // while the dialog is open. A name or code the user has not touched
  // follows the task.
  CString offset, mileage;
  switch (m_nWorkType) {
    case WORK_SCREEN_POINT_STAKEOUT:
    case WORK_POINT_STAKEOUT: {
      const Stakeout_PointGuidance g = (m_nWorkType == WORK_POINT_STAKEOUT ? frame->m_PointStakeout
                                                                            : frame->m_ScreenPointStakeout)
                                           .GuidanceFor(fix);
      const double d[3] = {g.dN, g.dE, g.dH};
      for (int i = 0; i < 3; ++i) SetRow(m_ListPosition, i, g.Valid ? Fmt4(d[i]) : CString(u"?"));
      // A point target sets only the name; the code is left as it is.
      if (g.HasTarget && !m_bNameEdited) m_strName = g.Target.NAME;
      break;
    }
    case WORK_LINE_STAKEOUT:
    case WORK_ELECTRIC_SURVEY:
    case WORK_COMPUTED_LINE_STAKEOUT: {
      const CStakeoutTask_Line& task = m_nWorkType == WORK_LINE_STAKEOUT      ? frame->m_LineStakeout
                                       : m_nWorkType == WORK_ELECTRIC_SURVEY ? frame->m_ElectricLine
                                                                              : frame->m_ComputedLineStakeout;
      const Stakeout_LineGuidance g = task.GuidanceFor(fix);
      if (g.Valid) {
        offset = Fmt4(g.Offset);
        mileage = Fmt4(g.Mileage);
        // An untouched code takes the mileage text, for example "125.3000".
        if (!m_bCodeEdited) m_strCode = mileage;
      }
      break;
    }
    case WORK_CURVE_STAKEOUT: {
      const Stakeout_CurveGuidance g = frame->m_CurveStakeout.GuidanceFor(fix);
      // A curve target sets name and code even when its distance is not valid.
      if (g.HasTarget) {
        if (g.Valid) offset = Fmt4(g.Distance);
        if (!m_bNameEdited) m_strName = g.TargetName;
        if (!m_bCodeEdited) m_strCode = g.TargetCode;
      }
      break;
    }
    case WORK_ROAD_STAKEOUT: {
      const Stakeout_RoadGuidance g = frame->m_RoadwayStakeout.RoadGuidanceFor(fix);
      if (g.Valid) {
        offset = Fmt4(g.Offset);
        mileage = Fmt4(g.Mileage);
        if (!m_bCodeEdited) m_strCode = mileage;
      }
      break;
    }
    default:
      break;
  }
  // For every work type other than the point ones, rows 0 and 1 are written, and the empty strings
  // blank them when there is no valid guidance.
  if (m_nWorkType != WORK_POINT_SURVEY && m_nWorkType != WORK_SCREEN_POINT_STAKEOUT &&
      m_nWorkType != WORK_POINT_STAKEOUT) {
    SetRow(m_ListPosition, 0, offset);
    SetRow(m_ListPosition, 1, mileage);
  }
  m_ListPosition.SetRedraw(TRUE);
  // Name and code go straight to the controls; the members keep the same values for OnOK.
  SetDlgItemText(1006, m_strName);
  m_comboCode.SetWindowText(m_strCode);
}

void CRecordPositionDlg::RefreshAntenna() {
  UpdateData(TRUE);
  m_Antenna.MeasureMode = m_nMeasureMode;
  // The text is parsed with _tstof, so a text that is not a number gives 0; the phase-centre
  // height then comes from the receiver's antenna model, the mode and that height.
  m_Antenna.MeasureHeight = _tstof(m_strMeasureHeight);
  m_Antenna.AntennaHeight = CalcAntennaHeight(ReceiverAntennaModel(&g_pMainFrame->m_GPSManage), m_Antenna.MeasureMode,
                                              m_Antenna.MeasureHeight);
}

void CRecordPositionDlg::ApplyAntennaToAverage() {
  CGPSPositionData& avg = m_Smooth.AverageRef();
  // Does nothing until an average exists.
  if (!avg.Valid) return;
  // A tilted pole's tip moves along the pole, not straight down: a tilted
  // average is placed again for the new length, as the frame would place it.
  ReduceToAntennaHeight(*g_pMainFrame, avg, m_Antenna.AntennaHeight);
}

BOOL CRecordPositionDlg::RecomputeTilt() {
  // On failure the warning is shown and FALSE returned; the caller then skips showing the average.
  if (!RetiltToAntennaHeight(*g_pMainFrame, m_Smooth.AverageRef(), m_Antenna.AntennaHeight)) {
    MessageBox(u"计算倾斜改正错误！", u"Warning", MB_OK | MB_ICONSTOP);
    return FALSE;
  }
  return TRUE;
}

void CRecordPositionDlg::OnMeasureModeChange() {
  // The guard skips the notifications raised while OnInitDialog fills the controls.
  if (!m_bInitialised) return;
  RefreshAntenna();
  // Only a finished average is reduced again; during collection the new height is applied when
  // AddEpoch completes.
  if (!m_Smooth.IsCollecting() && m_Smooth.GetAveragePosition().Valid) {
    ApplyAntennaToAverage();
    ShowPosition(m_Smooth.GetAveragePosition());
  }
  m_btnOK.SetFocus();
  UpdateData(FALSE);
}

void CRecordPositionDlg::OnAntennaHeightChange() {
  if (!m_bInitialised) return;
  RefreshAntenna();
  if (!m_Smooth.IsCollecting() && m_Smooth.GetAveragePosition().Valid) {
    // A tilt-compensated average gets its pole-tip correction redone; if that fails the handler
    // returns without showing the average or moving the focus.
    if (m_Smooth.GetAveragePosition().CompensationType == kTiltCompensation) {
      if (!RecomputeTilt()) return;
    } else {
      ApplyAntennaToAverage();
    }
    ShowPosition(m_Smooth.GetAveragePosition());
  }
  m_btnOK.SetFocus();
  UpdateData(FALSE);
}

void CRecordPositionDlg::OnNameChange() {
  // Once set, the stakeout guidance in ShowPosition stops replacing the name.
  if (m_bInitialised) m_bNameEdited = 1;
}

void CRecordPositionDlg::OnCodeEditChange() {
  if (m_bInitialised) m_bCodeEdited = 1;
}

void CRecordPositionDlg::OnCodeSelChange() {
  const int index = m_comboCode.GetCurSel();
  if (index < 0) return;
  CString chosen;
  m_comboCode.GetLBText(index, chosen);
  // Picking the entry already equal to m_strCode is not an edit, so the code keeps following the
  // task.
  if (chosen != m_strCode) m_bCodeEdited = 1;
}

// The presets are saved as they are edited, and the list dialog has no OK
// of its own here: the keys are taken again however it was closed.
void CRecordPositionDlg::OnRemarkPresets() {
  // Reads the controls so the typed code survives ResetContent in FillCodeList and can be written
  // back afterwards.
  UpdateData(TRUE);
  CRecordRemarkDlg dlg(this);
  dlg.DoModal();
  FillCodeList();
  m_comboCode.SetWindowText(m_strCode);
}

void CRecordPositionDlg::OnStop() {
  CWnd* stop = GetDlgItem(1010);
  stop->EnableWindow(FALSE);
  stop->ShowWindow(SW_HIDE);
  m_btnOK.ShowWindow(SW_SHOW);
  const BOOL control = m_Smooth.GetPointKind() == 1;
  // For a control point the timer stops and EndRound closes the unfinished round, so its accepted
  // samples still enter the average.
  if (control) {
    KillTimer(kControlTimer);
    EndRound();
  }
  // If Finish fails, Stop stays hidden and OK shown, but nothing is recomputed or reported.
  if (!m_Smooth.Finish()) return;
  RefreshAntenna();
  ApplyAntennaToAverage();
  ShowPosition(m_Smooth.GetAveragePosition());
  UpdateData(FALSE);
  m_btnOK.EnableWindow(TRUE);
  // The report covers the samples gathered up to the stop.
  if (control) WriteControlReport();
}

int CRecordPositionDlg::Prompt(const char16_t* text, UINT type) {
  // The flag is set only while the box is open, which is when OnHotKey hands the key to the box.
  m_bPrompting = 1;
  const int answer = MessageBox(text, u"Warning", type);
  m_bPrompting = 0;
  return answer;
}

void CRecordPositionDlg::OnOK() {
  UpdateData(TRUE);
  if (m_Smooth.GetCount() == 0 || !m_Smooth.GetAveragePosition().Valid) {
    Prompt(u"坐标数据无效，不能保存！");
    return;
  }
  // The height checked is the one typed here, which the opener stores.
  RefreshAntenna();
  // A height below a micrometre counts as zero.
  const BOOL lowHeight = m_Antenna.MeasureHeight < 1e-6;
  // With a sensor present, only a tilt-compensated receiver is asked about a zero height; other
  // sensor-equipped receivers store it without a question.
  if (g_pMainFrame->m_GPSManage.m_ReplyParser.deviceInfo.sensorPresent == 1) {
    if (m_nCompensationType == kTiltCompensation && lowHeight) {
      const double a = std::sin(m_LastFix.Sensor.Pitch * kDegToRad);
      const double b = std::sin(m_LastFix.Sensor.Roll * kDegToRad);
      // The sum can pass 1 at large tilts; the tilt is then 90 degrees.
      const double tilt = std::asin(std::min(1.0, std::sqrt(a * a + b * b))) * kRadToDeg;
      // Pitch 4 and roll 3 degrees give sines 0.0698 and 0.0523, root 0.0872 and a tilt of about
      // 5.0 degrees, so the point is refused; pitch 2 and roll 1 give about 2.2 degrees and the
      // surveyor is asked instead.
      if (tilt > 3.0) {
        Prompt(u"天线高不能为0！");
        return;
      }
      if (Prompt(u"天线高为0，确定要存储吗？", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    }
  } else if (lowHeight && Prompt(u"天线高为0，确定要存储吗？", MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return;
  }
  // Trimmed before the test, so a name of spaces only counts as empty.
  m_strName.Trim();
  // With the name hidden (power-line survey) the point is named by the store
  // dialog that follows; a name the surveyor cannot see is not asked for.
  if (m_strName.IsEmpty() && m_bHideNameCode != 1) {
    Prompt(u"点名不能为空，请输入！");
    m_editName.SetFocus();
    return;
  }
  // A code equal to a preset key becomes that preset's remark; the first match wins, and a code
  // matching no key is stored as typed.
  const CExtendRemarkList& remarks = g_pMainFrame->m_ExtendRemarkList;
  for (int i = 0; i < remarks.GetCount(); ++i) {
    const ExtendRemarkItem item = remarks.GetRemark(i);
    if (item.key == m_strCode) {
      m_strCode = item.remark;
      break;
    }
  }
  // CDialog::OnOK reads the controls again with UpdateData(TRUE); writing the trimmed name and
  // mapped code back first keeps that read from restoring the old texts.
  UpdateData(FALSE);
  CDialog::OnOK();
}

LRESULT CRecordPositionDlg::OnHotKey(WPARAM wParam, LPARAM lParam) {
  // Only the key-up is acted on, so one press records once.
  if (wParam != WM_KEYUP) return 0;
  const int key = static_cast<int>(lParam);
  // 0xC1 counts as a recording key only while the device info is not OK.
  const bool recordKey = (key >= 0x70 && key <= 0x73) || key == 0xC2 || key == 0xC3 || key == 0xC4 ||
                         (key == 0xC1 && !g_pMainFrame->m_DeviceInfo.IsOK());
  if (!recordKey) return 0;
  // While a Prompt box is open the key confirms the box instead of entering OnOK again underneath
  // it.
  if (m_bPrompting == 1) {
    PressEnterOnOpenBox();
    return 0;
  }
  OnOK();
  return 0;
}

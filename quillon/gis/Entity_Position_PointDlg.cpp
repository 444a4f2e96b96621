/*
 * Averages receiver fixes into one point for a feature while the dialog is open. The caller lends
 * a smoother and the vertex list; DoModal lends the list on to m_Vertices and abandons the points
 * made here unless the result is IDOK. OnInitDialog registers the window with the main frame so
 * fixes arrive as WM_POSITION_UPDATE, and it turns the frame's hotkeys off until the destructor
 * turns them back on. Each new fix goes through ProcessPosition, and a full average replaces the
 * list's contents. Later antenna edits shift that average and the last stored point.
 */
#include "gis/Entity_Position_PointDlg.h"

#include "common/GeometryHelpers.h"
#include "common/SoundPlayer.h"
#include "common/VoicePrompt.h"
#include "receiver/GPSConfig.h"
#include "res/EntityPositionDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"

BEGIN_MESSAGE_MAP(CEntity_Position_PointDlg, CDialog)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_BN_CLICKED(1010, OnStop)
ON_BN_CLICKED(1038, OnRestart)
ON_EN_CHANGE(1020, OnAntennaChange)
ON_CBN_SELCHANGE(1018, OnAntennaChange)
ON_COMMAND_RANGE(ID_ENTITY_POINT_OFFSET_1PT, ID_ENTITY_POINT_OFFSET_4PT, OnOffset)
ON_COMMAND(ID_ENTITY_POINT_CONDITION, OnCondition)
END_MESSAGE_MAP()

CEntity_Position_PointDlg::CEntity_Position_PointDlg(CWnd* parent) : CDialog(IDD_ENTITY_POSITION_POINT, parent) {
  RegisterEntityPositionDialogs();
}

CEntity_Position_PointDlg::~CEntity_Position_PointDlg() {
  // The destructor may run with no main frame. Otherwise it turns hotkeys back on and stops the
  // frame from addressing fixes to any window.
  if (!g_pMainFrame) return;
  g_pMainFrame->m_bHotkeyEnable = TRUE;
  g_pMainFrame->m_hWndPosition = nullptr;
}

INT_PTR CEntity_Position_PointDlg::DoModal() {
  // The list is lent before the modal loop because ReplacePoint and OnOffset put points into it
  // through m_Vertices while the dialog runs; Abandon below pairs with this.
  m_Vertices.Lend(m_arrPoint);
  const INT_PTR result = CDialog::DoModal();
  // Nothing more may reach the closed window.
  if (g_pMainFrame && g_pMainFrame->m_hWndPosition == m_hRegistered) g_pMainFrame->m_hWndPosition = nullptr;
  if (result != IDOK) m_Vertices.Abandon(m_arrPoint);
  return result;
}

void CEntity_Position_PointDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1071, m_listState);
  DDX_Control(dx, 1206, m_listPosition);
  DDX_Control(dx, 1010, m_btnStop);
  DDX_Control(dx, 1018, m_cbMeasureMode);
  DDX_CBIndex(dx, 1018, m_nMeasureMode);
  DDX_Text(dx, 1020, m_strMeasureHeight);
  DDX_Control(dx, 1020, m_editMeasureHeight);
  DDX_Control(dx, 1038, m_btnRestart);
}

void CEntity_Position_PointDlg::EnableAntenna(BOOL enable) {
  m_cbMeasureMode.EnableWindow(enable);
  m_editMeasureHeight.EnableWindow(enable);
}

BOOL CEntity_Position_PointDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // With no smoother there is nothing to collect, so the dialog closes at once. Handlers such as
  // OnStop, OnRestart and OnAntennaChange use m_pSmooth without checking it.
  if (!m_pSmooth) {
    OnCancel();
    return FALSE;
  }
  CMainFrame* frame = g_pMainFrame;
  frame->m_bHotkeyEnable = FALSE;
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  // The handle is remembered so DoModal clears the frame's registration only while it still points
  // at this window.
  frame->m_hWndPosition = m_hRegistered = GetSafeHwnd();
  m_Readout.Init(m_listState, m_listPosition);
  m_AntennaPar = frame->m_GPSConfig.GetAntenna();
  // A feature that already has a vertex starts no new collection. The smoother keeps the state the
  // caller gave it, and the buttons below follow IsCollecting.
  if (m_arrPoint.GetSize() == 0) m_pSmooth->Start(1);
  m_nMeasureMode = m_AntennaPar.MeasureMode;
  m_strMeasureHeight.Format(u"%.4f", m_AntennaPar.MeasureHeight);
  UpdateData(FALSE);
  const BOOL collecting = m_pSmooth->IsCollecting();
  EnableAntenna(!collecting);
  m_btnStop.EnableWindow(collecting);
  m_btnRestart.EnableWindow(!collecting);
  // When a point already exists, its receiver record fills the readout, so reopening the dialog
  // shows the earlier fix.
  if (m_arrPoint.GetSize() > 0 && m_arrPoint[0] && m_arrPoint[0]->pGPSCoordinate)
    m_Readout.ShowPosition(m_arrPoint[0]->pGPSCoordinate->Position, *m_pSmooth);
  // The flag is set only after UpdateData(FALSE) has written the controls, so OnAntennaChange
  // ignores the change notifications that the write raises.
  m_bInitialised = TRUE;

  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  bar.nToolBarId = IDR_MENU_ENTITY_POSITION_POINT;
  if (!SHCreateMenuBar(&bar)) return FALSE;
  m_hWndMenuBar = bar.hwndMB;
  return TRUE;
}

// Only a new fix is averaged: the satellite notification hands over the
// same fix again and only refreshes the readout.
LRESULT CEntity_Position_PointDlg::OnPositionUpdate(WPARAM wParam, LPARAM lParam) {
  // A null wParam, or a collection that is not running, drops the message. The fix is copied into
  // a local at once and is not read again through wParam.
  if (!wParam || !m_pSmooth || !m_pSmooth->IsCollecting()) return 0;
  const CGPSPositionData fix = *reinterpret_cast<const CGPSPositionData*>(wParam);
  if (lParam == POSITION_NEW_FIX)
    ProcessPosition(fix);
  else
    m_Readout.ShowPosition(fix, *m_pSmooth);
  return 0;
}

void CEntity_Position_PointDlg::ProcessPosition(CGPSPositionData fix) {
  m_Readout.ShowPosition(fix, *m_pSmooth);
  if (!m_pSmooth->AddPosition(fix, 1)) {
    m_Readout.ShowRecordState(u"超过限制！", FALSE, *m_pSmooth);
    return;
  }
  if (!m_pSmooth->IsEnough()) {
    // Stop becomes available once at least one fix has been counted, so a partial collection can
    // be ended early.
    if (m_pSmooth->GetCount() > 0) m_btnStop.EnableWindow(TRUE);
    return;
  }
  m_btnStop.EnableWindow(FALSE);
  m_btnRestart.EnableWindow(TRUE);
  const CGPSPositionData average = m_pSmooth->GetAveragePosition();
  if (average.Valid) {
    m_Readout.ShowPosition(average, *m_pSmooth);
    // ReplacePoint drops every earlier vertex through m_Vertices, so the list ends with exactly
    // this averaged point.
    ReplacePoint(m_Vertices.Made(entitypos::MakeAveragedVertex(average, m_AntennaPar)));
    CVoicePrompt().Play(1, SND_ASYNC);
    EnableAntenna(TRUE);
  } else {
    // An invalid average leaves the earlier point in place and locks the antenna controls.
    EnableAntenna(FALSE);
  }
  m_Readout.ShowRecordState(u"采集完成！", TRUE, *m_pSmooth);
}

void CEntity_Position_PointDlg::ReplacePoint(PointGPSData* point) {
  for (INT_PTR i = 0; i < m_arrPoint.GetSize(); ++i) m_Vertices.Drop(m_arrPoint[i]);
  m_arrPoint.RemoveAll();
  m_arrPoint.Add(point);
}

// Stopping makes no point: only a full average does.
void CEntity_Position_PointDlg::OnStop() {
  m_btnStop.EnableWindow(FALSE);
  m_btnRestart.EnableWindow(TRUE);
  // Finish decides whether the fixes so far give an average worth showing. Only then is the
  // average displayed and the antenna made editable; the list is not touched either way.
  if (m_pSmooth->Finish()) {
    m_Readout.ShowPosition(m_pSmooth->GetAveragePosition(), *m_pSmooth);
    EnableAntenna(TRUE);
  } else {
    EnableAntenna(FALSE);
  }
}

// An earlier point stays until a new average replaces it.
void CEntity_Position_PointDlg::OnRestart() {
  m_Readout.Clear();
  // Reset comes before Start so no fix from the previous run enters the new average.
  m_pSmooth->Reset();
  m_pSmooth->Start(1);
  m_btnRestart.EnableWindow(FALSE);
  m_btnStop.EnableWindow(TRUE);
}

void CEntity_Position_PointDlg::OnAntennaChange() {
  if (!m_bInitialised) return;
  UpdateData(TRUE);
  // The average is shifted by the change in height, not recomputed. With an old antenna height of
  // 1.800 and a new one of 2.000, the shift is -0.200, and both the grid h and the corrected H
  // drop by 0.2.
  const double oldHeight = m_AntennaPar.AntennaHeight;
  m_AntennaPar.MeasureMode = m_nMeasureMode;
  m_AntennaPar.MeasureHeight = _tstof(m_strMeasureHeight);
  m_AntennaPar.AntennaHeight =
      CalcAntennaHeight(entitypos::ReceiverAntennaModel(), m_AntennaPar.MeasureMode, m_AntennaPar.MeasureHeight);
  // The new antenna is saved to the receiver configuration at once, so later collections use it
  // too.
  g_pMainFrame->m_GPSConfig.SetAntenna(m_AntennaPar);
  CGPSPositionData& average = m_pSmooth->AverageRef();
  const double shift = oldHeight - m_AntennaPar.AntennaHeight;
  average.Grid.h += shift;
  average.CorrectedPosition.H += shift;
  const INT_PTR last = m_arrPoint.GetSize() - 1;
  // Only the last point in the list takes the shifted average, and only if it carries a receiver
  // record.
  if (last >= 0 && m_arrPoint[last] && m_arrPoint[last]->pGPSCoordinate) {
    PointGPSData& point = *m_arrPoint[last];
    GPSCoordinateData& record = *point.pGPSCoordinate;
    record.Position.Grid = average.Grid;
    record.Position.CorrectedPosition = average.CorrectedPosition;
    point.North = average.Grid.x;
    point.East = average.Grid.y;
    point.Height = average.Grid.h;
    point.Latitude = average.CorrectedPosition.B;
    point.Longitude = average.CorrectedPosition.L;
    point.Altitude = average.CorrectedPosition.H;
    record.Antenna = m_AntennaPar;
  }
  m_Readout.ShowPosition(average, *m_pSmooth);
  WriteAntennaControls();
}

// The controls written back without raising their own notifications again.
void CEntity_Position_PointDlg::WriteAntennaControls() {
  m_bInitialised = FALSE;
  UpdateData(FALSE);
  m_bInitialised = TRUE;
}

void CEntity_Position_PointDlg::OnOffset(UINT id) {
  // The command's offset from the first offset command selects the construction, with 0 for
  // ID_ENTITY_POINT_OFFSET_1PT.
  PointGPSData* point = entitypos::RunOffsetTool(static_cast<int>(id - ID_ENTITY_POINT_OFFSET_1PT), this);
  // A cancelled construction leaves the list and the collection unchanged.
  if (!point) return;
  ReplacePoint(m_Vertices.Made(point));
  // A constructed point ends the dialog as confirmed at once, so the caller keeps it.
  OnOK();
}

void CEntity_Position_PointDlg::OnCondition() { entitypos::EditGisCondition(this, FALSE, m_pSmooth); }

BOOL CEntity_Position_PointDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    // Enter confirms only after the collection has finished. It is swallowed in every case, so the
    // default button never closes the dialog early.
    if (m_pSmooth && m_pSmooth->IsFinished()) {
      OnOK();
      return TRUE;
    }
    return TRUE;  // not finished: the key does nothing here
  }
  return CDialog::PreTranslateMessage(msg);
}

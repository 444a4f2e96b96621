/*
 * Runs the modal screen that turns receiver fixes into the vertices of a line or area feature. The
 * frame sends fixes to the window in m_hWndPosition, and new ones go through ProcessPosition.
 * ProcessPosition applies the step rule, feeds the borrowed averager and appends a vertex each
 * time the averager holds enough fixes. Offset tools and the several-shot dialog add vertices
 * while the averager is paused, and the vertex list is edited in a child dialog. m_Vertices
 * records which vertices were made here, so only those are freed when the dialog is not confirmed.
 */
#include "gis/Entity_Position_LinePlaneDlg.h"

#include "common/GeometryHelpers.h"
#include "common/SoundPlayer.h"
#include "common/TextHelpers.h"
#include "common/VoicePrompt.h"
#include "gis/Entity_PointsDlg.h"
#include "gis/Entity_Position_MultiZenithDlg.h"
#include "receiver/GPSConfig.h"
#include "record/RecordConfig.h"
#include "res/EntityPositionDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/MainFrame.h"

namespace {
enum AutoMode { BY_TIME = 0, BY_DISTANCE = 1, MANUAL = 2 };
}

BEGIN_MESSAGE_MAP(CEntity_Position_LinePlaneDlg, CDialog)
ON_MESSAGE(WM_POSITION_UPDATE, OnPositionUpdate)
ON_BN_CLICKED(1010, OnStartStop)
ON_BN_CLICKED(1034, OnPointList)
ON_EN_CHANGE(1020, OnMeasureHeightChange)
ON_CBN_SELCHANGE(1018, OnMeasureModeChange)
ON_COMMAND(ID_ENTITY_LINE_NEW_VERTEX, OnNewVertex)
ON_COMMAND_RANGE(ID_ENTITY_LINE_OFFSET_1PT, ID_ENTITY_LINE_OFFSET_4PT, OnOffset)
ON_COMMAND(ID_ENTITY_LINE_MULTI_VERTEX, OnMultiVertex)
ON_COMMAND(ID_ENTITY_LINE_CONDITION, OnCondition)
ON_COMMAND(ID_ENTITY_LINE_MODE, OnMode)
END_MESSAGE_MAP()

CEntity_Position_LinePlaneDlg::CEntity_Position_LinePlaneDlg(CWnd* parent)
    : CDialog(IDD_ENTITY_POSITION_LINEPLANE, parent) {
  RegisterEntityPositionDialogs();
}

// Gives the hotkeys back and stops fixes coming to this window; skipped when there is no frame.
CEntity_Position_LinePlaneDlg::~CEntity_Position_LinePlaneDlg() {
  if (!g_pMainFrame) return;
  g_pMainFrame->m_bHotkeyEnable = TRUE;
  g_pMainFrame->m_hWndPosition = nullptr;
}

INT_PTR CEntity_Position_LinePlaneDlg::DoModal() {
  // Lent before the dialog runs, so every vertex already in the list stays the caller's and only
  // those added later count as made here.
  m_Vertices.Lend(m_arrPoint);
  const INT_PTR result = CDialog::DoModal();
  // The frame's position window is cleared only when it still names this dialog, so a window
  // registered by another one is left alone.
  if (g_pMainFrame && g_pMainFrame->m_hWndPosition == m_hRegistered) g_pMainFrame->m_hWndPosition = nullptr;
  // On cancel the vertices made here are freed and the list is the caller's again; on OK the
  // caller takes the whole list.
  if (result != IDOK) m_Vertices.Abandon(m_arrPoint);
  return result;
}

void CEntity_Position_LinePlaneDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1071, m_listState);
  DDX_Control(dx, 1206, m_listPosition);
  DDX_Control(dx, 1010, m_btnStartStop);
  DDX_Control(dx, 1018, m_cbMeasureMode);
  DDX_CBIndex(dx, 1018, m_nMeasureMode);
  DDX_Text(dx, 1020, m_strMeasureHeight);
  DDX_Control(dx, 1020, m_editMeasureHeight);
  DDX_Control(dx, 1034, m_btnPointList);
}

BOOL CEntity_Position_LinePlaneDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pSmooth) {
    OnCancel();
    return FALSE;
  }
  CMainFrame* frame = g_pMainFrame;
  frame->m_bHotkeyEnable = FALSE;
  ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  frame->m_hWndPosition = m_hRegistered = GetSafeHwnd();
  m_Readout.Init(m_listState, m_listPosition);
  m_AntennaPar = frame->m_GPSConfig.GetAntenna();
  m_pSmooth->Start(1);
  m_nMeasureMode = m_AntennaPar.MeasureMode;
  m_strMeasureHeight.Format(u"%.4f", m_AntennaPar.MeasureHeight);
  UpdateData(FALSE);
  ShowCollecting();
  ShowCount();
  if (m_arrPoint.GetSize() > 0 && m_arrPoint[0] && m_arrPoint[0]->pGPSCoordinate)
    m_Readout.ShowPosition(m_arrPoint[0]->pGPSCoordinate->Position, *m_pSmooth);
  // Set only after UpdateData(FALSE), so the edit change notifications raised while filling the
  // controls return early in ReadAntenna.
  m_bInitialised = TRUE;

  SHMENUBARINFO bar{};
  bar.cbSize = sizeof bar;
  bar.hwndParent = GetSafeHwnd();
  bar.dwFlags = SHCMBF_COLORBK;
  bar.nToolBarId = IDR_MENU_ENTITY_POSITION_LINEPLANE;
  if (!SHCreateMenuBar(&bar)) {
    OnCancel();
    return FALSE;
  }
  m_hWndMenuBar = bar.hwndMB;
  return TRUE;
}

void CEntity_Position_LinePlaneDlg::ShowCollecting() {
  const BOOL collecting = m_pSmooth->IsCollecting();
  m_cbMeasureMode.EnableWindow(!collecting);
  m_editMeasureHeight.EnableWindow(!collecting);
  m_btnPointList.EnableWindow(!collecting);
  m_btnStartStop.SetWindowText(collecting ? u"停止" : u"开始");
}

void CEntity_Position_LinePlaneDlg::ShowCount() {
  CString text;
  text.Format(u"位置<%d>", static_cast<int>(m_arrPoint.GetSize()));
  m_btnPointList.SetWindowText(text);
}

void CEntity_Position_LinePlaneDlg::Append(PointGPSData* vertex) {
  m_arrPoint.Add(m_Vertices.Made(vertex));
  ShowCount();
}

// Only a new fix is averaged and stepped: the satellite notification hands
// over the same fix again and only refreshes the readout.
LRESULT CEntity_Position_LinePlaneDlg::OnPositionUpdate(WPARAM wParam, LPARAM lParam) {
  if (!wParam || !m_pSmooth || !m_pSmooth->IsCollecting()) return 0;
  const CGPSPositionData fix = *reinterpret_cast<const CGPSPositionData*>(wParam);
  if (lParam == POSITION_NEW_FIX)
    ProcessPosition(fix);
  else
    m_Readout.ShowPosition(fix, *m_pSmooth);
  return 0;
}

BOOL CEntity_Position_LinePlaneDlg::PassesStep(const CGPSPositionData& fix) const {
  // The New Vertex command and the very first vertex let any fix through without a step check.
  if (m_bNewVertex || m_arrPoint.GetSize() == 0) return TRUE;
  // Read at every fix: the mode may have been changed meanwhile.
  const StoreCondition c = g_pMainFrame->m_RecordConfig.GetStoreCondition_GIS();
  if (c.AutoMode == MANUAL) return FALSE;
  const GPSCoordinateData* last = nullptr;
  // Walks back to the newest vertex with a receiver record, passing over null entries and vertices
  // without one.
  for (INT_PTR i = m_arrPoint.GetSize() - 1; i >= 0 && !last; --i)
    if (m_arrPoint[i]) last = m_arrPoint[i]->pGPSCoordinate;
  if (!last) return TRUE;  // only offset and shot vertices so far
  const CGPSPositionData& ref = last->Position;
  // By time: with StepLength 5, a last vertex at 10:00:00 lets a fix at 10:00:05 through but not
  // one at 10:00:04.
  if (c.AutoMode == BY_TIME) return CalcTimeSpan(ref.UTCTime, fix.UTCTime) >= c.StepLength;
  // By distance, on plane x and y only with heights passed as zero; the 1e-6 slack lets 4.9999995
  // m pass a 5 m step, as 5 - 4.9999995 = 5e-7.
  if (c.AutoMode == BY_DISTANCE)
    return c.StepLength - CalcDistance(ref.Grid.x, ref.Grid.y, 0.0, fix.Grid.x, fix.Grid.y, 0.0, TRUE) <= 1e-6;
  return TRUE;
}

void CEntity_Position_LinePlaneDlg::ProcessPosition(CGPSPositionData fix) {
  m_Readout.ShowPosition(fix, *m_pSmooth);
  if (!PassesStep(fix)) return;
  // A fix the averager refuses turns the record row red with the over-limit text and adds nothing.
  if (!m_pSmooth->AddPosition(fix, 1)) {
    m_Readout.ShowRecordState(u"超过限制！", FALSE, *m_pSmooth);
    return;
  }
  // Until the averager reports enough fixes, the readout only shows each fix; an invalid average
  // adds no vertex.
  if (!m_pSmooth->IsEnough()) return;
  const CGPSPositionData average = m_pSmooth->GetAveragePosition();
  if (!average.Valid) return;
  m_Readout.ShowPosition(average, *m_pSmooth);
  Append(entitypos::MakeAveragedVertex(average, m_AntennaPar));
  CVoicePrompt().Play(1, SND_ASYNC);
  // Cleared so the next vertex again waits for the step rule, and the averager is restarted for
  // it.
  m_bNewVertex = 0;
  m_pSmooth->Start(1);
}

void CEntity_Position_LinePlaneDlg::OnStartStop() {
  if (m_pSmooth->IsCollecting())
    m_pSmooth->Finish();
  else
    m_pSmooth->Start(1);
  ShowCollecting();
}

BOOL CEntity_Position_LinePlaneDlg::Pause() {
  const BOOL wasCollecting = m_pSmooth->IsCollecting();
  m_pSmooth->Finish();
  return wasCollecting;
}

void CEntity_Position_LinePlaneDlg::Resume(BOOL wasCollecting) {
  if (wasCollecting) m_pSmooth->Start(1);
  // Fixes come here again whatever the child dialog registered.
  g_pMainFrame->m_hWndPosition = GetSafeHwnd();
}

void CEntity_Position_LinePlaneDlg::OnNewVertex() { m_bNewVertex = 1; }

void CEntity_Position_LinePlaneDlg::OnOffset(UINT id) {
  const BOOL wasCollecting = Pause();
  // The command's offset from the first offset command picks the construction index; a cancelled
  // tool returns null and adds nothing.
  if (PointGPSData* vertex = entitypos::RunOffsetTool(static_cast<int>(id - ID_ENTITY_LINE_OFFSET_1PT), this))
    Append(vertex);
  Resume(wasCollecting);
}

void CEntity_Position_LinePlaneDlg::OnMultiVertex() {
  const BOOL wasCollecting = Pause();
  CEntity_Position_MultiZenithDlg dlg(this);
  if (dlg.DoModal() == IDOK) {
    // Shots become vertices in list order, coded MultiZenith_1, MultiZenith_2 and so on. The
    // several-shot dialog refuses OK while it holds shots without a base point, so each shot has
    // plane coordinates.
    for (INT_PTR i = 0; i < dlg.m_arrShot.GetSize(); ++i) {
      const MultiZenithShot& shot = dlg.m_arrShot[i];
      CString code;
      code.Format(u"MultiZenith_%d", static_cast<int>(i + 1));
      Append(entitypos::MakeComputedVertex(shot.x, shot.y, shot.h, code));
    }
  }
  Resume(wasCollecting);
}

void CEntity_Position_LinePlaneDlg::OnPointList() {
  // The list dialog works on a temporary feature holding this dialog's index data and a copy of
  // the vertex pointers; its result is copied back whichever button closed it.
  CEntity feature;
  feature.m_Head = m_IndexData;
  feature.m_Vertices.Copy(m_arrPoint);
  CEntity_PointsDlg dlg(this);
  dlg.m_pEntity = &feature;
  dlg.m_nMode = 1;
  const INT_PTR result = dlg.DoModal();
  m_arrPoint.Copy(feature.m_Vertices);
  feature.m_Vertices.RemoveAll();  // the feature goes without its vertices
  // Removed vertices made here are freed; the caller's stay its own.
  for (INT_PTR i = 0; i < dlg.m_arrRemoved.GetSize(); ++i) m_Vertices.Drop(dlg.m_arrRemoved[i]);
  ShowCount();
  // Only confirming the list restarts collection; otherwise the averager is left as it was.
  if (result == IDOK) {
    if (!m_pSmooth->IsCollecting()) m_pSmooth->Start(1);
    ShowCollecting();
  }
}

void CEntity_Position_LinePlaneDlg::OnCondition() { entitypos::EditGisCondition(this, FALSE, m_pSmooth); }

void CEntity_Position_LinePlaneDlg::OnMode() { entitypos::EditGisCondition(this, TRUE, m_pSmooth); }

void CEntity_Position_LinePlaneDlg::ReadAntenna(BOOL save) {
  if (!m_bInitialised) return;
  UpdateData(TRUE);
  m_AntennaPar.MeasureMode = m_nMeasureMode;
  m_AntennaPar.MeasureHeight = _tstof(m_strMeasureHeight);
  m_AntennaPar.AntennaHeight =
      CalcAntennaHeight(entitypos::ReceiverAntennaModel(), m_AntennaPar.MeasureMode, m_AntennaPar.MeasureHeight);
  if (save) g_pMainFrame->m_GPSConfig.SetAntenna(m_AntennaPar);
  // Cleared around UpdateData(FALSE): rewriting the height edit raises another change
  // notification, which would otherwise call back here again.
  m_bInitialised = FALSE;
  UpdateData(FALSE);
  m_bInitialised = TRUE;
}

void CEntity_Position_LinePlaneDlg::OnMeasureHeightChange() { ReadAntenna(TRUE); }

// The caller stores the record when the dialog ends with OK.
void CEntity_Position_LinePlaneDlg::OnMeasureModeChange() { ReadAntenna(FALSE); }

BOOL CEntity_Position_LinePlaneDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    // Enter is always swallowed and closes with OK only after the averager has finished.
    if (m_pSmooth && m_pSmooth->IsFinished()) OnOK();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

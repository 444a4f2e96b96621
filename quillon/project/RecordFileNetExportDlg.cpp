/*
 * Runs the refresh as a state machine on the window's timers. OnOK loads the points and opens a
 * transaction, and Advance sends one request. OnTimer polls the client's reply flag; OnReply or
 * OnNoReply then moves m_nIndex on and calls Advance again. Finish commits, reports and enables
 * the controls again. m_bRunning blocks a second refresh, m_bWaiting marks a request in flight,
 * and m_bStopRequested makes the next Advance end the run.
 */
#include "project/RecordFileNetExportDlg.h"

#include "common/AngleText.h"
#include "common/Progress_SimpleDlg.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPSocket.h"
#include "project/LogFile.h"
#include "project/PointManage.h"
#include "project/RecordFileOpenDlg.h"
#include "res/RtkFileDialogs.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CRecordFileNetExportDlg, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CRecordFileNetExportDlg::CRecordFileNetExportDlg(CWnd* parent) : CDialog(IDD_RECORD_FILE_NET_EXPORT, parent) {
  RegisterRtkFileDialogs();
}

CRecordFileNetExportDlg::~CRecordFileNetExportDlg() = default;

void CRecordFileNetExportDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1093, m_comboDataFile);
  DDX_Control(dx, 1110, m_comboCoordinateType);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Check(dx, 1042, m_bSurveyPoints);
  DDX_Check(dx, 1065, m_bAllPoints);
  DDX_CBIndex(dx, 1110, m_nCoordinateType);
}

BOOL CRecordFileNetExportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The list is for display: the refresh works on the open data file.
  CStringArray names;
  CRecordFileOpenDlg::ListDataFiles(m_strDataFolder, m_Context.dataMode == 2 ? u".GD" : u".PD", names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_comboDataFile.AddString(names[i]);
  if (m_comboDataFile.GetCount() > 0) m_comboDataFile.SetCurSel(0);
  m_comboCoordinateType.ResetContent();
  m_comboCoordinateType.AddString(u"经纬度");
  m_comboCoordinateType.AddString(u"平面坐标");
  m_comboCoordinateType.SetCurSel(0);
  return TRUE;
}

void CRecordFileNetExportDlg::EnableControls(BOOL enable) {
  for (int id : {IDOK, 1093, 1110, 1042, 1065})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

void CRecordFileNetExportDlg::DestroyProgress() {
  if (m_pProgress && m_pProgress->GetSafeHwnd()) m_pProgress->DestroyWindow();
  m_pProgress.reset();
}

void CRecordFileNetExportDlg::OnOK() {
  if (m_bRunning) return;  // one refresh at a time
  UpdateData(TRUE);
  m_nSent = m_nAnswered = 0;
  m_nIndex = 0;
  m_nLastPercent = 0;
  m_bStopRequested = FALSE;
  m_bCloseAfterStop = FALSE;
  m_pProgress = std::make_unique<CProgress_SimpleDlg>(this);
  m_pProgress->Create(this);
  m_pProgress->ShowWindow(SW_SHOW);
  m_pProgress->UpdateWindow();
  CString status;
  status.Format(u"正在刷新%s...", m_Context.dataFileName);
  m_pProgress->SetStatusText(status);

  CPointManage* pm = m_Context.points;
  BOOL loaded = FALSE;
  // All points wins when both boxes are checked; with neither checked nothing loads and the
  // refresh fails.
  if (pm && m_bAllPoints)
    loaded = pm->LoadPoints(POINTTYPE_ALL);
  else if (pm && m_bSurveyPoints)
    loaded = pm->LoadPoints(POINTTYPE_SURVEY);
  // A null manager also ends here, because loaded stays FALSE.
  if (!loaded || !m_Context.client || !m_Context.socket) {
    Fail();
    return;
  }
  // An empty list only closes the progress window: no transaction, no timers, no message.
  if (pm->m_PointList.GetSize() == 0) {
    DestroyProgress();
    return;
  }
  // The refreshed points are committed together, also when closing stops
  // the refresh early.
  pm->BeginTransaction();
  m_bRunning = TRUE;
  EnableControls(FALSE);
  // Both timers call OnTimer: the one-second timer counts towards the timeout, and the 20 ms timer
  // only checks for a reply sooner.
  SetTimer(kSecondTimer, 1000, nullptr);
  SetTimer(kReplyTimer, 20, nullptr);
  Advance();
}

void CRecordFileNetExportDlg::Fail() {
  DestroyProgress();
  CString line;
  line.Format(u"刷新数据文件%s失败！\r\n", m_Context.dataFileName);
  if (m_Context.log) m_Context.log->WriteString(line);
  line.TrimRight();
  MessageBox(line, u"Warning", MB_OK | MB_ICONEXCLAMATION);
}

void CRecordFileNetExportDlg::Advance() {
  CPointManage* pm = m_Context.points;
  while (m_bRunning) {
    // A stop is seen only here, so a request in flight is waited out before the run ends.
    if (m_bStopRequested || m_nIndex >= pm->m_PointList.GetSize()) {
      Finish();
      return;
    }
    m_Current = pm->m_PointList[m_nIndex];
    if (m_Current.PointType == POINTTYPE_ASSISTANT) {
      // Assistant points are not sent: they keep their own coordinates.
      WriteBack(m_Current);
      ++m_nIndex;
      continue;
    }
    // Clearing the flag before sending means OnTimer only accepts a reply flag set after this
    // request.
    m_Context.client->SetReplyFlag(0);
    std::string request;
    // Type 0 sends latitude, longitude and altitude and expects plane coordinates back; type 1
    // sends plane coordinates and expects geodetic ones.
    if (m_nCoordinateType == 0) {
      request =
          m_Context.client->BuildCoordinateRequest(CUDPCorsClient::PackAngle(m_Current.Latitude),
                                                   CUDPCorsClient::PackAngle(m_Current.Longitude), m_Current.Altitude);
    } else {
      request = m_Context.client->BuildReverseCoordinateRequest(m_Current.North, m_Current.East, m_Current.Height);
    }
    m_Context.socket->SendData(reinterpret_cast<const BYTE*>(request.data()), static_cast<int>(request.size()));
    ++m_nSent;
    // Resetting the counter gives each request its own kWaitTicks seconds.
    m_nTimerCount = 0;
    m_bWaiting = TRUE;
    // Control returns to the message loop; the timers pick up again from here.
    return;
  }
}

void CRecordFileNetExportDlg::WriteBack(const PointData& p) {
  CPointManage* pm = m_Context.points;
  // Type 0 writes the plane values, which OnReply has filled from the reply; for an assistant
  // point they are its own stored values.
  if (m_nCoordinateType == 0)
    pm->UpdatePointPlane(p.ID, xyhCoord{p.North, p.East, p.Height});
  else
    pm->UpdatePointGeodetic(p.ID, BLHCoord{p.Latitude, p.Longitude, p.Altitude});
  CString line;
  line.Format(u"刷新第%d数据成功！%.3f,%.3f\r\n", m_nIndex, p.North, p.East);
  if (m_Context.log) m_Context.log->WriteString(line);
  const INT_PTR count = pm->m_PointList.GetSize();
  // Rounded to the nearest percent: the third of seven points gives 3 * 100 / 7 = 42.86, plus 0.5,
  // so 43.
  const int percent = static_cast<int>((m_nIndex + 1) * 100.0 / static_cast<double>(count) + 0.5);
  // A message goes out only when the percentage grows, so many points share one update.
  if (percent > m_nLastPercent && m_pProgress && m_pProgress->GetSafeHwnd()) {
    m_nLastPercent = percent;
    GPSCommandProgress progress;
    progress.Done = percent;
    progress.Total = 100;
    progress.Text.Format(u"%d%%", percent);
    // SendMessage returns only after the progress window has handled it, so the address of the
    // local progress stays valid.
    m_pProgress->SendMessage(WM_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&progress), 100);
  }
}

void CRecordFileNetExportDlg::OnReply() {
  m_bWaiting = FALSE;
  ++m_nAnswered;
  // x, y and h of the result fill north, east and height for type 0, and latitude, longitude and
  // altitude for type 1.
  const xyhCoord r = m_Context.client->GetResult().Grid;
  PointData p = m_Current;
  if (m_nCoordinateType == 0) {
    p.North = r.x, p.East = r.y, p.Height = r.h;
  } else {
    p.Latitude = r.x, p.Longitude = r.y, p.Altitude = r.h;
  }
  WriteBack(p);
  ++m_nIndex;
  Advance();
}

void CRecordFileNetExportDlg::OnNoReply() {
  // The point keeps its coordinates; nothing is logged for it.
  m_bWaiting = FALSE;
  ++m_nIndex;
  Advance();
}

void CRecordFileNetExportDlg::OnTimer(UINT_PTR id) {
  // Ticks that arrive while idle or between requests are ignored.
  if (!m_bRunning || !m_bWaiting) return;
  // With kWaitTicks at 3, a request is given up on the third one-second tick after it was sent.
  if (id == kSecondTimer) ++m_nTimerCount;
  // The reply is checked before the timeout, so a reply found on the last tick still counts.
  if (m_Context.client->GetReplyFlag() == 1)
    OnReply();
  else if (m_nTimerCount >= kWaitTicks)
    OnNoReply();
}

void CRecordFileNetExportDlg::Finish() {
  m_bRunning = FALSE;
  m_bWaiting = FALSE;
  KillTimer(kSecondTimer);
  KillTimer(kReplyTimer);
  CPointManage* pm = m_Context.points;
  // The commit happens on every end, a stop included, so the points written back so far are kept.
  pm->CommitTransaction();
  if (m_pProgress && m_pProgress->GetSafeHwnd()) {
    GPSCommandProgress progress;
    progress.Done = 100;
    progress.Total = 100;
    progress.Text = u"100%";
    m_pProgress->SendMessage(WM_COMMAND_PROGRESS, reinterpret_cast<WPARAM>(&progress), 100);
  }
  if (m_Context.view) ::SendMessage(m_Context.view, WM_VIEW_COMMAND, 0, VIEW_LOAD_SURVEY);
  // Success only when the service answered every point sent to it.
  if (m_nAnswered == m_nSent) {
    CString line;
    line.Format(u"刷新数据文件%s成功！\r\n", m_Context.dataFileName);
    if (m_Context.log) m_Context.log->WriteString(line);
    DestroyProgress();
  } else {
    Fail();
  }
  // Finish can run from OnDestroy, when the window may no longer be usable.
  if (GetSafeHwnd()) EnableControls(TRUE);
  if (m_bCloseAfterStop && GetSafeHwnd()) EndDialog(IDCANCEL);
}

void CRecordFileNetExportDlg::OnCancel() {
  if (m_bRunning) {
    // The point in flight finishes; then the refresh ends and the dialog closes.
    m_bStopRequested = TRUE;
    m_bCloseAfterStop = TRUE;
    // Disabling Close keeps a second press from starting the stop again.
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    return;
  }
  EndDialog(IDCANCEL);
}

void CRecordFileNetExportDlg::OnDestroy() {
  // Clearing m_bCloseAfterStop stops Finish from calling EndDialog on a window that is already
  // being destroyed.
  if (m_bRunning) {
    m_bStopRequested = TRUE;
    m_bCloseAfterStop = FALSE;
    Finish();
  }
  DestroyProgress();
  CDialog::OnDestroy();
}

// The frame's window: creation of its bars, the two timers, closing.
#include <cmath>

#include "common/FrameLink.h"
#include "common/SplashWnd.h"
#include "project/LogFile.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "record/LaserRanger.h"
#include "satwire/SocketClient.h"
#include "shell/DialogPorts.h"
#include "shell/FrameBars.h"
#include "shell/MainFrame.h"

namespace {

constexpr int kWorkingModeRover = 2;
constexpr int kDataLinkController = 4;
// Each style combines alignment, the border on the side facing the view, tooltips and fly-by help;
// the static_assert pins the combined values quoted beside them.
constexpr UINT kBarStyleTop = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY;        // 0x2830
constexpr UINT kBarStyleBottom = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;     // 0x8230
constexpr UINT kBarStyleRight = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY;      // 0x4130
static_assert(kBarStyleTop == 0x2830 && kBarStyleBottom == 0x8230 && kBarStyleRight == 0x4130);

}  // namespace

// The bars in creation order: each takes its strip of what remains.
std::vector<CMainFrame::BarPlan> CMainFrame::BarPlans() {
  // The last field says whether a bar shows at creation: only the menu, general and coordinate
  // bars start visible; the rest wait for a work type to show them.
  return {
      {&m_wndMenuBar, CInfobarMenuDlg::IDD, kBarStyleTop, TRUE},
      {&m_wndGeneralBar, CInfobarGeneralDlg::IDD, kBarStyleBottom, TRUE},
      {&m_wndTopBar, CInfoBarTopDlg::IDD, kBarStyleTop, FALSE},
      {&m_wndStakeoutPointBar, CInfoBarStakeoutPointDlg::IDD, kBarStyleBottom, FALSE},
      {&m_wndStakeoutLineBar, CInfoBarStakeoutLineDlg::IDD, kBarStyleBottom, FALSE},
      {&m_wndStakeoutCurveBar, CInfoBarStakeoutCurveDlg::IDD, kBarStyleBottom, FALSE},
      {&m_wndStakeoutRoadBar, CInfoBarStakeoutRoadDlg::IDD, kBarStyleBottom, FALSE},
      {&m_wndRightBar, CInfoBarRightDlg::IDD, kBarStyleRight, FALSE},
      {&m_wndRightStakeoutBar, CInfoBarRightStakeoutDlg::IDD, kBarStyleRight, FALSE},
      {&m_wndCoordinateBar, CInfoBarCoordinateDlg::IDD, kBarStyleTop, TRUE},
      {&m_wndContinueSaveBar, CInfoBarContinueSaveDlg::IDD, kBarStyleTop, FALSE},
      {&m_wndEntitySaveBar, CInfoBarEntitySaveDlg::IDD, kBarStyleTop, FALSE},
      {&m_wndGIS_InformationBar, CInfobarGIS_InformationDlg::IDD, kBarStyleBottom, FALSE},
      {&m_wndRightElectricToolBar, CInfoBarRightElectricToolDlg::IDD, kBarStyleRight, FALSE},
      {&m_wndExistingLineToolBar, CInforBarExistingLineToolDlg::IDD, kBarStyleRight, FALSE},
  };
}

// Returning -1 tells the framework the window could not be created, so any bar that fails to
// create stops the whole frame.
int CMainFrame::OnCreate(LPCREATESTRUCT) {
  if (!m_wndCommandBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_TOOLBAR)) return -1;
  if (!m_wndCommandBar.InsertMenuBar(128)) return -1;
  m_wndCommandBar.AddAdornments();
  m_wndCommandBar.SetBarStyle(m_wndCommandBar.GetBarStyle() | CBRS_SIZE_FIXED);

  // The splash title replaces the frame title only when it is not blank after trimming.
  CSplashWnd::ShowSplash(this);
  CString splashTitle = CSplashWnd::GetTitleText();
  splashTitle.Trim();
  if (!splashTitle.IsEmpty()) m_strTitle = splashTitle;
  SetWindowText(m_strTitle);

  // Each bar's dialog ID is both its template and its control ID; showing without delay lays out
  // each strip before the next bar claims its space.
  for (const BarPlan& plan : BarPlans()) {
    if (!plan.bar->Create(this, plan.idd, plan.style, plan.idd)) return -1;
    ShowControlBar(plan.bar, plan.shown, FALSE);
  }
  // The readout bars write their first texts.
  m_wndGeneralBar.RefreshItems();
  m_wndGIS_InformationBar.RefreshItems();
  m_wndStakeoutPointBar.RefreshItems();
  m_wndStakeoutLineBar.RefreshItems();
  m_wndStakeoutCurveBar.RefreshItems();
  m_wndStakeoutRoadBar.RefreshItems();

  // Receiver, extension-source and laser data arrive as messages to this window, and other modules
  // find the frame through the frame link.
  m_GPSManage.SetGPSMessagePar(GetSafeHwnd(), WM_RECEIVER_DATA);
  m_GPSManage.SetExtendSourceMessagePar(GetSafeHwnd(), WM_EXTEND_SOURCE_DATA);
  m_LaserRanger.SetMessagePar(GetSafeHwnd(), WM_LASER_PORT_DATA);
  TheFrameLink().frame = GetSafeHwnd();

  SHFullScreen(GetSafeHwnd(), SHFS_HIDETASKBAR);
  ModifyStyle(WS_CAPTION, WS_MAXIMIZEBOX, 0);

  // The heartbeat fires once a second, so the tick counters in TimerHeartbeat count seconds; the
  // keep-awake timer resets the system idle timer every 30 seconds.
  SetTimer(TIMER_HEARTBEAT, 1000, nullptr);
  SetTimer(TIMER_KEEP_AWAKE, 30000, nullptr);
  return 0;
}

// Only the heartbeat reaches the base handler; the keep-awake timer and unknown IDs return early.
void CMainFrame::OnTimer(UINT_PTR id) {
  if (id == TIMER_KEEP_AWAKE) {
    SystemIdleTimerReset();
    return;
  }
  if (id != TIMER_HEARTBEAT) return;
  TimerHeartbeat();
  CFrameWnd::OnTimer(id);
}

void CMainFrame::TimerHeartbeat() {
  if (m_bSendDecimalKey) {
    m_bSendDecimalKey = FALSE;
    keybd_event(VK_DECIMAL, static_cast<BYTE>(MapVirtualKey(VK_DECIMAL, 0)), 0, 0);
    keybd_event(VK_DECIMAL, static_cast<BYTE>(MapVirtualKey(VK_DECIMAL, 0)), KEYEVENTF_KEYUP, 0);
  }

  // Setting the counter to 11 makes this block run on the first tick only; a cancelled project
  // dialog ends the program and skips the rest of the tick.
  if (m_nStartTicks < 10) {
    InstallKeyboardHook();
    m_nStartTicks = 11;
    if (RunProjectManageDlg(m_strWorkTotalPath, TRUE) == IDCANCEL) {
      EndProgram();
      return;
    }
  }

  // Counting from 0, the seventh silent second reports no data; parking the counter at 11 stops
  // both counting and reporting until it is set below 10 again.
  if (m_nNoDataSeconds < 10) {
    if (++m_nNoDataSeconds > 6) {
      m_nNoDataSeconds = 11;
      ReportSilence(_T("无数据"));
    }
    SendPositionToBars({&m_wndCoordinateBar, &m_wndRightStakeoutBar}, POSITION_NEW_FIX);
  }
  // Likewise, the eleventh second without a valid fix reports it once, parking the counter at 16.
  if (m_nNoFixSeconds < 15) {
    if (++m_nNoFixSeconds > 10) {
      m_nNoFixSeconds = 16;
      ReportSilence(_T("无效数据"));
    }
    SendPositionToBars({&m_wndCoordinateBar, &m_wndRightStakeoutBar}, POSITION_NEW_FIX);
  }

  m_GPSManage.Process_OnTimer();

  if (m_GPSManage.IsOpen()) {
    const Config_WorkingMode mode = m_GPSConfig.GetWorkingMode();
    // A rover on the controller data link hands a GGA sentence built from the current position to
    // the extension source every 11 seconds: the counter runs 1 to 11, then resets.
    if (mode.Mode == kWorkingModeRover && mode.DataLink.Type == kDataLinkController) {
      if (++m_nGgaTicks > 10) {
        m_nGgaTicks = 0;
        if (CGPSExtendSource* source = m_GPSManage.GetGPSExtendSource())
          source->SetGGA(m_GPSManage.CompagesGGA(m_CurrentPosition));
      }
    }
    const CallbackPar callback = m_GPSConfig.GetCallbackPar();
    // The upload and the reconnect below share m_nCallbackTicks; uploads go out every
    // UploadGGAInterval + 1 ticks.
    if (m_SocketClientGGA.IsConnected() && callback.bGGACallback) {
      if (++m_nCallbackTicks > callback.Network.UploadGGAInterval) {
        m_nCallbackTicks = 0;
        m_SocketClientGGA.SendString(m_GPSManage.CompagesGGA(m_CurrentPosition));
      }
    }
    // While disconnected with auto-connect on, a connection is attempted on every tenth tick, and
    // the counter wraps after 1000.
    if (callback.AutoConn && !m_SocketClientGGA.IsConnected()) {
      ++m_nCallbackTicks;
      if (m_nCallbackTicks % 10 == 0)
        m_SocketClientGGA.OpenConnection(callback.Network.Ntrip.TCPPar.Address, callback.Network.Ntrip.TCPPar.Port, 1);
      if (m_nCallbackTicks > 1000) m_nCallbackTicks = 0;
    }
  }

  // Both checks run every tick but act once, each guarded by its own flag.
  CheckCentralMeridian();
  SetClockFromReceiver();
}

// Marks the position, base and satellite data invalid so the view and bars stop showing the last
// fix as current.
void CMainFrame::ReportSilence(const char16_t* text) {
  ResetPositionStatusText();
  m_StatusText[PositionStatusText::Solution] = text;
  m_CurrentPosition.Valid = 0;
  m_CurrentPosition.Base.Valid = 0;
  m_SatelliteData.Valid = 0;
  if (m_hWndView)
    ::SendMessage(m_hWndView, WM_POSITION_UPDATE, reinterpret_cast<WPARAM>(&m_CurrentPosition), POSITION_NEW_FIX);
  SendPositionToBars(SilenceBars(), POSITION_NEW_FIX);
}

// Once per project: the central meridian must lie within 6 degrees.
void CMainFrame::CheckCentralMeridian() {
  const CGPSPositionData& fix = m_CurrentPosition;
  if (!m_Project.IsOpen() || !m_GPSManage.IsOpen() || !fix.Valid || fix.PosType == 0) return;
  // A longitude of 0.0001 or less counts as no position yet; the flag is set before the
  // comparison, so a correct meridian is not checked again.
  if (fix.Position.L <= 0.0001 || m_bMeridianChecked) return;
  m_bMeridianChecked = TRUE;
  // The stored meridian is in radians; e.g. 2.0944 rad gives 120 degrees, and a fix at 127 degrees
  // differs by 7 and prompts.
  const double meridian = m_CoordinateSystem.GetCoordinateSystemPar().ProjectPar.CentralMeridian * 57.29577951308232;
  if (std::fabs(fix.Position.L - meridian) > 6.0) {
    m_bMeridianPromptOpen = TRUE;
    ShowPrompt(_T("中央子午线设置错误，请检查！"));
  }
}

// Once: the controller's clock from the receiver's UTC, for plausible years.
void CMainFrame::SetClockFromReceiver() {
  const CGPSPositionData& fix = m_CurrentPosition;
  // Only years 2012 to 2049 pass; SetSystemTime takes UTC, so no zone conversion is needed.
  if (m_bClockSet || fix.UTCDate.Year <= 2011 || fix.UTCDate.Year >= 2050) return;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(fix.UTCDate.Year);
  st.wMonth = static_cast<WORD>(fix.UTCDate.Month);
  st.wDay = static_cast<WORD>(fix.UTCDate.Day);
  st.wHour = static_cast<WORD>(fix.UTCTime.Hour);
  st.wMinute = static_cast<WORD>(fix.UTCTime.Minute);
  st.wSecond = static_cast<WORD>(fix.UTCTime.Second);
  // The flag is set only on success, so a refused call is retried on the next tick.
  m_bClockSet = SetSystemTime(&st) ? TRUE : FALSE;
}

// The user chose no project at start: the program ends in order, code 0.
// Closed by a posted message, never from inside the timer handler that is
// still running on this frame.
void CMainFrame::EndProgram() {
  if (GetSafeHwnd())
    PostMessage(WM_CLOSE);
  else
    PostQuitMessage(0);
}

void CMainFrame::OnClose() {
  // The extension source is stopped and the log closed before the base handler destroys the
  // window.
  CGPSExtendSource* source = m_GPSManage.GetGPSExtendSource();
  if (source && source->IsStart()) source->Stop();
  if (m_LogFile.IsOpen()) m_LogFile.Close();
  RemoveKeyboardHook();
  CFrameWnd::OnClose();
}

/*
 * Publishes the receiver's base corrections to a caster: OnStart opens the socket, OnSocketEvent
 * sends the server login once connected and watches the reply, OnReceiverData forwards every
 * receiver byte unchanged, and a one-second timer sends GGA and drives the reconnect countdown.
 * m_bReconnect and m_nCountdown are shared by the socket events, the timer and OnStop; the start
 * button's enabled state is what tells the timer that publishing has stopped.
 */
#include "datalink/DeviceDatalinkExtendsourceNtripHandDlg.h"

#include "datalink/DeviceDataLinkNetworkCORSDlg.h"
#include "receiver/GPSConfig.h"
#include "res/RadioLinkDialogs.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/GPSManage.h"
#include "satwire/GPSPositionData.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

namespace {
// Event kinds from the socket; kinds not listed here fall through to the default case.
constexpr int kEventConnected = 1;
constexpr int kEventConnectFailed = 2;
constexpr int kEventData = 3;
constexpr int kEventLineLost = 5;
// The progress bar wraps: 4500 bytes sent gives position 500.
constexpr int kProgressRange = 2000;
}  // namespace

BEGIN_MESSAGE_MAP(CDeviceDatalinkExtendsourceNtripHandDlg, CDialog)
ON_BN_CLICKED(1006, OnStart)
ON_BN_CLICKED(1010, OnStop)
ON_BN_CLICKED(1011, OnSettings)
ON_WM_TIMER()
ON_MESSAGE(WM_RECEIVER_DATA, OnReceiverData)
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnSocketEvent)
END_MESSAGE_MAP()

CDeviceDatalinkExtendsourceNtripHandDlg::CDeviceDatalinkExtendsourceNtripHandDlg(CWnd* parent)
    : CDeviceDatalinkExtendsourceNtripHandDlg(FrameReceiverLinkContext(), nullptr, parent) {}

CDeviceDatalinkExtendsourceNtripHandDlg::CDeviceDatalinkExtendsourceNtripHandDlg(
    const ReceiverLinkContext& context, CConnectionManagerApi* connectionManager, CWnd* parent)
    : CDialog(IDD_DATALINK_NTRIP_UPLOAD, parent), m_Context(context), m_Connection(connectionManager) {
  RegisterRadioLinkDialogs();
}

// Closes the socket and the receiver data registration even when the dialog ends without OnCancel.
CDeviceDatalinkExtendsourceNtripHandDlg::~CDeviceDatalinkExtendsourceNtripHandDlg() {
  m_Socket.CloseConnection();
  Unregister();
}

void CDeviceDatalinkExtendsourceNtripHandDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1071, m_listStatus);
  DDX_Control(dx, 1204, m_progress);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

// An NTRIP server login: password "p" and mount point "M1" give a request that starts "SOURCE p
// /M1".
std::string CDeviceDatalinkExtendsourceNtripHandDlg::SourceRequest(const CString& password, const CString& mountPoint) {
  CString request;
  request.Format(_T("SOURCE %s /%s \r\n\r\n Source-Agent: NTRIP Ntrip-Server 1.3.1\r\n\r\n"), password, mountPoint);
  return request.ToAnsi();
}

BOOL CDeviceDatalinkExtendsourceNtripHandDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The window caption is removed.
  ModifyStyle(WS_CAPTION, 0);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  SetReceiverDataWindow(m_Context, GetSafeHwnd());
  m_bRegistered = true;
  m_progress.SetRange32(0, kProgressRange);
  m_progress.SetPos(0);
  m_nSent = 0;
  // The cellular connection is started when the dialog opens; OnStart refuses to run until it
  // reports connected.
  StartCellularConnection(m_Connection, this);
  // The one-second timer sends GGA while connected and counts down the reconnect.
  SetTimer(kTimerId, 1000, nullptr);
  SetDlgItemInt(1205, static_cast<UINT>(m_nSent));
  // Stop stays disabled until a start succeeds.
  GetDlgItem(1010)->EnableWindow(FALSE);
  return TRUE;
}

void CDeviceDatalinkExtendsourceNtripHandDlg::Unregister() {
  if (!m_bRegistered) return;
  m_bRegistered = false;
  if (m_Context.receiverDataWindow && *m_Context.receiverDataWindow == GetSafeHwnd())
    SetReceiverDataWindow(m_Context, nullptr);
}

// Blank text and a repeat of the last row are dropped, so the countdown and retry messages do not
// fill the list.
void CDeviceDatalinkExtendsourceNtripHandDlg::SetStatus(CString text) {
  text.Trim();
  if (text.IsEmpty()) return;
  const int rows = m_listStatus.GetCount();
  if (rows > 0) {
    CString last;
    m_listStatus.GetText(rows - 1, last);
    if (last == text) return;
  }
  m_listStatus.SetCurSel(m_listStatus.AddString(text));
}

void CDeviceDatalinkExtendsourceNtripHandDlg::Connect() {
  m_Socket.SetHwnd(GetSafeHwnd(), WM_EXTEND_SOURCE_DATA);
  m_Socket.OpenConnection(m_NtripPar.TCPPar.Address, m_NtripPar.TCPPar.Port, 1);
}

void CDeviceDatalinkExtendsourceNtripHandDlg::OnStart() {
  UpdateData(TRUE);
  // A caster takes no server without a mount point; it would refuse every
  // login, and the retries would say nothing of why.
  CString mountPoint = m_NtripPar.MountPoint;
  if (mountPoint.Trim().IsEmpty()) {
    MessageBox(u"接入点不能为空，请检查！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (m_Connection.GetLastStatus() != CONNMGR_STATUS_CONNECTED) {
    MessageBox(u"网络没准备好!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // No retry until the first failure or loss sets m_bReconnect.
  m_bReconnect = FALSE;
  GetDlgItem(1006)->EnableWindow(FALSE);
  GetDlgItem(1011)->EnableWindow(FALSE);
  GetDlgItem(1010)->EnableWindow(TRUE);
  SetStatus(_T("开始连接..."));
  Connect();
}

void CDeviceDatalinkExtendsourceNtripHandDlg::OnStop() {
  // Resetting the countdown lets a later failure count down from the full 20.
  m_nCountdown = kCountdown;
  m_bReconnect = FALSE;
  if (m_Socket.IsConnected()) m_Socket.CloseConnection();
  GetDlgItem(1006)->EnableWindow(TRUE);
  GetDlgItem(1011)->EnableWindow(TRUE);
  GetDlgItem(1010)->EnableWindow(FALSE);
  SetStatus(_T("停止!"));
}

// The caster settings of a base station in NTRIP mode, the test off.
void CDeviceDatalinkExtendsourceNtripHandDlg::OnSettings() {
  // Edited on a copy; the record changes only when the settings dialog returns OK.
  CDeviceDataLinkNetworkCORSDlg dlg(m_Context, this);
  dlg.m_nWorkingMode = 1;
  dlg.m_nRecordMode = 3;
  dlg.m_bTestAllowed = FALSE;
  if (m_Context.config) dlg.m_Network = m_Context.config->GetWorkingMode().DataLink.Network;
  dlg.m_NtripPar = m_NtripPar;
  if (dlg.DoModal() == IDOK) m_NtripPar = dlg.m_NtripPar;
}

void CDeviceDatalinkExtendsourceNtripHandDlg::OnCancel() {
  if (MessageBox(u"关闭窗口将退出基站发射,确定要退出吗？", u"Warning", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (m_Socket.IsConnected()) m_Socket.CloseConnection();
  Unregister();
  KillTimer(kTimerId);
  EndDialog(IDCANCEL);
}

LRESULT CDeviceDatalinkExtendsourceNtripHandDlg::OnSocketEvent(WPARAM wParam, LPARAM lParam) {
  const ExtendSourceEvent* event = ExtendSourceEventFromParam(lParam);
  if (!event) return 0;
  switch (event->kind) {
    case kEventConnected: {
      SetStatus(_T("连接成功!"));
      // The login goes out as soon as the socket reports the connection.
      const std::string request = SourceRequest(m_NtripPar.AccountPar.Password, m_NtripPar.MountPoint);
      m_Socket.SendData(request.data(), static_cast<int>(request.size()));
      break;
    }
    // A refused connection and a lost line both close the socket and arm a retry from the full
    // countdown.
    case kEventConnectFailed:
      m_Socket.CloseConnection();
      m_bReconnect = TRUE;
      m_nCountdown = kCountdown;
      SetStatus(_T("连接失败!"));
      break;
    case kEventLineLost:
      SetStatus(_T("连接断开!"));
      m_Socket.CloseConnection();
      m_bReconnect = TRUE;
      m_nCountdown = kCountdown;
      break;
    case kEventData: {
      m_Reply.Append(reinterpret_cast<const char*>(wParam), event->length);
      std::string line;
      // At most kMaxLinesPerEvent lines are read per event; any line containing "ICY" is the
      // caster's acceptance.
      for (int n = 0; n < kMaxLinesPerEvent && m_Reply.Next(line); ++n)
        if (line.find("ICY") != std::string::npos) SetStatus(_T("基站挂载成功!"));
      m_Reply.Cap();
      break;
    }
    default: break;  // an error: the loss that follows is handled
  }
  return 0;
}

// Only while the caster is connected; bytes before that are dropped.
LRESULT CDeviceDatalinkExtendsourceNtripHandDlg::OnReceiverData(WPARAM wParam, LPARAM lParam) {
  const int count = static_cast<int>(lParam);
  // Bytes are counted and forwarded only while the caster socket is connected.
  if (!wParam || count <= 0 || !m_Socket.IsConnected()) return 0;
  m_nSent += count;
  SetDlgItemInt(1205, static_cast<UINT>(m_nSent));
  m_progress.SetPos(m_nSent % kProgressRange);
  m_Socket.SendData(reinterpret_cast<const char*>(wParam), count);
  return 0;
}

void CDeviceDatalinkExtendsourceNtripHandDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerId) return;
  // Each tick sends a GGA sentence built from the current position, which needs both a manager and
  // a position.
  if (m_Socket.IsConnected() && m_Context.manage && m_Context.position)
    m_Socket.SendString(m_Context.manage->CompagesGGA(*m_Context.position));
  // No retry while stopped (start enabled), while connected, or before any failure.
  if (GetDlgItem(1006)->IsWindowEnabled() || m_Socket.IsConnected() || !m_bReconnect) return;
  if (m_nCountdown > 0) {
    CString text;
    text.Format(_T("重新连接(%d)"), m_nCountdown);
    SetStatus(text);
  } else if (m_nCountdown == 0) {
    SetStatus(_T("正在连接..."));
    m_Socket.CloseConnection();
    Connect();
  }
  // From 20 the ticks show 20 down to 1, attempt at 0, stay silent from -1 to -5, and at -6 start
  // again from 20: a 26-second cycle.
  if (--m_nCountdown < -kSilentAfterAttempt) m_nCountdown = kCountdown;
}

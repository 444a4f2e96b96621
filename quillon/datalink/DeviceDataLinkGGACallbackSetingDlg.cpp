/*
 * Edits the GGA call-back part of the receiver configuration and opens or closes the main frame's
 * GGA socket. OnInitDialog reads CallbackPar, fills the combos from profile history plus the
 * interval presets, and starts a cellular connection. A one-second timer enables button 1 once the
 * connection manager reports connected. OnOK validates the form, stores the config and history,
 * points the socket's notifications at this dialog, then toggles the connection. The outcome comes
 * back through OnSocketEvent, which updates the button text and closes the socket on failure or
 * loss.
 */
#include "datalink/DeviceDataLinkGGACallbackSetingDlg.h"

#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"
#include "receiver/GPSConfig.h"
#include "res/DataLinkDialogs.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/SocketClient.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {
constexpr int kEventConnected = 1;
constexpr int kEventConnectFailed = 2;
constexpr int kEventLineLost = 5;
}  // namespace

// Without a main frame every pointer stays null. The dialog then shows a default CallbackPar,
// never touches a socket, and stores nothing to the config.
GGACallbackContext FrameGGACallbackContext() {
  GGACallbackContext c;
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return c;
  c.config = &frame->m_GPSConfig;
  c.socket = &frame->m_SocketClientGGA;
  return c;
}

const char16_t* const CDeviceDataLinkGGACallbackSetingDlg::kIntervals[5] = {u"1s", u"5s", u"10s", u"20s", u"30s"};

BEGIN_MESSAGE_MAP(CDeviceDataLinkGGACallbackSetingDlg, CDialog)
ON_STN_CLICKED(1169, OnDeleteAddress)
ON_STN_CLICKED(1170, OnDeletePort)
ON_STN_CLICKED(1171, OnDeleteInterval)
ON_WM_TIMER()
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnSocketEvent)
END_MESSAGE_MAP()

CDeviceDataLinkGGACallbackSetingDlg::CDeviceDataLinkGGACallbackSetingDlg(CWnd* parent)
    : CDeviceDataLinkGGACallbackSetingDlg(FrameGGACallbackContext(), parent) {}

CDeviceDataLinkGGACallbackSetingDlg::CDeviceDataLinkGGACallbackSetingDlg(const GGACallbackContext& context,
                                                                         CWnd* parent)
    : CDialog(IDD_DATALINK_GGA_CALLBACK, parent), m_Context(context), m_Connection(context.connectionManager) {
  RegisterDataLinkDialogs();
}

void CDeviceDataLinkGGACallbackSetingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1086, m_comboAddress);
  DDX_Control(dx, 1087, m_comboPort);
  DDX_Control(dx, 1011, m_comboInterval);
  DDX_Control(dx, IDOK, m_btnConnect);
  DDX_Control(dx, IDCANCEL, m_btnExit);
  DDX_CBString(dx, 1086, m_strAddress);
  DDX_CBString(dx, 1087, m_strPort);
  DDX_CBString(dx, 1011, m_strInterval);
  DDX_Check(dx, 1172, m_bAutoConnect);
  DDX_Check(dx, 1042, m_bGGACallback);
  DDX_Check(dx, 1065, m_bDataCallback);
}

BOOL CDeviceDataLinkGGACallbackSetingDlg::IsConnected() const {
  // A null socket counts as not connected.
  return m_Context.socket && m_Context.socket->IsConnected() ? TRUE : FALSE;
}

BOOL CDeviceDataLinkGGACallbackSetingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_comboAddress.LoadFromProfile(u"GGAIP", u"HistoryItem");
  m_comboPort.LoadFromProfile(u"GGAPort", u"HistoryItem");
  m_comboInterval.LoadFromProfile(u"GGAInterval", u"HistoryItem");
  // The presets are added on every open, after the stored history has been loaded.
  for (const char16_t* interval : kIntervals) m_comboInterval.AddToHistory(interval);
  CallbackPar par;
  if (m_Context.config) par = m_Context.config->GetCallbackPar();
  m_strAddress = par.Network.Ntrip.TCPPar.Address;
  m_strPort.Format(_T("%d"), par.Network.Ntrip.TCPPar.Port);
  // The interval is shown with an "s" suffix, e.g. 10 becomes "10s". OnOK reads it back with
  // _ttoi, which stops at the "s" and gives 10.
  m_strInterval.Format(_T("%ds"), par.Network.UploadGGAInterval);
  m_btnConnect.SetWindowText(IsConnected() ? _T("断开") : _T("连接"));
  m_btnConnect.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnExit.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // Only OnTimer enables the button, once the status is connected. Nothing in this dialog disables
  // it again.
  m_btnConnect.EnableWindow(FALSE);
  m_bAutoConnect = par.AutoConn;
  m_bGGACallback = par.bGGACallback;
  m_bDataCallback = par.bDataCallback;
  UpdateData(FALSE);
  StartCellularConnection(m_Connection, this);
  SetTimer(kTimerId, 1000, nullptr);
  return TRUE;
}

void CDeviceDataLinkGGACallbackSetingDlg::OnTimer(UINT_PTR id) {
  // Other timer ids are ignored. While the network is not connected, the button is left as it is.
  if (id == kTimerId && m_Connection.GetLastStatus() == CONNMGR_STATUS_CONNECTED) m_btnConnect.EnableWindow(TRUE);
}

// Button 1: connect or disconnect, storing the settings first.
void CDeviceDataLinkGGACallbackSetingDlg::OnOK() {
  UpdateData(TRUE);
  // The record starts from the stored one, so fields this page does not show keep their values.
  CallbackPar par;
  if (m_Context.config) par = m_Context.config->GetCallbackPar();
  par.Network.Ntrip.TCPPar.Address = m_strAddress;
  par.Network.Ntrip.TCPPar.Port = _ttoi(m_strPort);
  par.Network.UploadGGAInterval = _ttoi(m_strInterval);
  par.AutoConn = m_bAutoConnect;
  par.bGGACallback = m_bGGACallback;
  par.bDataCallback = m_bDataCallback;
  // Both checks run before anything is stored. An incomplete form or an unready network therefore
  // changes neither the config nor the history.
  if (m_strAddress.IsEmpty() || m_strPort.IsEmpty() || m_strInterval.IsEmpty()) {
    MessageBox(u"信息未填完整!", u"Warning", MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_Connection.GetLastStatus() != CONNMGR_STATUS_CONNECTED) {
    MessageBox(u"网络没准备好!", u"Warning", MB_OK | MB_ICONWARNING);
    return;
  }
  if (m_Context.config) m_Context.config->SetCallbackPar(par);
  m_comboAddress.SaveToProfile(TRUE);
  m_comboPort.SaveToProfile(TRUE);
  m_comboInterval.SaveToProfile(TRUE);
  // Without a socket the settings are still stored, but no connection is attempted.
  if (!m_Context.socket) return;
  // This is redone on every press so that the results of this close or open reach OnSocketEvent.
  m_Context.socket->SetHwnd(GetSafeHwnd(), WM_EXTEND_SOURCE_DATA);
  // The same button disconnects. A connected socket is closed and nothing new is opened, though
  // the settings above were still stored.
  if (m_Context.socket->IsConnected()) {
    m_Context.socket->CloseConnection();
    m_btnConnect.SetWindowText(_T("连接"));
    return;
  }
  // The result arrives later as a socket event, not as a return value.
  m_Context.socket->OpenConnection(par.Network.Ntrip.TCPPar.Address, par.Network.Ntrip.TCPPar.Port, 1);
}

LRESULT CDeviceDataLinkGGACallbackSetingDlg::OnSocketEvent(WPARAM, LPARAM lParam) {
  const ExtendSourceEvent* event = ExtendSourceEventFromParam(lParam);
  if (!event || !m_Context.socket) return 0;
  switch (event->kind) {
    case kEventConnected:
      MessageBox(u"连接成功!", u"Warning", MB_OK | MB_ICONWARNING);
      m_btnConnect.SetWindowText(_T("断开"));
      break;
    // A failed connect closes the socket so the next press starts fresh. The button text is left
    // unchanged.
    case kEventConnectFailed:
      m_Context.socket->CloseConnection();
      MessageBox(u"连接失败，请检查双方网络配置!", u"Warning", MB_OK | MB_ICONWARNING);
      break;
    case kEventLineLost:
      MessageBox(u"连接断开!", u"Warning", MB_OK | MB_ICONWARNING);
      m_btnConnect.SetWindowText(_T("连接"));
      m_Context.socket->CloseConnection();
      break;
    default: break;
  }
  return 0;
}

// The three delete buttons each pass their own combo to the NTRIP settings page's static helper.
void CDeviceDataLinkGGACallbackSetingDlg::OnDeleteAddress() { CDeviceDataLinkExtendSourceNtripSettingDlg::DeleteShown(m_comboAddress); }

void CDeviceDataLinkGGACallbackSetingDlg::OnDeletePort() { CDeviceDataLinkExtendSourceNtripSettingDlg::DeleteShown(m_comboPort); }

void CDeviceDataLinkGGACallbackSetingDlg::OnDeleteInterval() { CDeviceDataLinkExtendSourceNtripSettingDlg::DeleteShown(m_comboInterval); }

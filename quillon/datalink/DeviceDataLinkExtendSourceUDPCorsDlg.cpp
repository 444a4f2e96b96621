/*
 * Runs a UDP coordinate service through a socket and a client that belong to the frame and are
 * reached through UdpCorsContext pointers, any of which the handlers check for null. "Get
 * parameters" logs in and asks for the parameter list, and the reply handler fills the combo. A
 * one-second timer resends the request every third tick and gives up once its countdown falls
 * below zero. "Use parameters" toggles the frame's in-use flag. OK runs the data-file refresh with
 * that flag lowered. Cancel saves the account, clears the frame's dialog slot and stops the timer.
 */
#include "datalink/DeviceDataLinkExtendSourceUDPCorsDlg.h"

#include <cmath>

#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"
#include "datalink/UDPCorsClient.h"
#include "datalink/UDPCorsDefaults.h"
#include "datalink/UDPSocket.h"
#include "project/Project.h"
#include "receiver/GPSConfig.h"
#include "res/DataLinkDialogs.h"
#include "satwire/GPSPositionData.h"
#include "shell/DialogPorts.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

// With no main frame, the context is returned as default-constructed.
UdpCorsContext FrameUdpCorsContext() {
  UdpCorsContext c;
  CMainFrame* frame = g_pMainFrame;
  if (!frame) return c;
  c.socket = &frame->m_UDPSocket;
  c.client = &frame->m_UDPCorsClient;
  c.dialogSlot = &frame->m_hWndUdpCors;
  c.inUse = &frame->m_bUdpCoordinateService;
  c.frameWindow = frame->GetSafeHwnd();
  c.config = &frame->m_GPSConfig;
  c.position = &frame->m_CurrentPosition;
  c.dataFolder = frame->m_Project.GetDataPath();
  return c;
}

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceUDPCorsDlg, CDialog)
ON_BN_CLICKED(1013, OnGetParameters)
ON_BN_CLICKED(1014, OnUseParameters)
ON_STN_CLICKED(1169, OnDeleteAddress)
ON_STN_CLICKED(1170, OnDeletePort)
ON_WM_TIMER()
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnReply)
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceUDPCorsDlg::CDeviceDataLinkExtendSourceUDPCorsDlg(CWnd* parent)
    : CDeviceDataLinkExtendSourceUDPCorsDlg(FrameUdpCorsContext(), parent) {}

CDeviceDataLinkExtendSourceUDPCorsDlg::CDeviceDataLinkExtendSourceUDPCorsDlg(const UdpCorsContext& context, CWnd* parent)
    : CDialog(IDD_DATALINK_UDPCORS, parent), m_Context(context), m_Connection(context.connectionManager) {
  RegisterDataLinkDialogs();
}

void CDeviceDataLinkExtendSourceUDPCorsDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1040, m_comboAddress);
  DDX_Control(dx, 1088, m_comboPort);
  DDX_Control(dx, 1019, m_editUser);
  DDX_Control(dx, 1074, m_editPassword);
  DDX_Control(dx, 1168, m_comboParameters);
  DDX_Control(dx, IDOK, m_btnRefresh);
  DDX_Control(dx, IDCANCEL, m_btnExit);
  DDX_CBString(dx, 1040, m_strAddress);
  DDX_CBString(dx, 1088, m_strPort);
  DDX_Text(dx, 1019, m_strUser);
  DDX_Text(dx, 1074, m_strPassword);
}

// A missing flag counts as not in use.
BOOL CDeviceDataLinkExtendSourceUDPCorsDlg::InUse() const { return m_Context.inUse && *m_Context.inUse; }

BOOL CDeviceDataLinkExtendSourceUDPCorsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_comboAddress.LoadFromProfile(u"DevAduIP", u"HistoryItem");
  m_comboPort.LoadFromProfile(u"DevAduPort", u"HistoryItem");
  CString defaultAddress;
  int defaultPort = 0;
  UdpCorsDefaultService(defaultAddress, defaultPort);
  m_comboAddress.AddToHistory(defaultAddress);
  m_comboPort.AddToHistory(_T("1234"));
  // This window is recorded in the frame's slot, and OnCancel clears it only if it still holds
  // this window.
  if (m_Context.dialogSlot) *m_Context.dialogSlot = GetSafeHwnd();
  if (m_Context.socket) m_Context.socket->SetNotify(m_Context.frameWindow, WM_UDP_CORS_DATA);
  if (m_Context.config) m_Account = m_Context.config->GetUDPConvert();
  m_strAddress = m_Account.TCPPar.Address;
  m_strPort.Format(_T("%d"), m_Account.TCPPar.Port);
  m_strUser = m_Account.AccountPar.User;
  m_strPassword = m_Account.AccountPar.Password;
  FillParameters(m_Account.MountPoint);
  // When the dialog is reopened while the socket is still open and the parameters are not in use,
  // this is reported at once.
  if (m_Context.socket && m_Context.socket->IsCreated() && !InUse()) SetStatus(_T("已连接，未使用参数。"));
  m_btnRefresh.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnExit.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  StartCellularConnection(m_Connection, this);
  UpdateData(FALSE);
  SetTimer(kTimerId, 1000, nullptr);
  return TRUE;
}

// The row whose text equals select is chosen; an empty select chooses no row.
void CDeviceDataLinkExtendSourceUDPCorsDlg::FillParameters(const CString& select) {
  m_comboParameters.ResetContent();
  if (!m_Context.client) return;
  const CIntStringArray& sets = m_Context.client->m_Parameters;
  for (INT_PTR i = 0; i < sets.GetSize(); ++i) {
    const int row = m_comboParameters.AddString(sets.GetAt(i).text);
    if (!select.IsEmpty() && sets.GetAt(i).text == select) m_comboParameters.SetCurSel(row);
  }
}

// Blank text leaves the shown status, as after a login reply whose Kind is neither 0 nor 1.
void CDeviceDataLinkExtendSourceUDPCorsDlg::SetStatus(CString text) {
  text.Trim();
  if (!text.IsEmpty()) SetDlgItemText(1020, text);
}

void CDeviceDataLinkExtendSourceUDPCorsDlg::Send(const std::string& frame) {
  if (m_Context.socket) m_Context.socket->SendData(reinterpret_cast<const BYTE*>(frame.data()), static_cast<int>(frame.size()));
}

// The logout request is sent before the socket is closed, while it can still send.
void CDeviceDataLinkExtendSourceUDPCorsDlg::Disconnect() {
  if (!m_Context.socket || !m_Context.client) return;
  Send(m_Context.client->BuildLogoutRequest());
  m_Context.socket->OnClose(1);
}

// Result -1 marks the client as not logged in, and OnTimer uses it to choose between resending the
// login and resending the list request. The remote is set before Create, and an open socket is
// closed first.
void CDeviceDataLinkExtendSourceUDPCorsDlg::OnGetParameters() {
  if (!m_Context.socket || !m_Context.client) return;
  UpdateData(TRUE);
  m_bWaiting = TRUE;
  m_Account.TCPPar.Address = m_strAddress;
  m_Account.TCPPar.Port = _ttoi(m_strPort);
  m_Account.AccountPar.User = m_strUser;
  m_Account.AccountPar.Password = m_strPassword;
  m_Context.client->m_Account.Result = -1;
  m_comboAddress.SaveToProfile(TRUE);
  m_comboPort.SaveToProfile(TRUE);
  m_Context.socket->SetRemote(m_Account.TCPPar.Address, m_Account.TCPPar.Port);
  if (m_Context.socket->IsCreated()) Disconnect();
  m_Context.socket->Create();
  SetStatus(_T("开始连接..."));
  if (!m_Context.socket->IsCreated()) {
    SetStatus(_T("连接失败!"));
    return;
  }
  GetDlgItem(1014)->EnableWindow(FALSE);
  SetStatus(_T("获取参数..."));
  m_Context.client->SetAccount(m_Account.AccountPar.User, m_Account.AccountPar.Password);
  Send(m_Context.client->BuildLoginRequest());
}

// The countdown limits the retries. For example, if it starts at 6, the request goes out on ticks
// 6, 3 and 0; at -1 the dialog disconnects and reports a failed list when logged in, or a failed
// login otherwise.
void CDeviceDataLinkExtendSourceUDPCorsDlg::OnTimer(UINT_PTR id) {
  if (id != kTimerId || !m_Context.socket || !m_Context.client) return;
  if (m_Context.socket->IsCreated()) {
    GetDlgItem(1013)->EnableWindow(FALSE);
    const bool loggedIn = m_Context.client->m_Account.Result != -1;
    if (m_bWaiting) {
      if (m_nCountdown < 0) {
        m_bWaiting = FALSE;
        Disconnect();
        if (loggedIn) {
          SetStatus(_T("获取参数列表失败!"));
        } else {
          MessageBox(u"请检查双方的网络及配置!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
          SetStatus(_T("登录失败!"));
        }
      } else if (m_nCountdown % 3 == 0) {
        Send(loggedIn ? m_Context.client->BuildListRequest() : m_Context.client->BuildLoginRequest());
      }
      --m_nCountdown;
    }
  }
  // Once the socket is closed, "Get parameters" is enabled again and the countdown is reset for
  // the next attempt.
  if (!m_Context.socket->IsCreated()) {
    GetDlgItem(1013)->EnableWindow(TRUE);
    m_nCountdown = kCountdownStart;
  }
  // While in use, the toggle reads as stop, fetching is disabled and OK (the refresh) is enabled.
  if (InUse()) {
    SetDlgItemText(1014, _T("停用参数"));
    GetDlgItem(1013)->EnableWindow(FALSE);
    GetDlgItem(IDOK)->EnableWindow(TRUE);
  } else {
    SetDlgItemText(1014, _T("启用参数"));
    GetDlgItem(IDOK)->EnableWindow(FALSE);
  }
}

// For example, a previous reply at 23:59:58 and this one at 00:00:03 give 3 - 86398 = -86395,
// which is below -43200, so 86400 is added and the result is 5. Fractions are truncated toward
// zero.
int CDeviceDataLinkExtendSourceUDPCorsDlg::DelaySeconds(int prevHour, int prevMinute, double prevSecond, int hour,
                                                        int minute, double second) {
  constexpr double kDay = 86400;
  double delay = (hour * 3600 + minute * 60 + second) - (prevHour * 3600 + prevMinute * 60 + prevSecond);
  // A reply after midnight follows one before it.
  if (delay < -kDay / 2) delay += kDay;
  if (delay > kDay / 2) delay -= kDay;
  return static_cast<int>(delay);
}

LRESULT CDeviceDataLinkExtendSourceUDPCorsDlg::OnReply(WPARAM, LPARAM) {
  if (!m_Context.client) return 0;
  CUDPCorsClient& client = *m_Context.client;
  switch (client.GetLastReplyType()) {
    case CUDPCorsClient::kLogin: {
      // The client has said why; the account state it still holds is that
      // of an earlier login, not of this one.
      if (client.LoginRefused()) {
        SetStatus(_T("登录失败!"));
        break;
      }
      CString text;
      // Kind 1 shows the valid-until date. Kind 0 shows the total and remaining counts, so a total
      // of 100 with 30 used shows 70 remaining.
      if (client.m_Account.Kind == 1) {
        text.Format(_T("有效期 %s"), client.m_Account.ValidUntil.GetString());
      } else if (client.m_Account.Kind == 0) {
        text.Format(_T("总次数%d,剩余次数%d"), client.m_Account.TotalCount,
                    client.m_Account.TotalCount - client.m_Account.UsedCount);
      }
      SetStatus(text);
      // After a successful login, the countdown restarts and the list is requested at once rather
      // than on the next third tick.
      if (client.m_Account.Result != -1) {
        m_nCountdown = kCountdownStart;
        Send(client.BuildListRequest());
      }
      break;
    }
    case CUDPCorsClient::kParameterList:
      // The list has arrived, so retries stop, the first parameter set is selected and "Use
      // parameters" is enabled.
      m_bWaiting = FALSE;
      FillParameters(CString());
      m_comboParameters.SetCurSel(0);
      GetDlgItem(1014)->EnableWindow(TRUE);
      break;
    case CUDPCorsClient::kConversion:
    case CUDPCorsClient::kNamedResults: {
      if (!m_Context.position) break;
      const TimeData& now = m_Context.position->UTCTime;
      // The first reply only records its time; each later reply reports the difference from the
      // one before it.
      if (m_dPrevSecond != 0) {
        CString text;
        text.Format(_T("延迟 %d 秒"),
                    DelaySeconds(m_nPrevHour, m_nPrevMinute, m_dPrevSecond, now.Hour, now.Minute, now.Second));
        SetStatus(text);
      }
      m_nPrevHour = now.Hour;
      m_nPrevMinute = now.Minute;
      m_dPrevSecond = now.Second;
      break;
    }
    default: break;
  }
  return 0;
}

void CDeviceDataLinkExtendSourceUDPCorsDlg::OnUseParameters() {
  if (m_comboParameters.GetCurSel() < 0) {
    MessageBox(u"请先获取参数列表,并选择一个参数名称!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // The flag is toggled only after a row is confirmed to be selected.
  if (!m_Context.inUse || !m_Context.client) return;
  *m_Context.inUse = !*m_Context.inUse;
  // The id of the set named by the selected row goes to the client, and the name goes into
  // MountPoint, which FillParameters uses to reselect that set when the dialog is reopened.
  if (*m_Context.inUse) {
    CString name;
    m_comboParameters.GetLBText(m_comboParameters.GetCurSel(), name);
    const CIntStringArray& sets = m_Context.client->m_Parameters;
    for (INT_PTR i = 0; i < sets.GetSize(); ++i) {
      if (sets.GetAt(i).text != name) continue;
      m_Context.client->m_ParameterId = sets.GetAt(i).value;
      m_Account.MountPoint = name;
      break;
    }
  } else {
    m_bWaiting = FALSE;
    GetDlgItem(1014)->EnableWindow(FALSE);
    Disconnect();
    SetStatus(_T("连接断开!"));
  }
}

void CDeviceDataLinkExtendSourceUDPCorsDlg::SaveAccount() {
  if (m_Context.config) m_Context.config->SetUDPConvert(m_Account);
}

// The refresh of the data file's coordinates; the dialog stays open.
void CDeviceDataLinkExtendSourceUDPCorsDlg::OnOK() {
  // The refresh runs only while the parameters are in use, and the account is saved before it
  // starts.
  if (!InUse()) return;
  SaveAccount();
  // The refresh asks for every point itself; the frame's per-fix requests
  // would interleave with its replies.
  *m_Context.inUse = FALSE;
  RunRecordFileNetExportDlg(m_Context.dataFolder);
  *m_Context.inUse = TRUE;
}

void CDeviceDataLinkExtendSourceUDPCorsDlg::OnCancel() {
  // The account is saved on every close, whether or not any parameters were fetched.
  SaveAccount();
  if (m_Context.dialogSlot && *m_Context.dialogSlot == GetSafeHwnd()) *m_Context.dialogSlot = nullptr;
  KillTimer(kTimerId);
  EndDialog(IDCANCEL);
}

// The shared helper removes the shown entry and saves the list under its own profile key.
void CDeviceDataLinkExtendSourceUDPCorsDlg::OnDeleteAddress() { CDeviceDataLinkExtendSourceNtripSettingDlg::DeleteShown(m_comboAddress); }

void CDeviceDataLinkExtendSourceUDPCorsDlg::OnDeletePort() { CDeviceDataLinkExtendSourceNtripSettingDlg::DeleteShown(m_comboPort); }

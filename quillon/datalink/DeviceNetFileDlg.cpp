/*
 * Holds the dialog side of the file service, shared by the download and upload dialogs.
 * OnInitDialog starts the data connection and loads the account, and ConnectAndRequest either
 * sends a list command on an open socket or opens a new one. The socket client posts
 * WM_EXTEND_SOURCE_DATA, which OnSourceEvent turns into calls on m_Session before the subclass's
 * AfterEvent refreshes its buttons. The session talks back through the Sink methods at the end,
 * which feed the socket, the status list and the progress bar.
 */
#include "datalink/DeviceNetFileDlg.h"

#include "datalink/DeviceNetNtripSetDlg.h"
#include "receiver/GPSConfig.h"
#include "res/ShareDialogs.h"
#include "satwire/GPSExtendSource.h"
#include "satwire/SocketClient.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

namespace {
// Event kinds carried in ExtendSourceEvent; any other kind returns before AfterEvent.
constexpr int kEventConnected = 1;
constexpr int kEventConnectFailed = 2;
constexpr int kEventData = 3;
constexpr int kEventLineLost = 5;
}  // namespace

BEGIN_MESSAGE_MAP(CDeviceNetFileDlg, CDialog)
ON_BN_CLICKED(1011, OnServerSetting)
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnSourceEvent)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDeviceNetFileDlg::CDeviceNetFileDlg(UINT templateId, CNetFileSession::Role role, const ShareContext& context,
                                     CWnd* parent)
    : CDialog(templateId, parent),
      m_Context(context),
      m_Connection(context.connectionManager),
      m_Session(role, *this) {
  RegisterShareDialogs();
}

CDeviceNetFileDlg::~CDeviceNetFileDlg() = default;

void CDeviceNetFileDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1023, m_comboFile);
  DDX_Control(dx, 1015, m_progress);
  DDX_Control(dx, 1071, m_listLog);
  DDX_Control(dx, IDCANCEL, m_btnClose);
}

BOOL CDeviceNetFileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_progress.SetRange(0, 100);
  StartCellularConnection(m_Connection, this);
  if (m_Context.config) m_Account = m_Context.config->GetNetAppNtrip();
  // m_nFileType is set by the caller before DoModal; state -1 marks a session that has not started
  // connecting.
  m_Session.m_nFileType = m_nFileType;
  m_Session.m_nState = -1;
  return TRUE;
}

void CDeviceNetFileDlg::OnDestroy() {
  // The client stays connected for the next dialog, but reports to no one.
  if (m_Context.socketClient) m_Context.socketClient->SetHwnd(nullptr, 0);
  m_Session.Abort();
  CDialog::OnDestroy();
}

BOOL CDeviceNetFileDlg::IsConnected() const {
  return m_Context.socketClient && m_Context.socketClient->IsConnected() ? TRUE : FALSE;
}

// Trims before comparing, so " 连接成功! " right after "连接成功!" adds nothing; only a repeat of the last
// line is dropped. Selecting the new line scrolls the list to it.
void CDeviceNetFileDlg::AddLog(CListBox& list, CString text) {
  text.Trim();
  if (text.IsEmpty()) return;
  const int count = list.GetCount();
  if (count > 0) {
    CString last;
    list.GetText(count - 1, last);
    if (last == text) return;
  }
  const int row = list.AddString(text);
  list.SetCurSel(row);
}

BOOL CDeviceNetFileDlg::ConnectAndRequest(LPCTSTR listCommand) {
  // The data connection from OnInitDialog must be up before the socket is used.
  if (m_Connection.GetLastStatus() != CONNMGR_STATUS_CONNECTED) {
    MessageBox(u"网络没准备好!", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
  }
  CSocketClient* client = m_Context.socketClient;
  if (!client) return FALSE;
  client->SetHwnd(GetSafeHwnd(), WM_EXTEND_SOURCE_DATA);
  m_Session.m_nFileType = m_nFileType;
  // Only a connection left open by an earlier dialog takes the list command
  // now; a new one may come up before its own report, and its login must go
  // first.
  if (client->IsConnected()) {
    client->SendString(listCommand);
    return TRUE;
  }
  // The session starts from state 0, so OnConnected sees a fresh connection when the connected
  // event arrives.
  m_Session.m_nState = 0;
  client->OpenConnection(m_Account.TCPPar.Address, m_Account.TCPPar.Port, 1);
  Log(_T("开始连接..."));
  return TRUE;
}

LRESULT CDeviceNetFileDlg::OnSourceEvent(WPARAM wParam, LPARAM lParam) {
  const ExtendSourceEvent* event = ExtendSourceEventFromParam(lParam);
  if (!event) return 0;
  switch (event->kind) {
    case kEventConnected:
      Log(_T("连接成功!"));
      m_Session.OnConnected(m_Account);
      break;
    case kEventConnectFailed:
      if (m_Context.socketClient) m_Context.socketClient->CloseConnection();
      Log(_T("连接失败!"));
      break;
    case kEventLineLost:
      Log(_T("连接断开!"));
      if (m_Context.socketClient) m_Context.socketClient->CloseConnection();
      m_Session.OnLineLost();
      break;
    case kEventData:
      // The bytes are valid only during this call; the session copies them.
      m_Session.OnData(reinterpret_cast<const BYTE*>(wParam), event->length);
      break;
    default:
      return 0;
  }
  // Each handled event ends here, so the subclass updates its buttons from the session's new
  // state.
  AfterEvent(event->kind);
  return 0;
}

void CDeviceNetFileDlg::OnServerSetting() {
  CDeviceNetNtripSetDlg dlg(m_Context, this);
  if (dlg.DoModal() == IDOK) {
    // A changed account closes the socket so the next request reconnects with it; kind 0 matches
    // no socket event.
    if (m_Context.socketClient) m_Context.socketClient->CloseConnection();
    AfterEvent(0);
  }
  // Re-read even after Cancel, so m_Account matches what the config holds.
  if (m_Context.config) m_Account = m_Context.config->GetNetAppNtrip();
}

// Entry 0 is the refresh line, so names start at index 1; e.g. two names give three entries with
// the first name selected.
void CDeviceNetFileDlg::FillFileCombo(const CStringArray& names) {
  m_comboFile.ResetContent();
  m_comboFile.AddString(_T("更新文件列表"));
  for (int i = 0; i < names.GetSize(); ++i) m_comboFile.AddString(names[i]);
  // The first file, when there is one.
  if (m_comboFile.GetCount() > 1) m_comboFile.SetCurSel(1);
}

void CDeviceNetFileDlg::SendText(const CString& text) {
  if (m_Context.socketClient) m_Context.socketClient->SendString(text);
}

void CDeviceNetFileDlg::SendBytes(const char* data, int count) {
  if (m_Context.socketClient) m_Context.socketClient->SendData(data, count);
}

void CDeviceNetFileDlg::Log(const CString& text) { AddLog(m_listLog, text); }

void CDeviceNetFileDlg::Progress(int percent) { m_progress.SetPos(percent); }

/*
 * Shows the data link the receiver reported as label and value rows, sends the modem's reconnect,
 * disconnect, reset and status commands, and turns the receiver's replies and modem trace lines
 * into status rows. OnInitDialog fills the configuration list from the manager's working mode,
 * registers this window for receiver data and enables the buttons by link type. OnReceiverData
 * splits the incoming bytes into lines, Interpret maps each line to a row and AddStatus appends
 * it. The registration is undone once, by OnDestroy or the destructor, whichever runs first.
 */
#include "datalink/DeviceDataLinkStatusDlg.h"

#include "platform/Thread.h"
#include "res/RadioLinkDialogs.h"
#include "satwire/GPSManage.h"
#include "satwire/GPSParse_Norvo.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkStatusDlg, CDialog)
ON_WM_DESTROY()
ON_BN_CLICKED(1000, OnConnect)
ON_BN_CLICKED(1052, OnDisconnect)
ON_BN_CLICKED(1019, OnReset)
ON_BN_CLICKED(1053, OnStatus)
ON_MESSAGE(WM_RECEIVER_DATA, OnReceiverData)
END_MESSAGE_MAP()

CDeviceDataLinkStatusDlg::CDeviceDataLinkStatusDlg(CWnd* parent)
    : CDeviceDataLinkStatusDlg(FrameReceiverLinkContext(), parent) {}

// m_Sleep defaults to a real sleep; a caller can replace it so the pause in OnStatus is recorded
// instead of waited.
CDeviceDataLinkStatusDlg::CDeviceDataLinkStatusDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDialog(IDD_DATALINK_STATUS, parent), m_Context(context), m_Sleep([](DWORD ms) { ::Sleep(ms); }) {
  RegisterRadioLinkDialogs();
}

// Unregister is a no-op after OnDestroy has already run it, because it checks m_bRegistered.
CDeviceDataLinkStatusDlg::~CDeviceDataLinkStatusDlg() { Unregister(); }

void CDeviceDataLinkStatusDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1051, m_listConfig);
  DDX_Control(dx, 1015, m_listStatus);
  DDX_Control(dx, 1000, m_btnConnect);
  DDX_Control(dx, 1052, m_btnDisconnect);
  DDX_Control(dx, 1019, m_btnReset);
  DDX_Control(dx, 1053, m_btnStatus);
}

namespace {

// Joins the caster record's address and port as "address:port"; port 2101 gives a value ending in
// ":2101".
CString AddressPort(const NtripParameter& n) {
  CString s;
  s.Format(_T("%s:%d"), n.TCPPar.Address, n.TCPPar.Port);
  return s;
}

// An interval of zero means no GGA upload and shows a word instead of "0s"; 5 gives "5s".
CString Interval(int seconds) {
  if (seconds == 0) return _T("不上传");
  CString s;
  s.Format(_T("%ds"), seconds);
  return s;
}

CString Number(int value) {
  CString s;
  s.Format(_T("%d"), value);
  return s;
}

// The rows of the network mode; dual links also list the passwords.
void NetworkModeRows(const Config_DataLink_Network& n, bool dual, std::vector<std::pair<CString, CString>>& rows) {
  const auto add = [&](const char16_t* label, const CString& value) { rows.emplace_back(label, value); };
  // Connection modes 1 to 4 give GSM, PPP, CORS and Custom rows; any other mode adds no rows.
  // Passwords appear only for dual links, and on a dual link CORS and Custom share the Ntrip
  // labels.
  switch (n.ConnectionMode) {
    case 1:
      add(u"连接模式", u"GSM");
      add(u"GSM 基站号码", n.GSM_BaseNumber);
      break;
    case 2:
      add(u"连接模式", u"PPP");
      add(u"APN 域名", n.APN.Name);
      add(u"APN 帐号", n.APN.User);
      if (dual) add(u"APN 密码", n.APN.Password);
      add(u"PPP 地址", AddressPort(n.Ntrip));
      break;
    case 3:
    case 4:
      add(u"连接模式", n.ConnectionMode == 3 ? u"CORS" : u"Custom");
      add(u"APN 域名", n.APN.Name);
      add(u"APN 帐号", n.APN.User);
      if (dual) {
        add(u"APN 密码", n.APN.Password);
        add(u"Ntrip 地址", AddressPort(n.Ntrip));
        add(u"Ntrip 接入点", n.Ntrip.MountPoint);
        add(u"Ntrip 用户", n.Ntrip.AccountPar.User);
        add(u"Ntrip 密码", n.Ntrip.AccountPar.Password);
      } else if (n.ConnectionMode == 3) {
        add(u"CORS 服务器", AddressPort(n.Ntrip));
        add(u"CORS 接入点", n.Ntrip.MountPoint);
        add(u"CORS 用户", n.Ntrip.AccountPar.User);
      } else {
        add(u"Custom 地址", AddressPort(n.Ntrip));
        add(u"Custom 基站ID", n.Ntrip.MountPoint);
        add(u"Custom 用户", n.Ntrip.AccountPar.User);
      }
      break;
    default: break;
  }
}

}  // namespace

// Link types 0 to 5 are none, network, UHF, external serial, Bluetooth and dual; an unknown type
// gives an empty list.
std::vector<std::pair<CString, CString>> CDeviceDataLinkStatusDlg::ConfigurationRows(const Config_DataLink& link) {
  std::vector<std::pair<CString, CString>> rows;
  const auto add = [&](const char16_t* label, const CString& value) { rows.emplace_back(label, value); };
  switch (link.Type) {
    case 0: add(u"数据链模块", u"无"); break;
    case 1:
      add(u"数据链模块", u"网络");
      NetworkModeRows(link.Network, false, rows);
      add(u"GGA上传间隔", Interval(link.Network.UploadGGAInterval));
      break;
    case 2:
      add(u"数据链模块", u"UHF");
      add(u"UHF ID", link.UHF.Name);
      add(u"UHF 通道号", Number(link.UHF.ChannelNumber));
      add(u"功率模式", link.UHF.PowerMode == 1 ? u"高" : u"低");
      break;
    case 3:
      add(u"数据链模块", u"扩展串口");
      add(u"扩展串口波特率", Number(link.External.Baud));
      break;
    case 4: add(u"数据链模块", u"蓝牙"); break;
    case 5:
      add(u"数据链模块", u"双发");
      // Rows with an empty value serve as headings for the network and serial parts of a dual
      // link.
      add(u"网络", u"");
      NetworkModeRows(link.Network, true, rows);
      add(u"GGA上传间隔", Interval(link.Network.UploadGGAInterval));
      add(u"扩展串口", u"");
      add(u"扩展串口波特率", Number(link.External.Baud));
      break;
    default: break;
  }
  return rows;
}

// Rounds to the nearest percent: q 15 gives 15·100/31 = 48.39, plus 0.5 truncates to 48; q 31
// gives 100; q 99 gives 319.
int CDeviceDataLinkStatusDlg::SignalPercent(int q) { return static_cast<int>(q * 100.0 / 31 + 0.5); }

// The rules are tested in order and the first pattern found anywhere in the trimmed line decides
// the label; value is cleared first, so rules that set no value leave it empty.
bool CDeviceDataLinkStatusDlg::Interpret(const CString& raw, CString& label, CString& value) {
  CString line = raw;
  line.Trim();
  // After trimming, lines of two characters or fewer are dropped.
  if (line.GetLength() <= 2) return false;
  const auto has = [&](const char16_t* text) { return line.Find(text) >= 0; };
  // Decodes the reply code of the line into text through the parser; the NETWORK.STATUS rule falls
  // back to the bare code when this is empty.
  const auto status = [&] { return CGPSParse_Norvo::GetStatus(ReplyCode(line)); };
  value.Empty();
  if (has(u"@GNSS,SET,RADIO.RESET,OK")) {
    label = u"电台重启成功";
  } else if (has(u"@GNSS,GET,RADIO.STATUS,OK")) {
    label = u"电台状态";
    value = status();
    // A radio status the parser cannot turn into text gives no row at all.
    if (value.IsEmpty()) return false;
  } else if (has(u"-GPRS- Init...")) {
    label = u"初始化GPRS...";
  } else if (has(u"-GPRS- Init OK")) {
    label = u"初始化GPRS成功";
  } else if (has(u"-GPRS- Connect OK")) {
    label = u"连接GPRS成功";
  } else if (has(u"Receive diff data signal from datalink:")) {
    label = u"接收数据";
    // The tag is 39 characters long, so Mid(40) skips it and one more character; a line of 40
    // characters or fewer gives an empty value.
    value = line.GetLength() > 40 ? line.Mid(40) : CString();
  } else if (has(u"-GPRS- CSQ:")) {
    label = u"信号强度";
    // The offset assumes the tag opens the line: for "-GPRS- CSQ: 18", Mid(12) is "18", which
    // becomes 58%.
    const int q = line.GetLength() > 12 ? _ttoi(line.Mid(12)) : 0;
    value.Format(_T("%d%%"), SignalPercent(q));
  } else if (has(u"@GNSS,SET,NETWORK.DISCONNECT,OK")) {
    label = u"断开连接成功";
  } else if (has(u"@GNSS,GET,NETWORK.SIGNAL_LEVEL,OK,")) {
    label = u"信号强度";
    value = ReplyValueText(line);
  } else if (has(u"-GPRS- Command 5 Error: SIM not inserted")) {
    label = u"没有插入SIM卡";
  } else if (has(u"-GPRS- Reset")) {
    label = u"GPRS模块重启";
  } else if (has(u"-GPRS- GPRS Failed!")) {
    label = u"GPRS连接失败";
  } else if (has(u"-GPRS- Connect Failed: 11 GPRS_CONNECT_TIMEOUT")) {
    label = u"连接服务器超时";
  } else if (has(u"@GNSS,SET,NETWORK.RECONNECT,ERROR")) {
    label = u"重新连接错误";
    value = status();
  } else if (has(u"@GNSS,GET,NETWORK.STATUS,OK")) {
    label = u"网络状态";
    value = status();
    if (value.IsEmpty()) value = Number(ReplyCode(line));
  } else if (has(u"@GNSS,GET,NETWORK.ERRORCODE,OK")) {
    label = u"网络连接错误";
    value = status();
  } else {
    return false;
  }
  return true;
}

BOOL CDeviceDataLinkStatusDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnConnect.SetIcon(170, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnDisconnect.SetIcon(171, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnReset.SetIcon(172, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnStatus.SetIcon(174, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  const struct {
    CListCtrl* list;
    const char16_t* first;
    const char16_t* second;
  } lists[] = {{&m_listConfig, u"配置", u"内容"}, {&m_listStatus, u"状态", u"内容"}};
  for (const auto& l : lists) {
    l.list->SetExtendedStyle(0x38);
    l.list->InsertColumn(0, l.first, LVCFMT_LEFT, 90 * g_ScreenMetrics[1]);
    l.list->InsertColumn(1, l.second, LVCFMT_LEFT, 120 * g_ScreenMetrics[1]);
  }
  // Without a manager, m_DataLink keeps what it held, and the rows and enabled buttons follow
  // that.
  if (m_Context.manage) m_DataLink = m_Context.manage->m_ReplyParser.workingMode.DataLink;
  for (const auto& [label, value] : ConfigurationRows(m_DataLink)) {
    const int row = m_listConfig.InsertItem(m_listConfig.GetItemCount(), label);
    m_listConfig.SetItemText(row, 1, value);
  }
  // From here on, receiver data reaches OnReceiverData; the flag lets Unregister undo this exactly
  // once.
  SetReceiverDataWindow(m_Context, GetSafeHwnd());
  m_bRegistered = true;
  // Connect and disconnect need a network link (type 1 or 5); reset and status also accept the UHF
  // radio (type 2).
  m_btnConnect.EnableWindow(IsNetwork());
  m_btnDisconnect.EnableWindow(IsNetwork());
  m_btnReset.EnableWindow(IsNetwork() || IsRadio());
  m_btnStatus.EnableWindow(IsNetwork() || IsRadio());
  // These are the same queries OnStatus sends, but without the pause between the two network
  // queries.
  if (IsNetwork()) {
    Send(u"GET,NETWORK.SIGNAL_LEVEL");
    Send(u"GET,NETWORK.STATUS");
  } else if (IsRadio()) {
    Send(u"GET,RADIO.STATUS");
  }
  return TRUE;
}

void CDeviceDataLinkStatusDlg::Unregister() {
  if (!m_bRegistered) return;
  m_bRegistered = false;
  // The receiver data window is cleared only if it still points at this dialog, so a window
  // registered later by another dialog is left alone.
  if (m_Context.receiverDataWindow && *m_Context.receiverDataWindow == GetSafeHwnd())
    SetReceiverDataWindow(m_Context, nullptr);
}

void CDeviceDataLinkStatusDlg::OnDestroy() {
  Unregister();
  CDialog::OnDestroy();
}

// A command goes out only while the manager exists, its port is open and it has a command set;
// otherwise Send returns false.
bool CDeviceDataLinkStatusDlg::CanSend() const {
  return m_Context.manage && m_Context.manage->IsOpen() && m_Context.manage->GetGPSCommand();
}

bool CDeviceDataLinkStatusDlg::Send(const char16_t* command) {
  if (!CanSend()) return false;
  m_Context.manage->GetGPSCommand()->Send(CString(command));
  return true;
}

void CDeviceDataLinkStatusDlg::OnConnect() {
  if (IsNetwork()) Send(u"SET,NETWORK.RECONNECT");
}

void CDeviceDataLinkStatusDlg::OnDisconnect() {
  if (IsNetwork()) Send(u"SET,NETWORK.DISCONNECT");
}

void CDeviceDataLinkStatusDlg::OnReset() {
  if (IsNetwork())
    Send(u"SET,NETWORK.RESET");
  else if (IsRadio())
    Send(u"SET,RADIO.RESET");
}

void CDeviceDataLinkStatusDlg::OnStatus() {
  if (IsRadio()) {
    Send(u"GET,RADIO.STATUS");
    return;
  }
  // If the signal level query cannot be sent, the status query is skipped as well.
  if (!IsNetwork() || !Send(u"GET,NETWORK.SIGNAL_LEVEL")) return;
  // The second query waits kStatusPauseMs (200 ms) after the first; an empty m_Sleep sends it at
  // once.
  if (m_Sleep) m_Sleep(kStatusPauseMs);
  Send(u"GET,NETWORK.STATUS");
}

// wParam points at lParam bytes from the receiver; they are buffered, because one message may hold
// part of a line or several lines.
LRESULT CDeviceDataLinkStatusDlg::OnReceiverData(WPARAM wParam, LPARAM lParam) {
  m_Lines.Append(reinterpret_cast<const char*>(wParam), static_cast<long>(lParam));
  std::string line;
  while (m_Lines.Next(line)) {
    line.pop_back();  // the LF
    CString label, value;
    if (!line.empty() && Interpret(CString::FromAnsi(line), label, value)) AddStatus(label, value);
  }
  // Cap is applied only after every complete line has been drained.
  m_Lines.Cap();
  const int rows = m_listStatus.GetItemCount();
  // Scrolls to the newest status row.
  if (rows > 0) m_listStatus.EnsureVisible(rows - 1, FALSE);
  return 0;
}

void CDeviceDataLinkStatusDlg::AddStatus(const CString& label, const CString& value) {
  const int rows = m_listStatus.GetItemCount();
  // A row without a value that repeats the last row's label is dropped, so repeated trace lines do
  // not stack up; rows that carry a value are always appended.
  if (value.IsEmpty() && rows > 0 && m_listStatus.GetItemText(rows - 1, 0) == label) return;
  const int row = m_listStatus.InsertItem(rows, label);
  m_listStatus.SetItemText(row, 1, value);
}

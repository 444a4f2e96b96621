#include "LinkdialDlg.h"

#include "CmdTipDlg.h"
#include "RadioProtocol.h"
#include "res/LinkdialDialogs.h"

CLinkdialDlg* g_pLinkdialDlg = nullptr;

namespace {
constexpr UINT_PTR kTickTimer = 1;
constexpr int kChannelEdit = 1003;  // channels 1 to 8 are 1003 to 1010
constexpr int kWriteButton = 1017;
}  // namespace

BEGIN_MESSAGE_MAP(CLinkdialDlg, CDialog)
ON_BN_CLICKED(1000, OnOpenClose)
ON_BN_CLICKED(1021, OnRead)
ON_BN_CLICKED(1017, OnWrite)
ON_BN_CLICKED(1019, OnDefaults)
ON_BN_CLICKED(1018, OnExit)
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_RADIO_DATA, OnRadioData)
END_MESSAGE_MAP()

CLinkdialDlg::CLinkdialDlg(CWnd* parent) : CDialog(IDD_LINKDIAL_DIALOG, parent) {
  RegisterLinkdialDialogs();
  m_hIcon = LoadIconResource(131, 0, 0);
}

CLinkdialDlg::~CLinkdialDlg() {
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_port.ClosePort();
  if (g_pLinkdialDlg == this) g_pLinkdialDlg = nullptr;
}

void CLinkdialDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int i = 0; i < 8; ++i) DDX_Text(dx, kChannelEdit + i, channelFrequency[i]);
  DDX_CBIndex(dx, 1012, channelIndex);
  DDX_Text(dx, 1013, firmware);
  DDX_Text(dx, 1014, band);
  DDX_Text(dx, 1015, model);
  DDX_Text(dx, 1016, power);
  DDX_Text(dx, 1022, serialNumber);
  DDX_Text(dx, 1023, hardware);
  DDX_CBIndex(dx, 1011, protocolIndex);
  DDX_CBString(dx, 1024, radioBaud);
  DDX_CBString(dx, 1002, portName);
  DDX_CBString(dx, 1001, portBaud);
}

BOOL CLinkdialDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  SetWindowText(u"电台配置（Zandrel）");
  g_pLinkdialDlg = this;
  m_pCmdTip = nullptr;
  m_hCmdTip = nullptr;
  GetDlgItem(kWriteButton)->EnableWindow(FALSE);
  SetTimer(kTickTimer, 1000, nullptr);
  return TRUE;
}

void CLinkdialDlg::OnOpenClose() {
  UpdateData(TRUE);
  if (m_port.IsOpen()) {
    m_port.ClosePort();
    SetDlgItemText(1000, u"打开串口");
    GetDlgItem(1002)->EnableWindow(TRUE);
    GetDlgItem(1001)->EnableWindow(TRUE);
    return;
  }
  const CString number = portName.GetLength() > 3 ? portName.Mid(3) : portName;
  const UINT port = static_cast<UINT>(_ttoi(number.GetString()));
  const UINT baud = static_cast<UINT>(_ttoi(portBaud.GetString()));
  m_port.SetMessagePar(GetSafeHwnd(), WM_RADIO_DATA);
  if (!m_port.OpenPort(port, baud, 0, 8, 0)) {
    AfxMessageBox(u"打开端口失败！");
    return;
  }
  SetDlgItemText(1000, u"关闭串口");
  GetDlgItem(1002)->EnableWindow(FALSE);
  GetDlgItem(1001)->EnableWindow(FALSE);
}

void CLinkdialDlg::OnRead() {
  UpdateData(TRUE);
  if (m_port.IsOpen()) {
    m_port.WritePort(CString(u"control\r\n"));
    Sleep(100);
  }
  UpdateData(FALSE);
}

void CLinkdialDlg::OnWrite() {
  UpdateData(TRUE);
  for (double f : channelFrequency) {
    if (f < 410.0 || f > 470.0) {
      AfxMessageBox(u"Channel frequency range of 410-470.");
      return;
    }
  }
  CString channels[8];
  for (int i = 0; i < 8; ++i) channels[i] = RadioChannelCommand(i + 1, channelFrequency[i]);
  if (radioBaud.IsEmpty()) {
    AfxMessageBox(u"波特率不能为空！");
    return;
  }
  const CString baudCode = RadioBaudCode(radioBaud);
  if (!m_pCmdTip) {
    m_pCmdTip = new CCmdTipDlg;
    m_pCmdTip->Create(IDD_CMDTIP, nullptr);
    m_pCmdTip->ShowWindow(SW_SHOW);
  } else {
    m_pCmdTip->SetFocus();
  }
  if (!m_port.IsOpen()) return;
  const int index = protocolIndex >= 0 && protocolIndex < kRadioProtocolCount ? protocolIndex : 0;
  CString protocolCommand;
  protocolCommand.Format(u"cfg_prtl %c\r\n", kRadioProtocols[index].code);
  QueueWriteSequence(protocolCommand, baudCode, channels);
}

void CLinkdialDlg::OnDefaults() {
  UpdateData(TRUE);
  for (int i = 0; i < 8; ++i) channelFrequency[i] = 441.0 + i;
  UpdateData(FALSE);
}

// "exit config" must be the last line the radio gets: a reply or a time-out
// arriving before the window is gone would otherwise send the next queued
// command behind it. The queue is dropped and the line closed right after.
void CLinkdialDlg::OnExit() {
  m_queue.Abandon();
  if (m_port.IsOpen()) m_port.WritePort(CString(u"exit config\r\n"));
  m_port.ClosePort();
  EndDialog(IDCANCEL);
}

// A radio left in configuration mode passes no corrections until it is
// switched off: every way out says "exit config" first.
void CLinkdialDlg::OnCancel() { OnExit(); }

void CLinkdialDlg::OnTimer(UINT_PTR id) {
  if (id == kTickTimer) m_queue.OnTick();
  CDialog::OnTimer(id);
}

// The platform has no relayout between the portrait and landscape templates,
// and the landscape one holds none of the controls: the dialog keeps its
// portrait layout at every size.
void CLinkdialDlg::OnSize(UINT type, int cx, int cy) { CDialog::OnSize(type, cx, cy); }

// The reader must not deliver to a window that is gone.
void CLinkdialDlg::OnDestroy() {
  KillTimer(kTickTimer);
  m_port.ClosePort();
  CDialog::OnDestroy();
}

LRESULT CLinkdialDlg::OnRadioData(WPARAM wParam, LPARAM lParam) {
  ParseReplies(reinterpret_cast<const BYTE*>(wParam), static_cast<UINT>(lParam));
  return 0;
}

void CLinkdialDlg::ShowStatus(const CString& text) {
  if (!m_hCmdTip || !::IsWindow(m_hCmdTip)) return;
  ::SendMessage(m_hCmdTip, WM_STATUS_LINE, reinterpret_cast<WPARAM>(&text), text.GetLength());
}

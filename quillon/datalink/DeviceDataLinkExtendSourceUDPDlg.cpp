/*
 * The UDP correction source page starts a source through the base page, reports its state, counts
 * the bytes it delivers, and sends a login once the source has started. The settings dialog edits
 * a copy of m_UDPPar (address, remote port and local port) and hands it back only on OK. The page
 * then calls UpdateSourcePart. ApplyPart is the override that copies m_UDPPar into the
 * extend-source settings.
 */
#include "datalink/DeviceDataLinkExtendSourceUDPDlg.h"

#include "datalink/UDPCorsClient.h"
#include "datalink/UDPCorsDefaults.h"
#include "res/DataLinkDialogs.h"
#include "satwire/GPSExtendSource.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceUDPDlg, CDeviceDataLinkExtendSourceDlg)
ON_BN_CLICKED(1006, OnStart)
ON_BN_CLICKED(1011, OnSetting)
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnSourceEvent)
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceUDPDlg::CDeviceDataLinkExtendSourceUDPDlg(CWnd* parent)
    : CDeviceDataLinkExtendSourceUDPDlg(FrameExtendSourceContext(), parent) {}

CDeviceDataLinkExtendSourceUDPDlg::CDeviceDataLinkExtendSourceUDPDlg(const ExtendSourceContext& context, CWnd* parent)
    : CDeviceDataLinkExtendSourceDlg(IDD_DATALINK_UDP, context, parent) {}

void CDeviceDataLinkExtendSourceUDPDlg::OnStart() {
  // The service's own address and port, whatever the settings hold.
  UdpCorsDefaultService(m_UDPPar.IP, m_UDPPar.RemotePort);
  // On a null source the method returns before the counter, status or controls are touched.
  CGPSExtendSource* source = StartSource(2);
  if (!source) return;
  // The counter is cleared before the source starts. The controls switch to their started state
  // before Start is tried, so they reflect a running source while it connects.
  ResetCounter();
  SetStatus(_T("开始连接..."));
  EnableByState(TRUE);
  // The login goes out only after Start succeeds.
  if (!source->Start(0)) {
    SetStatus(_T("UDP连接失败!"));
    return;
  }
  SetStatus(_T("UDP连接成功!"));
  // This client is local and only formats the login bytes with the default account. They are sent
  // through the source, not through a socket of the client's own.
  CUDPCorsClient client;
  client.SetAccount(kUdpCorsDefaultUser, kUdpCorsDefaultPassword);
  std::string login = client.BuildLoginRequest();
  source->SendByte(reinterpret_cast<BYTE*>(login.data()), static_cast<int>(login.size()));
}

// An event of kind 3 only feeds its length to the byte counter. Any other kind, or a null event
// pointer, refreshes the status text and control state from the source.
LRESULT CDeviceDataLinkExtendSourceUDPDlg::OnSourceEvent(WPARAM, LPARAM lParam) {
  // With no current source there is nothing to report, so the message is dropped.
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return 0;
  const ExtendSourceEvent* event = ExtendSourceEventFromParam(lParam);
  if (event && event->kind == 3) {
    CountBytes(event->length);
    return 0;
  }
  SetStatus(source->GetState());
  EnableByState(source->IsStart());
  return 0;
}

// Cancel discards the edits. OK copies them back before UpdateSourcePart runs.
void CDeviceDataLinkExtendSourceUDPDlg::OnSetting() {
  CDeviceDataLinkExtendSourceUDPSettingDlg dlg(this);
  dlg.m_UDPPar = m_UDPPar;
  if (dlg.DoModal() != IDOK) return;
  m_UDPPar = dlg.m_UDPPar;
  UpdateSourcePart();
}

// Documentation addresses: the real servers are the user's.
const char16_t* const CDeviceDataLinkExtendSourceUDPSettingDlg::kPresetAddresses[4] = {
    u"192.0.2.80", u"192.0.2.81", u"198.51.100.80", u"203.0.113.80"};
// Each preset port is offered in both the remote and the local port lists.
const char16_t* const CDeviceDataLinkExtendSourceUDPSettingDlg::kPresetPorts[6] = {u"2012", u"2010", u"6060",
                                                                                   u"2101", u"48665", u"9000"};

CDeviceDataLinkExtendSourceUDPSettingDlg::CDeviceDataLinkExtendSourceUDPSettingDlg(CWnd* parent)
    : CDialog(IDD_DATALINK_UDP_SETTING, parent) {
  // Runs in the constructor, before DoModal creates the window.
  RegisterDataLinkDialogs();
}

void CDeviceDataLinkExtendSourceUDPSettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1040, m_comboAddress);
  DDX_Control(dx, 1088, m_comboRemotePort);
  DDX_Control(dx, 1039, m_comboLocalPort);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBString(dx, 1040, m_strAddress);
  DDX_CBString(dx, 1088, m_strRemotePort);
  DDX_CBString(dx, 1039, m_strLocalPort);
}

BOOL CDeviceDataLinkExtendSourceUDPSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The caption style is removed before the window is shown.
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  // The presets are added before UpdateData(FALSE) writes the current values, so a current value
  // that is not a preset still shows.
  for (const char16_t* address : kPresetAddresses) m_comboAddress.AddString(address);
  for (const char16_t* port : kPresetPorts) {
    m_comboRemotePort.AddString(port);
    m_comboLocalPort.AddString(port);
  }
  m_strAddress = m_UDPPar.IP;
  // Ports are shown as decimal text, e.g. 2101 becomes "2101".
  m_strRemotePort.Format(_T("%d"), m_UDPPar.RemotePort);
  m_strLocalPort.Format(_T("%d"), m_UDPPar.LocalPort);
  UpdateData(FALSE);
  return TRUE;
}

// Only the address is checked. The ports go through _ttoi, so "2101x" stores 2101, while empty or
// non-numeric text such as "abc" stores 0.
void CDeviceDataLinkExtendSourceUDPSettingDlg::OnOK() {
  UpdateData(TRUE);
  // Trim makes an all-blank address count as empty and keeps outer blanks out of the stored
  // address.
  m_strAddress.Trim();
  if (m_strAddress.IsEmpty()) {
    MessageBox(u"IP地址错误，请重新输入！", u"Warning", MB_OK | MB_ICONEXCLAMATION);
    m_comboAddress.SetFocus();
    return;
  }
  m_UDPPar.IP = m_strAddress;
  m_UDPPar.LocalPort = _ttoi(m_strLocalPort);
  m_UDPPar.RemotePort = _ttoi(m_strRemotePort);
  EndDialog(IDOK);
}

/*
 * The base of the server and caster pages. It shows m_NtripPar's address and port in two history
 * combos, filled from the profile sections in m_History and topped up with preset values. The
 * caller sets m_NtripPar before DoModal. Subclasses call SaveServer on OK after UpdateData(TRUE),
 * which saves both histories and writes the shown server back. A delete picture calls DeleteShown
 * on its combo.
 */
#include "datalink/DeviceDataLinkNetworkServerDlg.h"

#include "datalink/DeviceDataLinkExtendSourceNtripSettingDlg.h"
#include "res/NetworkLinkDialogs.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkNetworkServerDlg, CDialog)
ON_CONTROL_RANGE(STN_CLICKED, 1169, 1171, OnDeletePicture)
END_MESSAGE_MAP()

CDeviceDataLinkNetworkServerDlg::CDeviceDataLinkNetworkServerDlg(UINT templateId, const ServerHistory& history,
                                                                 CWnd* parent)
    : CDialog(templateId, parent), m_History(history) {
  RegisterNetworkLinkDialogs();
}

void CDeviceDataLinkNetworkServerDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1086, m_comboAddress);
  DDX_Control(dx, 1087, m_comboPort);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBString(dx, 1086, m_strAddress);
  DDX_CBString(dx, 1087, m_strPort);
}

std::vector<const char16_t*> CDeviceDataLinkNetworkServerDlg::DefaultAddresses() const {
  // Presets shared with the extended source setting dialog, copied into a vector.
  const auto& presets = CDeviceDataLinkExtendSourceNtripSettingDlg::kPresetAddresses;
  return {std::begin(presets), std::end(presets)};
}

std::vector<const char16_t*> CDeviceDataLinkNetworkServerDlg::DefaultPorts() const {
  const auto& presets = CDeviceDataLinkExtendSourceNtripSettingDlg::kPresetPorts;
  return {std::begin(presets), std::end(presets)};
}

BOOL CDeviceDataLinkNetworkServerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_comboAddress.LoadFromProfile(m_History.addressSection, u"HistoryItem");
  m_comboPort.LoadFromProfile(m_History.portSection, u"HistoryItem");
  // Presets are added after the stored history is loaded.
  for (const char16_t* address : DefaultAddresses()) m_comboAddress.AddToHistory(address);
  for (const char16_t* port : DefaultPorts()) m_comboPort.AddToHistory(port);
  m_strAddress = m_NtripPar.TCPPar.Address;
  // A port of 0 shows as "0".
  m_strPort.Format(_T("%d"), m_NtripPar.TCPPar.Port);
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceDataLinkNetworkServerDlg::OnDeletePicture(UINT id) {
  UpdateData(TRUE);
  // Only the two ids in m_History act; any other id in the range does nothing.
  if (static_cast<int>(id) == m_History.deleteAddressId)
    CDeviceDataLinkExtendSourceNtripSettingDlg::DeleteShown(m_comboAddress);
  else if (static_cast<int>(id) == m_History.deletePortId)
    CDeviceDataLinkExtendSourceNtripSettingDlg::DeleteShown(m_comboPort);
}

void CDeviceDataLinkNetworkServerDlg::SaveServer() {
  // Needs UpdateData(TRUE) first. A port text that isn't a number stores 0.
  m_comboAddress.SaveToProfile(TRUE);
  m_comboPort.SaveToProfile(TRUE);
  m_NtripPar.TCPPar.Address = m_strAddress;
  m_NtripPar.TCPPar.Port = _ttoi(m_strPort);
}

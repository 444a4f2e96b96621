/*
 * Edits one network link record for the receiver modem. ShowRecord puts the record's connection
 * mode, GGA interval and auto-connect into the controls, ReadIntoRecord takes them back, and OK
 * closes after that read. The settings button opens a sub-page chosen by mode and working mode;
 * each page gets the record's caster part and hands it back on OK. The TCP page also sends the
 * whole record to the receiver at once. Import and export move the record through a ".CCF" XML
 * file.
 */
#include "datalink/DeviceDataLinkNetworkDlg.h"

#include "common/ProgressDlg.h"
#include "common/SelectFileDlg.h"
#include "datalink/DeviceDataLinkNetworkAPNDlg.h"
#include "datalink/DeviceDataLinkNetworkCORSDlg.h"
#include "datalink/DeviceDataLinkNetworkNtripDlg.h"
#include "datalink/DeviceDataLinkNetworkPPPDlg.h"
#include "datalink/DeviceDataLinkNetworkZhdDlg.h"
#include "platform/Markup.h"
#include "res/NetworkLinkDialogs.h"
#include "satwire/Base64Coder.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSManage.h"
#include "shell/FrameServices.h"

namespace {

// Connection modes as stored in the record. The radio index is the mode minus 2, so TCP is radio 0
// and the relay mode is radio 3.
constexpr int kModeTcp = 2;
constexpr int kModeRelay = 5;
// Working mode for which the TCP radio is disabled and the settings button opens the base's caster
// page.
constexpr int kBase = 1;

// Choices of the interval combo. ReadIntoRecord turns the text into a number with _ttoi, so "NO"
// stores 0.
const char16_t* const kIntervals[] = {u"NO", u"1", u"2", u"3", u"5", u"10", u"15",
                                      u"20", u"30", u"60", u"90", u"120", u"180", u"300"};

}  // namespace

BEGIN_MESSAGE_MAP(CDeviceDataLinkNetworkDlg, CDialog)
ON_BN_CLICKED(1016, OnModeClicked)
ON_BN_CLICKED(1020, OnModeClicked)
ON_BN_CLICKED(1024, OnModeClicked)
ON_BN_CLICKED(1165, OnModeClicked)
ON_BN_CLICKED(1173, OnModeClicked)
ON_BN_CLICKED(1022, OnApn)
ON_BN_CLICKED(1023, OnSettings)
ON_BN_CLICKED(1019, OnImport)
ON_BN_CLICKED(1083, OnExport)
END_MESSAGE_MAP()

CDeviceDataLinkNetworkDlg::CDeviceDataLinkNetworkDlg(CWnd* parent)
    : CDeviceDataLinkNetworkDlg(FrameReceiverLinkContext(), parent) {}

CDeviceDataLinkNetworkDlg::CDeviceDataLinkNetworkDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDialog(IDD_NETWORK_LINK, parent), m_Context(context) {
  RegisterNetworkLinkDialogs();
}

void CDeviceDataLinkNetworkDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1012, m_comboInterval);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Radio(dx, 1016, m_nMode);
  DDX_CBString(dx, 1012, m_strInterval);
  DDX_Check(dx, 1037, m_bAutoConnect);
}

// Radio index 0 to 4 picks the caption in radio order; -1 (no radio) or any other index falls back
// to the ENET caption.
void CDeviceDataLinkNetworkDlg::UpdateSettingsCaption(int radioIndex) {
  static const char16_t* const kCaptions[] = {u"TCP设置", u"CORS设置", u"ENET设置", u"ZHD设置", u"华测设置"};
  SetDlgItemText(1023, radioIndex >= 0 && radioIndex < 5 ? kCaptions[radioIndex] : u"ENET设置");
}

// The record's mode, interval and auto-connect as the controls show them.
void CDeviceDataLinkNetworkDlg::ShowRecord() {
  // Modes 2 to 6 map to radios 0 to 4, so mode 3 checks radio 1, and any other mode checks no
  // radio (-1). The interval shows with an "s" suffix: 10 becomes "10s", which _ttoi reads back as
  // 10.
  const int mode = m_Network.ConnectionMode;
  m_nMode = mode >= 2 && mode <= 6 ? mode - 2 : -1;
  m_strInterval.Format(_T("%ds"), m_Network.UploadGGAInterval);
  m_bAutoConnect = m_Network.AutoConnect;
  UpdateSettingsCaption(m_nMode);
  UpdateData(FALSE);
}

BOOL CDeviceDataLinkNetworkDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  for (const char16_t* interval : kIntervals) m_comboInterval.AddString(interval);
  // A base cannot pick the TCP radio, since its settings button leads to the caster page instead.
  if (m_nWorkingMode == kBase) GetDlgItem(1016)->EnableWindow(FALSE);
  SetDlgItemText(1024, u"ENET");
  ShowRecord();
  return TRUE;
}

void CDeviceDataLinkNetworkDlg::OnModeClicked() {
  // Read first so m_nMode is the clicked radio, then write back so the new caption shows.
  UpdateData(TRUE);
  UpdateSettingsCaption(m_nMode);
  UpdateData(FALSE);
}

// A record whose mode no radio shows keeps its mode while none is chosen.
void CDeviceDataLinkNetworkDlg::ReadIntoRecord() {
  UpdateData(TRUE);
  if (m_nMode >= 0) m_Network.ConnectionMode = m_nMode + 2;
  // Text such as "5s" gives 5 and "NO" gives 0, since _ttoi stops at the first non-digit.
  m_Network.UploadGGAInterval = _ttoi(m_strInterval);
  m_Network.AutoConnect = m_bAutoConnect;
}

void CDeviceDataLinkNetworkDlg::OnOK() {
  ReadIntoRecord();
  EndDialog(IDOK);
}

void CDeviceDataLinkNetworkDlg::OnApn() {
  CDeviceDataLinkNetworkAPNDlg dlg(m_Context, this);
  dlg.m_APN = m_Network.APN;
  dlg.m_bTestAllowed = m_bTestAllowed;
  if (dlg.DoModal() == IDOK) m_Network.APN = dlg.m_APN;
}

void CDeviceDataLinkNetworkDlg::OnSettings() {
  UpdateData(TRUE);
  // The radio shown now, not the stored mode, decides which page opens.
  if (m_nMode >= 0) m_Network.ConnectionMode = m_nMode + 2;
  const int mode = m_Network.ConnectionMode;
  // The relay mode is checked before the working mode, so a base in relay mode also gets this
  // page.
  if (mode == kModeRelay) {
    CDeviceDataLinkNetworkZhdDlg dlg(this);
    dlg.m_NtripPar = m_Network.Ntrip;
    if (dlg.DoModal() == IDOK) m_Network.Ntrip = dlg.m_NtripPar;
    return;
  }
  // Any other mode on a base opens the caster page with a copy of the whole record; only its
  // caster part comes back.
  if (m_nWorkingMode == kBase) {
    CDeviceDataLinkNetworkCORSDlg dlg(m_Context, this);
    dlg.m_nRecordMode = mode;
    dlg.m_nWorkingMode = m_nWorkingMode;
    dlg.m_Network = m_Network;
    dlg.m_NtripPar = m_Network.Ntrip;
    dlg.m_bTestAllowed = m_bTestAllowed;
    if (dlg.DoModal() == IDOK) m_Network.Ntrip = dlg.m_NtripPar;
    return;
  }
  // On a rover the TCP page stores the server and, after OK, sends the whole record at once. With
  // no command object the server stays stored but nothing is sent.
  if (mode == kModeTcp) {
    CDeviceDataLinkNetworkPPPDlg dlg(this);
    dlg.m_NtripPar = m_Network.Ntrip;
    if (dlg.DoModal() != IDOK) return;
    m_Network.Ntrip = dlg.m_NtripPar;
    // The TCP server takes effect at once: sent to the maker's receivers.
    CGPSCommand_Norvo* command = NorvoCommand(m_Context);
    if (!command) return;
    command->Cmd_Set_DataLink_Network(m_Network, TRUE);
    RunCommandSequence(m_Context, _T("设置网络参数"), TRUE, this);
    return;
  }
  // The remaining modes open the rover caster page, which is told the radio index and turns off
  // some of its controls for the last radio.
  CDeviceDataLinkNetworkNtripDlg dlg(m_Context, this);
  dlg.m_nRadioIndex = m_nMode;
  dlg.m_NtripPar = m_Network.Ntrip;
  dlg.m_bTestAllowed = m_bTestAllowed;
  if (dlg.DoModal() == IDOK) m_Network.Ntrip = dlg.m_NtripPar;
}

// An installed m_ChooseFile replaces the file dialog. A cancel gives an empty path, which both
// callers treat as doing nothing.
CString CDeviceDataLinkNetworkDlg::ChooseFile(BOOL save) {
  if (m_ChooseFile) return m_ChooseFile(save);
  CSelectFileDlg dlg(this);
  dlg.SetSaveMode(save);
  dlg.AddFilter(_T("*.CCF"));
  dlg.SetDefaultExt(_T(".CCF"));
  return dlg.DoModal() == IDOK ? dlg.GetFilePath() : CString();
}

// Each file is read into a fresh record, so that what it does not give is
// empty rather than left over from the settings before (or an earlier
// import). The file carries neither the auto-connect flag nor the
// receiver-reported status: those keep the values the dialog held.
void CDeviceDataLinkNetworkDlg::OnImport() {
  const CString path = ChooseFile(FALSE);
  if (path.IsEmpty()) return;
  // Reads the controls so that the auto-connect flag carried over is the one shown now.
  UpdateData(TRUE);
  Config_DataLink_Network imported;
  imported.Status = m_Network.Status;
  imported.ErrorCode = m_Network.ErrorCode;
  imported.Baud = m_Network.Baud;
  imported.SignalLevel = m_Network.SignalLevel;
  imported.AutoConnect = m_bAutoConnect;
  // On a failed read the dialog's record stays as it was. A file without a Network element still
  // replaces the record with one holding only the kept fields.
  if (!ReadNetworkConfigFile(path, imported)) return;
  m_Network = imported;
  ShowRecord();
}

void CDeviceDataLinkNetworkDlg::OnExport() {
  // The record takes the shown values before the file is chosen, so it is updated even if the save
  // is then cancelled.
  ReadIntoRecord();
  const CString path = ChooseFile(TRUE);
  if (path.IsEmpty()) return;
  if (WriteNetworkConfigFile(path, m_Network))
    MessageBox(u"网络配置文件保存完毕！", u"Prompt", MB_OK | MB_ICONINFORMATION);
}

// Writes HEAD, NetworkConfig and a fixed Ver element, then one child per field under Network.
// Numbers go in as text, and the result is whether the save succeeded.
BOOL CDeviceDataLinkNetworkDlg::WriteNetworkConfigFile(const CString& path, const Config_DataLink_Network& record) {
  CMarkup xml;
  xml.SetDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  xml.AddElem(u"HEAD");
  xml.IntoElem();
  xml.AddElem(u"NetworkConfig");
  xml.IntoElem();
  xml.AddElem(u"Ver", u"1.0.1.1");
  xml.AddElem(u"Network");
  xml.AddChildElem(u"ConnectionMode", record.ConnectionMode);
  xml.AddChildElem(u"APN_Name", record.APN.Name);
  xml.AddChildElem(u"APN_User", record.APN.User);
  xml.AddChildElem(u"APN_Password", record.APN.Password);
  xml.AddChildElem(u"Ntrip_Host_IP", record.Ntrip.TCPPar.Address);
  xml.AddChildElem(u"Ntrip_Host_Port", record.Ntrip.TCPPar.Port);
  xml.AddChildElem(u"Ntrip_MountPoint", record.Ntrip.MountPoint);
  xml.AddChildElem(u"Ntrip_User", record.Ntrip.AccountPar.User);
  // Only the caster password is Base64-encoded; reading decodes it.
  xml.AddChildElem(u"Ntrip_Password", CBase64Coder().Encode(record.Ntrip.AccountPar.Password));
  xml.AddChildElem(u"GSM_BaseNumber", record.GSM_BaseNumber);
  xml.AddChildElem(u"UploadGGAInterval", record.UploadGGAInterval);
  return xml.Save(path) ? TRUE : FALSE;
}

// Returns FALSE only when the file can't be loaded or lacks HEAD or NetworkConfig. A missing
// Network element or missing children still return TRUE, leaving those fields of the record
// unchanged.
BOOL CDeviceDataLinkNetworkDlg::ReadNetworkConfigFile(const CString& path, Config_DataLink_Network& record) {
  CMarkup xml;
  if (!xml.Load(path)) return FALSE;
  if (!xml.FindElem(u"HEAD") || !xml.IntoElem()) return FALSE;
  if (!xml.FindElem(u"NetworkConfig") || !xml.IntoElem()) return FALSE;
  if (xml.FindElem(u"Ver")) (void)xml.GetData();  // any version is read
  if (!xml.FindElem(u"Network")) return TRUE;
  // Each child is searched after the one found before it.
  const auto text = [&](const char16_t* name, CString& field) {
    if (xml.FindChildElem(name)) field = xml.GetChildData();
  };
  const auto number = [&](const char16_t* name, int& field) {
    if (xml.FindChildElem(name)) field = _ttoi(xml.GetChildData());
  };
  number(u"ConnectionMode", record.ConnectionMode);
  text(u"APN_Name", record.APN.Name);
  text(u"APN_User", record.APN.User);
  text(u"APN_Password", record.APN.Password);
  text(u"Ntrip_Host_IP", record.Ntrip.TCPPar.Address);
  number(u"Ntrip_Host_Port", record.Ntrip.TCPPar.Port);
  text(u"Ntrip_MountPoint", record.Ntrip.MountPoint);
  text(u"Ntrip_User", record.Ntrip.AccountPar.User);
  // Decoded from Base64, matching the write.
  if (xml.FindChildElem(u"Ntrip_Password")) record.Ntrip.AccountPar.Password = CBase64Coder().Decode(xml.GetChildData());
  text(u"GSM_BaseNumber", record.GSM_BaseNumber);
  number(u"UploadGGAInterval", record.UploadGGAInterval);
  return TRUE;
}

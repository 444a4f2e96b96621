/*
 * A rover caster page built on the server page: it adds mount point, user and password to the
 * address and port. The caller sets m_NtripPar, m_nRadioIndex and m_bTestAllowed before DoModal.
 * ReadCaster turns the shown text into a caster record: OK stores it, while the mount-point fetch
 * and the test send it through the receiver's command object. Only OK writes the server histories.
 */
#include "datalink/DeviceDataLinkNetworkNtripDlg.h"

#include "datalink/DeviceDataLinkNetworkNtripMountpointDlg.h"
#include "receiver/GPSConfig.h"
#include "res/NetworkLinkDialogs.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/SourceTable.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkNetworkNtripDlg, CDeviceDataLinkNetworkServerDlg)
ON_BN_CLICKED(1025, OnGetMountPoints)
ON_BN_CLICKED(1013, OnTest)
END_MESSAGE_MAP()

namespace {
// Same profile sections and delete-picture ids as the TCP page, so the two pages share one address
// and port history.
const ServerHistory kHistory{u"NtripIP", u"NtripPort", 1169, 1170};
}

CDeviceDataLinkNetworkNtripDlg::CDeviceDataLinkNetworkNtripDlg(CWnd* parent)
    : CDeviceDataLinkNetworkNtripDlg(FrameReceiverLinkContext(), parent) {}

CDeviceDataLinkNetworkNtripDlg::CDeviceDataLinkNetworkNtripDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDeviceDataLinkNetworkServerDlg(IDD_NETWORK_NTRIP, kHistory, parent), m_Context(context) {}

void CDeviceDataLinkNetworkNtripDlg::DoDataExchange(CDataExchange* dx) {
  CDeviceDataLinkNetworkServerDlg::DoDataExchange(dx);
  DDX_Control(dx, 1048, m_comboMountPoint);
  DDX_Control(dx, 1026, m_editUser);
  DDX_Control(dx, 1027, m_editPassword);
  DDX_CBString(dx, 1048, m_strMountPoint);
  DDX_Text(dx, 1026, m_strUser);
  DDX_Text(dx, 1027, m_strPassword);
}

BOOL CDeviceDataLinkNetworkNtripDlg::OnInitDialog() {
  CDeviceDataLinkNetworkServerDlg::OnInitDialog();
  CSourceTable table;
  table.SetFileName(SourceTableCachePath(m_Context));
  // Mount points come from the cached source table; with no readable cache the list starts empty.
  if (table.Read())
    for (int i = 0; i < table.m_arrStream.GetSize(); ++i) m_comboMountPoint.AddString(table.m_arrStream[i].Mountpoint);
  m_strUser = m_NtripPar.AccountPar.User;
  m_strPassword = m_NtripPar.AccountPar.Password;
  m_strMountPoint = m_NtripPar.MountPoint;
  CString trimmed = m_strUser;
  trimmed.Trim();
  // A user of only spaces counts as empty. The own receiver (instrument type 0) then gets its
  // serial; any other type, or no config, gets the default user.
  if (trimmed.IsEmpty()) {
    const BOOL ownReceiver = m_Context.config && m_Context.config->GetGPSParameter().InstrumentType == 0;
    m_strUser = ownReceiver ? ReceiverSerial(m_Context) : CString(kDefaultUser);
  }
  if (!m_bTestAllowed) GetDlgItem(1013)->EnableWindow(FALSE);
  // For the last radio the fetch button, user and password are turned off; the mount point stays
  // editable under OK's rules.
  if (m_nRadioIndex == kRadioChc)
    for (int id : {1025, 1026, 1027}) GetDlgItem(id)->EnableWindow(FALSE);
  UpdateData(FALSE);
  return TRUE;
}

NtripParameter CDeviceDataLinkNetworkNtripDlg::ReadCaster() {
  UpdateData(TRUE);
  // Starts from the stored record so that fields this page does not show are kept. A port that
  // isn't a number becomes 0.
  NtripParameter caster = m_NtripPar;
  caster.TCPPar.Address = m_strAddress;
  caster.TCPPar.Port = _ttoi(m_strPort);
  caster.AccountPar.User = m_strUser;
  caster.AccountPar.Password = m_strPassword;
  caster.MountPoint = m_strMountPoint;
  return caster;
}

void CDeviceDataLinkNetworkNtripDlg::OnOK() {
  const NtripParameter caster = ReadCaster();
  if (m_nRadioIndex == kRadioChc) {
    // In this mode the mount point must be at most 6 characters and all digits. "12a" spans only 2
    // of its 3 characters and is refused, while an empty mount point passes both checks.
    if (m_strMountPoint.GetLength() > 6) {
      MessageBox(u"接入点长度不能超过6个字符!", u"Warning", MB_OK | MB_ICONWARNING);
      return;
    }
    if (m_strMountPoint.SpanIncluding(u"0123456789").GetLength() != m_strMountPoint.GetLength()) {
      MessageBox(u"接入点需要为全数字.", u"Warning", MB_OK | MB_ICONWARNING);
      return;
    }
  }
  // The histories are saved before the record is replaced; caster already holds the same address
  // and port.
  SaveServer();
  m_NtripPar = caster;
  EndDialog(IDOK);
}

void CDeviceDataLinkNetworkNtripDlg::OnGetMountPoints() {
  // Sends the shown, unsaved settings to ask the receiver for the caster's table, then waits in
  // the watch dialog.
  const NtripParameter caster = ReadCaster();
  CGPSCommand_Norvo* command = NorvoCommand(m_Context);
  if (!command) return;
  command->Cmd_Get_DataLink_Network_Mountpoint(caster);
  m_Context.manage->Cmd_Start(_T("获取接入点"));
  CDeviceDataLinkNetworkNtripMountpointDlg retrieval(m_Context, this);
  // The list is replaced only after the watch dialog returns OK. The first mount point is then
  // chosen, or the text is emptied if none came.
  if (retrieval.DoModal() != IDOK) return;
  m_comboMountPoint.ResetContent();
  for (int i = 0; i < retrieval.m_SourceTable.m_arrStream.GetSize(); ++i)
    m_comboMountPoint.AddString(retrieval.m_SourceTable.m_arrStream[i].Mountpoint);
  if (m_comboMountPoint.GetCount() > 0) {
    m_comboMountPoint.SetCurSel(0);
    m_comboMountPoint.GetLBText(0, m_strMountPoint);
  } else {
    m_strMountPoint.Empty();
  }
  m_comboMountPoint.SetWindowText(m_strMountPoint);
}

// Sends the shown settings to the receiver as an NTRIP link; the stored
// working mode is left as it is.
void CDeviceDataLinkNetworkNtripDlg::OnTest() {
  m_NtripPar = ReadCaster();
  CGPSCommand_Norvo* command = NorvoCommand(m_Context);
  if (!command) return;
  // The receiver's stored network record goes out with mode 3 (radio 1, the caster mode) and the
  // shown caster.
  Config_DataLink_Network network = m_Context.config->GetWorkingMode().DataLink.Network;
  network.ConnectionMode = 3;
  network.Ntrip = m_NtripPar;
  command->Cmd_Set_DataLink_Network(network, TRUE);
  RunCommandSequence(m_Context, _T("设置网络参数"), TRUE, this);
}

/*
 * The CORS page of the receiver's network link adds a mount point and a password to the network
 * server page. On open it shows the stored mount point; in working mode 1 it replaces that with
 * the base identity when one is known. OK copies the caster fields into m_NtripPar and calls
 * SaveServer. The test button sends a copy of the network record carrying this caster to the
 * receiver.
 */
#include "datalink/DeviceDataLinkNetworkCORSDlg.h"

#include "res/NetworkLinkDialogs.h"
#include "satwire/EEPROMControl.h"
#include "satwire/GPSCommand_Norvo.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkNetworkCORSDlg, CDeviceDataLinkNetworkServerDlg)
ON_BN_CLICKED(1013, OnTest)
END_MESSAGE_MAP()

namespace {
// These are the profile keys for the address and port history, with two control ids, handed to the
// base page.
const ServerHistory kHistory{u"NtripIP", u"NtripPort", 1170, 1171};
}

CDeviceDataLinkNetworkCORSDlg::CDeviceDataLinkNetworkCORSDlg(CWnd* parent)
    : CDeviceDataLinkNetworkCORSDlg(FrameReceiverLinkContext(), parent) {}

CDeviceDataLinkNetworkCORSDlg::CDeviceDataLinkNetworkCORSDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDeviceDataLinkNetworkServerDlg(IDD_NETWORK_CORS, kHistory, parent), m_Context(context) {}

void CDeviceDataLinkNetworkCORSDlg::DoDataExchange(CDataExchange* dx) {
  CDeviceDataLinkNetworkServerDlg::DoDataExchange(dx);
  DDX_Control(dx, 1088, m_editMountPoint);
  DDX_Control(dx, 1027, m_editPassword);
  DDX_Text(dx, 1088, m_strMountPoint);
  DDX_Text(dx, 1027, m_strPassword);
}

// A board id starting with "184" or "188" takes the EEPROM machine id. Any other id, including an
// empty one, falls back to the receiver serial.
CString CDeviceDataLinkNetworkCORSDlg::BaseIdentity(const ReceiverLinkContext& context) {
  CEEPROMControl eeprom;
  CString board;
  eeprom.GPSID_Read(board);
  if (board.Left(3) == _T("184") || board.Left(3) == _T("188")) {
    CString machine;
    eeprom.MachineID_Read(machine);
    return machine;
  }
  return ReceiverSerial(context);
}

BOOL CDeviceDataLinkNetworkCORSDlg::OnInitDialog() {
  CDeviceDataLinkNetworkServerDlg::OnInitDialog();
  m_strMountPoint = m_NtripPar.MountPoint;
  if (m_nWorkingMode == 1) {
    // Before the receiver has told its serial number (as after a restart)
    // there is no identity, and the stored mount point is the base's.
    const CString identity = BaseIdentity(m_Context);
    if (!identity.IsEmpty()) m_strMountPoint = identity;
    // In record mode 4 the password box is disabled. Its stored value is still shown and is read
    // back by ReadCaster.
    if (m_nRecordMode == 4) GetDlgItem(1027)->EnableWindow(FALSE);
  }
  m_strPassword = m_NtripPar.AccountPar.Password;
  if (!m_bTestAllowed) GetDlgItem(1013)->ShowWindow(SW_HIDE);
  UpdateData(FALSE);
  return TRUE;
}

// UpdateData(TRUE) also runs the base page's exchange, which fills m_strAddress and m_strPort.
// _ttoi turns non-numeric port text into 0.
void CDeviceDataLinkNetworkCORSDlg::ReadCaster() {
  UpdateData(TRUE);
  m_NtripPar.TCPPar.Address = m_strAddress;
  m_NtripPar.TCPPar.Port = _ttoi(m_strPort);
  m_NtripPar.MountPoint = m_strMountPoint;
  m_NtripPar.AccountPar.Password = m_strPassword;
}

void CDeviceDataLinkNetworkCORSDlg::OnOK() {
  // The shown fields are copied into m_NtripPar before SaveServer runs.
  ReadCaster();
  SaveServer();
  EndDialog(IDOK);
}

// The page's own copy of the network record goes out with the shown caster;
// the progress stays open at the end until the user closes it.
void CDeviceDataLinkNetworkCORSDlg::OnTest() {
  ReadCaster();
  CGPSCommand_Norvo* command = NorvoCommand(m_Context);
  // m_NtripPar has already been updated by ReadCaster even when no command object exists.
  if (!command) return;
  Config_DataLink_Network network = m_Network;
  network.Ntrip = m_NtripPar;
  command->Cmd_Set_DataLink_Network(network, TRUE);
  RunCommandSequence(m_Context, _T("设置网络参数"), FALSE, this);
}

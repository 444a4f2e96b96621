/*
 * Edits the file-service account: OnInitDialog copies the address, port, user and password from
 * the config into the edits. OnOK writes them back into the stored account and closes with IDOK,
 * whether or not a config is present.
 */
#include "datalink/DeviceNetNtripSetDlg.h"

#include "receiver/GPSConfig.h"
#include "res/ShareDialogs.h"
#include "shell/FrameServices.h"

CDeviceNetNtripSetDlg::CDeviceNetNtripSetDlg(CWnd* parent) : CDeviceNetNtripSetDlg(FrameShareContext(), parent) {}

CDeviceNetNtripSetDlg::CDeviceNetNtripSetDlg(const ShareContext& context, CWnd* parent)
    : CDialog(IDD_NETFILE_NTRIPSET, parent), m_Context(context) {
  RegisterShareDialogs();
}

void CDeviceNetNtripSetDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1019, m_editAddress);
  DDX_Control(dx, 1074, m_editPort);
  DDX_Control(dx, 1026, m_editUser);
  DDX_Control(dx, 1027, m_editPassword);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_Text(dx, 1019, m_strAddress);
  DDX_Text(dx, 1074, m_strPort);
  DDX_Text(dx, 1026, m_strUser);
  DDX_Text(dx, 1027, m_strPassword);
}

BOOL CDeviceNetNtripSetDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  if (m_Context.config) {
    const NtripParameter account = m_Context.config->GetNetAppNtrip();
    m_strAddress = account.TCPPar.Address;
    // The port is held as text for the edit, e.g. 2101 becomes "2101".
    m_strPort.Format(_T("%d"), account.TCPPar.Port);
    m_strUser = account.AccountPar.User;
    m_strPassword = account.AccountPar.Password;
  }
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceNetNtripSetDlg::OnOK() {
  UpdateData(TRUE);
  if (m_Context.config) {
    // Starts from the stored account, so fields this dialog does not show keep their values; _ttoi
    // turns non-numeric port text into 0.
    NtripParameter account = m_Context.config->GetNetAppNtrip();
    account.TCPPar.Address = m_strAddress;
    account.TCPPar.Port = _ttoi(m_strPort);
    account.AccountPar.User = m_strUser;
    account.AccountPar.Password = m_strPassword;
    m_Context.config->SetNetAppNtrip(account);
  }
  // IDOK makes the file dialog close its socket so the next request uses the new account.
  EndDialog(IDOK);
}

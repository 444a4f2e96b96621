/*
 * Edits a Network_APN record. The caller fills m_APN and m_bTestAllowed. OnInitDialog guesses the
 * operator from the values, and choosing an operator overwrites name, user and password with that
 * operator's preset. OK copies the fields back into m_APN. The test button also sends the shown
 * values to the receiver and runs the command sequence.
 */
#include "datalink/DeviceDataLinkNetworkAPNDlg.h"

#include "res/NetworkLinkDialogs.h"
#include "satwire/GPSCommand_Norvo.h"
#include "shell/FrameServices.h"

// The array order matches both the combo order and the values GuessOperator returns. The last
// entry empties all three fields.
const CDeviceDataLinkNetworkAPNDlg::Preset CDeviceDataLinkNetworkAPNDlg::kPresets[5] = {
    {u"移动2G/GSM", u"CMNET", u"", u""},
    {u"联通2G/GSM", u"UNINET", u"", u""},
    {u"电信/CDMA", u"", u"CARD", u"CARD"},
    {u"联通3G/WCDMA", u"3GNET", u"", u""},
    {u"其它", u"", u"", u""},
};

BEGIN_MESSAGE_MAP(CDeviceDataLinkNetworkAPNDlg, CDialog)
ON_CBN_SELCHANGE(1166, OnOperatorChanged)
ON_BN_CLICKED(1013, OnTest)
END_MESSAGE_MAP()

CDeviceDataLinkNetworkAPNDlg::CDeviceDataLinkNetworkAPNDlg(CWnd* parent)
    : CDeviceDataLinkNetworkAPNDlg(FrameReceiverLinkContext(), parent) {}

CDeviceDataLinkNetworkAPNDlg::CDeviceDataLinkNetworkAPNDlg(const ReceiverLinkContext& context, CWnd* parent)
    : CDialog(IDD_NETWORK_APN, parent), m_Context(context) {
  RegisterNetworkLinkDialogs();
}

void CDeviceDataLinkNetworkAPNDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1166, m_comboOperator);
  DDX_Control(dx, 1020, m_editName);
  DDX_Control(dx, 1021, m_editUser);
  DDX_Control(dx, 1022, m_editPassword);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
  DDX_CBIndex(dx, 1166, m_nOperator);
  DDX_Text(dx, 1020, m_strName);
  DDX_Text(dx, 1021, m_strUser);
  DDX_Text(dx, 1022, m_strPassword);
}

// The name is checked first, so name "CMNET" with user "CARD" gives 0. User and password only
// matter when the name fits none, e.g. name "", user "CARD", password "CARD" gives 2.
int CDeviceDataLinkNetworkAPNDlg::GuessOperator(const Network_APN& apn) {
  if (apn.Name == _T("CMNET")) return 0;
  if (apn.Name == _T("UNINET")) return 1;
  if (apn.Name == _T("3GNET")) return 3;
  if (apn.User == _T("CARD") && apn.Password == _T("CARD")) return 2;
  return 4;
}

BOOL CDeviceDataLinkNetworkAPNDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_comboOperator.ResetContent();
  for (const Preset& p : kPresets) m_comboOperator.AddString(p.operatorName);
  m_strName = m_APN.Name;
  m_strUser = m_APN.User;
  m_strPassword = m_APN.Password;
  m_nOperator = GuessOperator(m_APN);
  // The test button is hidden unless the caller allowed testing.
  if (!m_bTestAllowed) GetDlgItem(1013)->ShowWindow(SW_HIDE);
  UpdateData(FALSE);
  return TRUE;
}

void CDeviceDataLinkNetworkAPNDlg::OnOperatorChanged() {
  UpdateData(TRUE);
  // With no selection DDX_CBIndex yields -1. The bound check keeps the kPresets index in range.
  if (m_nOperator < 0 || m_nOperator > 4) return;
  m_strName = kPresets[m_nOperator].name;
  m_strUser = kPresets[m_nOperator].user;
  m_strPassword = kPresets[m_nOperator].password;
  UpdateData(FALSE);
}

void CDeviceDataLinkNetworkAPNDlg::OnOK() {
  UpdateData(TRUE);
  m_APN.Name = m_strName;
  m_APN.User = m_strUser;
  m_APN.Password = m_strPassword;
  EndDialog(IDOK);
}

// m_APN keeps the tested values even if the dialog is then cancelled.
void CDeviceDataLinkNetworkAPNDlg::OnTest() {
  UpdateData(TRUE);
  m_APN.Name = m_strName;
  m_APN.User = m_strUser;
  m_APN.Password = m_strPassword;
  CGPSCommand_Norvo* command = NorvoCommand(m_Context);
  // Without a command object nothing is sent, but m_APN is already updated.
  if (!command) return;
  command->Cmd_Set_DataLink_Network_APN(m_APN, TRUE);
  RunCommandSequence(m_Context, _T("设置APN"), FALSE, this);
}

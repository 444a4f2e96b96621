/*
 * Relay page built on the shared server dialog: it supplies its own history sections and one
 * default address and port, carries the group and subgroup in the caster record's mount point and
 * user, and refuses OK while either is blank.
 */
#include "datalink/DeviceDataLinkNetworkZhdDlg.h"

#include "res/NetworkLinkDialogs.h"

namespace {
const ServerHistory kHistory{u"UDPIP", u"UDPPort", 1169, 1170};
}

CDeviceDataLinkNetworkZhdDlg::CDeviceDataLinkNetworkZhdDlg(CWnd* parent)
    : CDeviceDataLinkNetworkServerDlg(IDD_NETWORK_ZHD, kHistory, parent) {}

std::vector<const char16_t*> CDeviceDataLinkNetworkZhdDlg::DefaultAddresses() const { return {kDefaultServer}; }

std::vector<const char16_t*> CDeviceDataLinkNetworkZhdDlg::DefaultPorts() const { return {u"9000"}; }

void CDeviceDataLinkNetworkZhdDlg::DoDataExchange(CDataExchange* dx) {
  CDeviceDataLinkNetworkServerDlg::DoDataExchange(dx);
  DDX_Control(dx, 1163, m_editGroup);
  DDX_Control(dx, 1164, m_editSubgroup);
  DDX_Text(dx, 1163, m_strGroup);
  DDX_Text(dx, 1164, m_strSubgroup);
}

// The group and subgroup are loaded before the base initialisation runs, so they are already set
// when it does.
BOOL CDeviceDataLinkNetworkZhdDlg::OnInitDialog() {
  m_strGroup = m_NtripPar.MountPoint;
  m_strSubgroup = m_NtripPar.AccountPar.User;
  return CDeviceDataLinkNetworkServerDlg::OnInitDialog();
}

void CDeviceDataLinkNetworkZhdDlg::OnOK() {
  UpdateData(TRUE);
  if (m_strGroup.IsEmpty()) {
    MessageBox(u"组号不能为空.");
    return;
  }
  if (m_strSubgroup.IsEmpty()) {
    MessageBox(u"分组号不能为空.");
    return;
  }
  // Saving happens only after both checks pass, so a refused OK leaves the history lists and the
  // record as they were.
  SaveServer();
  m_NtripPar.MountPoint = m_strGroup;
  m_NtripPar.AccountPar.User = m_strSubgroup;
  EndDialog(IDOK);
}

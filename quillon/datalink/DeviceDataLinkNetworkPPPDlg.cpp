/*
 * A server page with only address and port: OK reads the controls, saves both histories and stores
 * the server into m_NtripPar.
 */
#include "datalink/DeviceDataLinkNetworkPPPDlg.h"

#include "res/NetworkLinkDialogs.h"

namespace {
const ServerHistory kHistory{u"NtripIP", u"NtripPort", 1169, 1170};
}

CDeviceDataLinkNetworkPPPDlg::CDeviceDataLinkNetworkPPPDlg(CWnd* parent)
    : CDeviceDataLinkNetworkServerDlg(IDD_NETWORK_PPP, kHistory, parent) {}

void CDeviceDataLinkNetworkPPPDlg::OnOK() {
  UpdateData(TRUE);
  SaveServer();
  EndDialog(IDOK);
}

// The rover's TCP server page of the receiver modem (30267): address and
// port only.
#pragma once

#include "datalink/DeviceDataLinkNetworkServerDlg.h"

class CDeviceDataLinkNetworkPPPDlg : public CDeviceDataLinkNetworkServerDlg {
 public:
  explicit CDeviceDataLinkNetworkPPPDlg(CWnd* parent = nullptr);
  void OnOK() override;
};

// The satellite-system page (30329, "卫星系统"): which systems the receiver
// tracks. Any combination, all off included, is accepted.
#pragma once

#include "platform/ui.h"
#include "satwire/GPSConfig.h"

class CDeviceModeSatelliteSystemDlg : public CDialog {
 public:
  explicit CDeviceModeSatelliteSystemDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // Reads the four check boxes into the record; always TRUE.
  BOOL SaveToConfig();

  Config_SatelliteSystem m_Systems;
};

// The SBAS settings (195, "SBAS设置"): automatic tracking or at most two
// chosen SBAS satellites of a fixed list of ten.
#pragma once

#include "common/IconButton.h"
#include "platform/ui.h"
#include "satwire/GPSConfig.h"

class CDeviceModeOptionSBASDlg : public CDialog {
 public:
  explicit CDeviceModeOptionSBASDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  struct Satellite {
    const char16_t* name;
    const char16_t* type;
    const char16_t* prn;
    const char16_t* location;
  };
  static const Satellite kSatellites[10];

  Config_SBAS m_SBAS;
  int m_nMode = 0;  // 0 automatic tracking, 1 the chosen satellites
  CListCtrl m_list;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

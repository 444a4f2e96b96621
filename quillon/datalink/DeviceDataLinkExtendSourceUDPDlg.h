// The UDP correction source (30287) and its settings (30286). A start always
// reaches the default correction service on port 1234 and logs in to it with
// the default account through the source.
#pragma once

#include "common/ComboBoxInput_Number.h"
#include "common/IconButton.h"
#include "datalink/DeviceDataLinkExtendSourceDlg.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkExtendSourceUDPDlg : public CDeviceDataLinkExtendSourceDlg {
 public:
  explicit CDeviceDataLinkExtendSourceUDPDlg(CWnd* parent = nullptr);
  CDeviceDataLinkExtendSourceUDPDlg(const ExtendSourceContext& context, CWnd* parent);

  void OnStart();
  void OnSetting();
  LRESULT OnSourceEvent(WPARAM wParam, LPARAM lParam);

  Config_UDP m_UDPPar;

 protected:
  void ApplyPart(GPS_Difference_ExtendSource& settings) const override { settings.UDPPar = m_UDPPar; }
  DECLARE_MESSAGE_MAP()
};

class CDeviceDataLinkExtendSourceUDPSettingDlg : public CDialog {
 public:
  explicit CDeviceDataLinkExtendSourceUDPSettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

  static const char16_t* const kPresetAddresses[4];
  static const char16_t* const kPresetPorts[6];

  Config_UDP m_UDPPar;
  CString m_strAddress;
  CString m_strRemotePort;
  CString m_strLocalPort;
  CComboBoxInput_Number m_comboAddress;
  CComboBoxInput_Number m_comboRemotePort;
  CComboBoxInput_Number m_comboLocalPort;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
};

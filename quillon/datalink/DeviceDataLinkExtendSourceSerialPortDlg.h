// The serial correction source (30289) and its settings (30288): a second
// serial device on the controller, by cable port or Bluetooth serial port.
#pragma once

#include "common/IconButton.h"
#include "datalink/DeviceDataLinkExtendSourceDlg.h"
#include "platform/afx.h"
#include "satwire/GPSConfig.h"

class CDeviceDataLinkExtendSourceSerialPortDlg : public CDeviceDataLinkExtendSourceDlg {
 public:
  explicit CDeviceDataLinkExtendSourceSerialPortDlg(CWnd* parent = nullptr);
  CDeviceDataLinkExtendSourceSerialPortDlg(const ExtendSourceContext& context, CWnd* parent);

  void OnStart();
  void OnSetting();
  LRESULT OnSourceEvent(WPARAM wParam, LPARAM lParam);

  Config_Communicate m_CommunicatePar;

 protected:
  void ApplyPart(GPS_Difference_ExtendSource& settings) const override { settings.CommunicatePar = m_CommunicatePar; }
  DECLARE_MESSAGE_MAP()
};

class CDeviceDataLinkExtendSourceSerialPortSettingDlg : public CDialog {
 public:
  explicit CDeviceDataLinkExtendSourceSerialPortSettingDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnSerialPort();
  void OnBluetooth();
  // The two choice captions and their icons (169 chosen, 168 not).
  void ShowChoice();
  static CString SerialCaption(const Config_Communicate& par);
  static CString BluetoothCaption(const Config_Communicate& par);

  static constexpr UINT kChosenIcon = 169;
  static constexpr UINT kOtherIcon = 168;

  Config_Communicate m_CommunicatePar;
  UINT m_nSerialIcon = 0;     // the icons the two choices show
  UINT m_nBluetoothIcon = 0;
  CIconButton m_btnSerial;
  CIconButton m_btnBluetooth;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;

 protected:
  DECLARE_MESSAGE_MAP()
};

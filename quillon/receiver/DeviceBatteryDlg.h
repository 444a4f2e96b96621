// The controller's and the receiver's power, read once when it opens.
#pragma once

#include "common/IconButton.h"
#include "platform/afx.h"
#include "satwire/Device_Info.h"

class CDeviceBatteryDlg : public CDialog {
 public:
  explicit CDeviceBatteryDlg(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  // What the receiver last reported and the configured receiver type; the
  // opener fills them from the frame.
  Device_Info m_DeviceInfo;
  int m_nInstrumentType = 0;

  CIconButton m_btnClose;
  CProgressCtrl m_ctrlHandsetBattery;
  CProgressCtrl m_ctrlReceiverBattery;
  CString m_strReceiverSource;
  CString m_strReceiverLevel;
  CString m_strHandsetLevel;
};

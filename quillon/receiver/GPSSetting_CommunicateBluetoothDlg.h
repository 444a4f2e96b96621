// The Bluetooth page (30239): the paired devices and the serial port each
// is bound to; the chosen row gives the device name and its port.
#pragma once

#include <memory>

#include "common/IconButton.h"
#include "platform/afx.h"
#include "receiver/BluetoothDeviceList.h"

class QObject;

class CGPSSetting_CommunicateBluetoothDlg : public CDialog {
 public:
  explicit CGPSSetting_CommunicateBluetoothDlg(CWnd* parent = nullptr);
  ~CGPSSetting_CommunicateBluetoothDlg() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnConfigureDevices();
  void OnDestroy();
  // A paint passed: re-read the devices and refill the list when they changed.
  void OnPaintPassed();
  void FillList();

  CString m_strName;
  int m_nPort = 0;
  CBluetoothDeviceList m_DeviceList;
  CListCtrl m_list;
  CIconButton m_btnOK;
  CIconButton m_btnCancel;
  // How often the list was refilled since the page opened.
  int m_nFills = 0;

 protected:
  std::unique_ptr<QObject> paintFilter_;
  bool inPaintCheck_ = false;
  DECLARE_MESSAGE_MAP()
};

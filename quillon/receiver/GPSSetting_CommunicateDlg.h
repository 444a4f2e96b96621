// The receiver connection dialog (207): the receiver model, its link (cable
// or Bluetooth; position and differential ports for the other makes), the
// connection itself with the configuration read back, and the port terminal.
#pragma once

#include "common/IconButton.h"
#include "platform/afx.h"
#include "receiver/ReceiverContext.h"
#include "satwire/GPSConfig.h"

class CGPSSetting_CommunicateDlg : public CDialog {
 public:
  explicit CGPSSetting_CommunicateDlg(CWnd* parent = nullptr);
  explicit CGPSSetting_CommunicateDlg(const ReceiverContext& context, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnModelChange();
  void OnCable();
  void OnBluetooth();
  void OnPositionPort();
  void OnDifferentialPort();
  // The serial page on one of the two port settings; TRUE when it ended with OK.
  BOOL EditSerialPort(Config_SerialPort& port);
  void OnConnect();
  void OnPortTest();

  // The receiver type of a position in the model list: 0, 0, 31, 32, 33,
  // then -1.
  static int ReceiverTypeOfModel(int index);
  // The models of "\InstrumentList.xml" in the program folder, or the five
  // built in when it cannot be read.
  static CStringArray LoadModels(const CString& programFolder);
  // Whether a connection of par is the receiver of initial again.
  static bool SameReceiver(const Config_GPSParameter& par, const Config_GPSParameter& initial);

  ReceiverContext m_Context;
  Config_GPSParameter m_GPSParameter;
  Config_GPSParameter m_InitialParameter;
  int m_nInstrumentType = 0;
  int m_nModel = 0;

  CComboBox m_comboModel;
  CIconButton m_btnConnect;
  CIconButton m_btnClose;
  CIconButton m_btnCable;
  CIconButton m_btnBluetooth;
  CIconButton m_btnPosition;
  CIconButton m_btnDifferential;
  CIconButton m_btnTest;

 protected:
  void UpdateLinkButtons();
  void UpdateConnectState();
  // The read-back of the configuration under the progress dialog; the
  // receiver is closed when it does not succeed.
  void ReadConfiguration();
  DECLARE_MESSAGE_MAP()
};

// Reads the connected receiver's configuration under the progress dialog
// titled "读取配置" and closes the receiver unless it ends with IDOK; message
// 2135 is unregistered afterwards in every case. Shared by the dialog and the
// frame's reconnect and project commands.
BOOL ReadReceiverConfiguration(CGPSManage& manage, CWnd* parent);

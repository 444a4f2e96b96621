/*
 * Holds two dialogs. The serial correction source starts on the shared base as source type 3,
 * counts received bytes and reports state changes. Its settings dialog chooses between a cable
 * serial port and a Bluetooth serial port, each edited through the receiver's own port dialogs,
 * and marks the choice with captions and icons. The source dialog passes a copy of
 * Config_Communicate to the settings dialog and sends it to the running source only on OK.
 */
#include "datalink/DeviceDataLinkExtendSourceSerialPortDlg.h"

#include "receiver/GPSSetting_CommunicateBluetoothDlg.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "res/DataLinkDialogs.h"
#include "satwire/GPSExtendSource.h"
#include "shell/FrameMessages.h"
#include "shell/FrameServices.h"

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceSerialPortDlg, CDeviceDataLinkExtendSourceDlg)
ON_BN_CLICKED(1006, OnStart)
ON_BN_CLICKED(1011, OnSetting)
ON_MESSAGE(WM_EXTEND_SOURCE_DATA, OnSourceEvent)
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceSerialPortDlg::CDeviceDataLinkExtendSourceSerialPortDlg(CWnd* parent)
    : CDeviceDataLinkExtendSourceSerialPortDlg(FrameExtendSourceContext(), parent) {}

CDeviceDataLinkExtendSourceSerialPortDlg::CDeviceDataLinkExtendSourceSerialPortDlg(const ExtendSourceContext& context,
                                                                                   CWnd* parent)
    : CDeviceDataLinkExtendSourceDlg(IDD_DATALINK_SERIAL, context, parent) {}

void CDeviceDataLinkExtendSourceSerialPortDlg::OnStart() {
  // Source type 3 selects the serial settings. A null result means there is no source, so nothing
  // is reset or started.
  CGPSExtendSource* source = StartSource(3);
  if (!source) return;
  ResetCounter();
  SetStatus(_T("打开串口..."));
  EnableByState(TRUE);
  SetStatus(source->Start(0) ? _T("打开串口成功!") : _T("打开串口失败!"));
}

LRESULT CDeviceDataLinkExtendSourceSerialPortDlg::OnSourceEvent(WPARAM, LPARAM lParam) {
  CGPSExtendSource* source = CurrentSource(m_Context);
  if (!source) return 0;
  // The port reports (bytes, count); a network-form record carries its own.
  const ExtendSourceEvent* event = ExtendSourceEventFromParam(lParam);
  // Only a record of kind 3 carries a byte count, and other kinds count 0. Without a record,
  // lParam is the count, so 512 adds 512.
  const int length = event ? (event->kind == 3 ? event->length : 0) : static_cast<int>(lParam);
  // While the port is not connected, the event refreshes the status and the enabling instead of
  // counting, and its bytes are not added.
  if (!source->IsConnected()) {
    SetStatus(source->GetState());
    EnableByState(source->IsStart());
    return 0;
  }
  if (length > 0) CountBytes(length);
  return 0;
}

// The choice is edited on a copy and stored into the running source only when the settings dialog
// returns IDOK.
void CDeviceDataLinkExtendSourceSerialPortDlg::OnSetting() {
  CDeviceDataLinkExtendSourceSerialPortSettingDlg dlg(this);
  dlg.m_CommunicatePar = m_CommunicatePar;
  if (dlg.DoModal() != IDOK) return;
  m_CommunicatePar = dlg.m_CommunicatePar;
  UpdateSourcePart();
}

BEGIN_MESSAGE_MAP(CDeviceDataLinkExtendSourceSerialPortSettingDlg, CDialog)
ON_BN_CLICKED(1019, OnSerialPort)
ON_BN_CLICKED(1062, OnBluetooth)
END_MESSAGE_MAP()

CDeviceDataLinkExtendSourceSerialPortSettingDlg::CDeviceDataLinkExtendSourceSerialPortSettingDlg(CWnd* parent)
    : CDialog(IDD_DATALINK_SERIAL_SETTING, parent) {
  RegisterDataLinkDialogs();
}

void CDeviceDataLinkExtendSourceSerialPortSettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1019, m_btnSerial);
  DDX_Control(dx, 1062, m_btnBluetooth);
  DDX_Control(dx, IDOK, m_btnOK);
  DDX_Control(dx, IDCANCEL, m_btnCancel);
}

BOOL CDeviceDataLinkExtendSourceSerialPortSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnOK.SetIcon(211, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnCancel.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  ShowChoice();
  return TRUE;
}

CString CDeviceDataLinkExtendSourceSerialPortSettingDlg::SerialCaption(const Config_Communicate& par) {
  CString text;
  // For example, port 3 at 9600 baud gives "串口(COM3, 9600)".
  text.Format(_T("串口(COM%d, %d)"), par.SerialPort.Port, par.SerialPort.Baud);
  return text;
}

CString CDeviceDataLinkExtendSourceSerialPortSettingDlg::BluetoothCaption(const Config_Communicate& par) {
  // A negative Bluetooth port means no device has been chosen yet.
  if (par.Bluetooth.Port < 0) return _T("蓝牙(未选择)");
  CString text;
  text.Format(_T("蓝牙(%s<COM%d>)"), par.Bluetooth.Address.GetString(), par.Bluetooth.Port);
  return text;
}

void CDeviceDataLinkExtendSourceSerialPortSettingDlg::ShowChoice() {
  // Any Type other than 0 is shown as the Bluetooth choice.
  const BOOL bluetooth = m_CommunicatePar.Type != 0;
  m_btnSerial.SetWindowText(SerialCaption(m_CommunicatePar));
  m_btnBluetooth.SetWindowText(BluetoothCaption(m_CommunicatePar));
  m_nSerialIcon = bluetooth ? kOtherIcon : kChosenIcon;
  m_nBluetoothIcon = bluetooth ? kChosenIcon : kOtherIcon;
  m_btnSerial.SetIcon(m_nSerialIcon, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  m_btnBluetooth.SetIcon(m_nBluetoothIcon, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

void CDeviceDataLinkExtendSourceSerialPortSettingDlg::OnSerialPort() {
  CGPSSetting_CommunicateSerialPortDlg dlg(this);
  dlg.m_nPort = m_CommunicatePar.SerialPort.Port;
  dlg.m_nBaud = m_CommunicatePar.SerialPort.Baud;
  if (dlg.DoModal() != IDOK) return;
  m_CommunicatePar.SerialPort.Port = dlg.m_nPort;
  m_CommunicatePar.SerialPort.Baud = dlg.m_nBaud;
  // Choosing the cable port keeps the Bluetooth fields, so switching back restores them.
  m_CommunicatePar.Type = 0;
  ShowChoice();
}

void CDeviceDataLinkExtendSourceSerialPortSettingDlg::OnBluetooth() {
  CGPSSetting_CommunicateBluetoothDlg dlg(this);
  dlg.m_strName = m_CommunicatePar.Bluetooth.Address;
  dlg.m_nPort = m_CommunicatePar.Bluetooth.Port;
  if (dlg.DoModal() != IDOK) return;
  m_CommunicatePar.Bluetooth.Address = dlg.m_strName;
  m_CommunicatePar.Bluetooth.Port = dlg.m_nPort;
  // Type becomes 1 only after the Bluetooth dialog returns IDOK.
  m_CommunicatePar.Type = 1;
  ShowChoice();
}

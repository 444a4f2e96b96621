/*
 * Edits a copy of the range finder settings in m_LaserRangerPar and drives the device through
 * m_pRanger. OnInitDialog shows the settings, and the cable and Bluetooth pages change the link.
 * OnConnect pushes the settings to the device before opening or closing it, and OnOK pushes them
 * once more. The caller fills m_LaserRangerPar before DoModal and reads it back after IDOK.
 */
#include "record/LaserRangerSettingDlg.h"

#include "receiver/GPSSetting_CommunicateBluetoothDlg.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "record/LaserRanger.h"
#include "record/LaserRangerTestDlg.h"
#include "res/LaserDialogs.h"
#include "shell/FrameServices.h"
#include "shell/MainFrame.h"

namespace {
constexpr int kIconUnchosen = 168;
constexpr int kIconChosen = 169;
constexpr int kIconConnected = 214;
constexpr int kIconDisconnected = 215;
constexpr int kIconClose = 209;
constexpr int kLinkSerial = 0;
constexpr int kLinkBluetooth = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CLaserRangerSettingDlg, CDialog)
ON_BN_CLICKED(1019, OnCable)
ON_BN_CLICKED(1062, OnBluetooth)
ON_BN_CLICKED(1000, OnConnect)
ON_BN_CLICKED(1070, OnPortTest)
END_MESSAGE_MAP()

CLaserRangerSettingDlg::CLaserRangerSettingDlg(CWnd* parent, CLaserRanger* ranger)
    : CDialog(IDD_LASER_RANGER_SETTING, parent),
      m_pRanger(ranger ? ranger : (g_pMainFrame ? &g_pMainFrame->m_LaserRanger : nullptr)) {
  RegisterLaserDialogs();
}

void CLaserRangerSettingDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1008, m_comboType);
  DDX_Control(dx, 1019, m_btnCable);
  DDX_Control(dx, 1062, m_btnBluetooth);
  DDX_Control(dx, 1070, m_btnTest);
  DDX_Control(dx, 1000, m_btnConnect);
  DDX_Control(dx, IDOK, m_btnClose);
  DDX_Check(dx, 1120, m_bUse);
  DDX_CBIndex(dx, 1008, m_nType);
}

BOOL CLaserRangerSettingDlg::OnInitDialog() {
  // Copied before the base OnInitDialog, whose data exchange then shows them in the use box and
  // the type list.
  m_bUse = m_LaserRangerPar.IsUse;
  m_nType = m_LaserRangerPar.InstrumentType;
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(kIconClose, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  UpdateLinkButtons();
  // Sets the controls to match whether the device is already open when the dialog appears.
  UpdateConnectState(_T("断开"));
  return TRUE;
}

void CLaserRangerSettingDlg::ReadControls() {
  // Fills m_bUse and m_nType from the controls; any nonzero box value is stored as 1.
  UpdateData(TRUE);
  m_LaserRangerPar.IsUse = m_bUse ? 1 : 0;
  m_LaserRangerPar.InstrumentType = m_nType;
}

void CLaserRangerSettingDlg::UpdateLinkButtons() {
  const Config_Communicate& c = m_LaserRangerPar.CommunicatePar;
  const int cx = g_ScreenMetrics[5], cy = g_ScreenMetrics[6];
  // Any link type other than Bluetooth shows the cable as the chosen link.
  m_btnCable.SetIcon(c.Type == kLinkBluetooth ? kIconUnchosen : kIconChosen, cx, cy);
  m_btnBluetooth.SetIcon(c.Type == kLinkBluetooth ? kIconChosen : kIconUnchosen, cx, cy);
  CString text;
  text.Format(_T("串口(COM%d, %d)"), c.SerialPort.Port, c.SerialPort.Baud);
  m_btnCable.SetWindowText(text);
  // A negative Bluetooth port means none has been picked yet.
  if (c.Bluetooth.Port < 0)
    text = _T("蓝牙(未选择)");
  else
    text.Format(_T("蓝牙(%s<COM%d>)"), c.Bluetooth.Address, c.Bluetooth.Port);
  m_btnBluetooth.SetWindowText(text);
}

void CLaserRangerSettingDlg::UpdateConnectState(const CString& openText) {
  // Without a device the port counts as closed. While it is open, the type and link cannot change,
  // and only then can the port be tested.
  const BOOL open = m_pRanger && m_pRanger->IsOpen();
  m_comboType.EnableWindow(!open);
  m_btnCable.EnableWindow(!open);
  m_btnBluetooth.EnableWindow(!open);
  m_btnTest.EnableWindow(open);
  m_btnConnect.SetWindowText(open ? openText : CString(_T("连接")));
  m_btnConnect.SetIcon(open ? kIconConnected : kIconDisconnected, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

void CLaserRangerSettingDlg::OnCable() {
  CGPSSetting_CommunicateSerialPortDlg page(this);
  Config_SerialPort& port = m_LaserRangerPar.CommunicatePar.SerialPort;
  page.m_nPort = port.Port;
  page.m_nBaud = port.Baud;
  // On cancel nothing changes. On OK the serial link is chosen, but the device only receives it on
  // connect or OK.
  if (page.DoModal() != IDOK) return;
  port = {page.m_nPort, page.m_nBaud};
  m_LaserRangerPar.CommunicatePar.Type = kLinkSerial;
  UpdateLinkButtons();
}

void CLaserRangerSettingDlg::OnBluetooth() {
  CGPSSetting_CommunicateBluetoothDlg page(this);
  Config_Address& bluetooth = m_LaserRangerPar.CommunicatePar.Bluetooth;
  page.m_strName = bluetooth.Address;
  page.m_nPort = bluetooth.Port;
  if (page.DoModal() != IDOK) return;
  bluetooth = {page.m_strName, page.m_nPort};
  m_LaserRangerPar.CommunicatePar.Type = kLinkBluetooth;
  UpdateLinkButtons();
}

void CLaserRangerSettingDlg::OnConnect() {
  if (!m_pRanger) return;
  ReadControls();
  // The settings go to the device before the open or close, so Open uses the type and link shown
  // in the dialog.
  m_pRanger->SetConfig(m_LaserRangerPar);
  if (m_pRanger->IsOpen()) {
    m_pRanger->Close();
  } else {
    int port = 0, baud = 0;
    m_pRanger->GetLink(port, baud);
    // A port of -1 from GetLink marks unusable link settings; the dialog warns and returns without
    // refreshing the buttons.
    if (port == -1) {
      ::MessageBox(GetSafeHwnd(), _T("通讯参数错误，请检查！"), _T("Warning"), MB_OK | MB_ICONWARNING);
      return;
    }
    // A failure message shows the port and baud that GetLink gave; the buttons are refreshed
    // either way.
    if (!m_pRanger->Open()) {
      CString text;
      text.Format(_T("打开串口（COM%d,%d）失败，请检查！"), port, baud);
      ::MessageBox(GetSafeHwnd(), text, _T("Warning"), MB_OK | MB_ICONWARNING);
    }
  }
  UpdateConnectState(_T("Disconnect"));
}

void CLaserRangerSettingDlg::OnPortTest() {
  // Reads the type list so the test dialog parses with the type shown, even before it is saved.
  UpdateData(TRUE);
  CLaserRangerTestDlg dlg(m_nType, this);
  dlg.DoModal();
}

void CLaserRangerSettingDlg::OnOK() {
  // CDialog::OnOK is not called, since ReadControls already does the data exchange; EndDialog
  // returns IDOK.
  ReadControls();
  if (m_pRanger) m_pRanger->SetConfig(m_LaserRangerPar);
  EndDialog(IDOK);
}

/*
 * Manages the receiver connection: the model, the link settings, connecting and disconnecting, and
 * reading the configuration back. The constructor sets defaults of serial COM5 at 57600 and
 * differential COM3 at 57600. OnInitDialog loads the model names and copies type and model from
 * m_GPSParameter, then snapshots it as m_InitialParameter. The link buttons edit m_GPSParameter
 * through the serial and Bluetooth pages. OnConnect hands m_GPSParameter to the manage object and
 * opens or closes it. UpdateConnectState locks the link editing while the receiver is open.
 */
#include "receiver/GPSSetting_CommunicateDlg.h"

#include "common/ProgressDlg.h"
#include "common/VoicePrompt.h"
#include "platform/Markup.h"
#include "receiver/GPSConfig.h"
#include "receiver/GPSSetting_CommunicateBluetoothDlg.h"
#include "receiver/GPSSetting_CommunicateSerialPortDlg.h"
#include "receiver/GPSTestDlg.h"
#include "receiver/LastGPSConfig.h"
#include "res/ReceiverDialogs.h"
#include "satwire/GPSCommand_Norvo.h"
#include "satwire/GPSManage.h"
#include "shell/FrameServices.h"

namespace {
constexpr int kIconUnchosen = 168;
constexpr int kIconChosen = 169;
constexpr int kIconConnected = 214;
constexpr int kIconDisconnected = 215;
constexpr int kLinkSerial = 0;
constexpr int kLinkBluetooth = 1;
// The scan of receiver type 8 and the Bluetooth link run at this rate.
constexpr int kFastBaud = 115200;
}  // namespace

// When the command object is not a CGPSCommand_Norvo, nothing is read and the result is TRUE.
BOOL ReadReceiverConfiguration(CGPSManage& manage, CWnd* parent) {
  CProgressDlg progress(parent);
  // The dialog has no window yet; it registers itself again when it opens.
  manage.Cmd_SetMessagepar(progress.GetSafeHwnd(), WM_COMMAND_PROGRESS);
  BOOL ok = TRUE;
  if (auto* command = dynamic_cast<CGPSCommand_Norvo*>(manage.GetGPSCommand())) {
    command->Cmd_Read(1);
    manage.Cmd_Start(_T("读取配置"));
    // Only IDOK from the progress dialog counts as a completed read. Cancelling stops the command
    // and closes the receiver.
    if (progress.DoModal() != IDOK) {
      manage.Cmd_Stop();
      manage.Close(0, 0);
      ok = FALSE;
    }
  }
  manage.Cmd_SetMessagepar(nullptr, 0);
  return ok;
}

BEGIN_MESSAGE_MAP(CGPSSetting_CommunicateDlg, CDialog)
ON_CBN_SELCHANGE(1008, OnModelChange)
ON_BN_CLICKED(1019, OnCable)
ON_BN_CLICKED(1062, OnBluetooth)
ON_BN_CLICKED(1013, OnPositionPort)
ON_BN_CLICKED(1014, OnDifferentialPort)
ON_BN_CLICKED(1000, OnConnect)
ON_BN_CLICKED(1070, OnPortTest)
END_MESSAGE_MAP()

CGPSSetting_CommunicateDlg::CGPSSetting_CommunicateDlg(CWnd* parent)
    : CGPSSetting_CommunicateDlg(FrameReceiverContext(), parent) {}

CGPSSetting_CommunicateDlg::CGPSSetting_CommunicateDlg(const ReceiverContext& context, CWnd* parent)
    : CDialog(IDD_GPS_SETTING_COMMUNICATE, parent), m_Context(context) {
  RegisterReceiverDialogs();
  m_GPSParameter.InstrumentType = 0;
  m_GPSParameter.InstrumentSelectType = 0;
  m_GPSParameter.CommunicatePar.Type = kLinkSerial;
  m_GPSParameter.CommunicatePar.SerialPort = {5, 57600};
  m_GPSParameter.CommunicatePar.Bluetooth = {CString(), 0};
  m_GPSParameter.DifferentialSerialPort = {3, 57600};
}

void CGPSSetting_CommunicateDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1008, m_comboModel);
  DDX_Control(dx, 1000, m_btnConnect);
  DDX_Control(dx, IDOK, m_btnClose);
  DDX_Control(dx, 1019, m_btnCable);
  DDX_Control(dx, 1062, m_btnBluetooth);
  DDX_Control(dx, 1013, m_btnPosition);
  DDX_Control(dx, 1014, m_btnDifferential);
  DDX_Control(dx, 1070, m_btnTest);
  DDX_CBIndex(dx, 1008, m_nModel);
}

// Positions 0 and 1 share type 0. A fifth or later XML entry gives -1, which UpdateLinkButtons
// treats as a two-port receiver.
int CGPSSetting_CommunicateDlg::ReceiverTypeOfModel(int index) {
  static const int kTypes[] = {0, 0, 31, 32, 33};
  return index >= 0 && index < 5 ? kTypes[index] : -1;
}

// Any missing step before the Instrument element falls back to the built-in names. A readable file
// with no items gives an empty list. Items without InstrumentName are skipped, which shifts the
// later positions.
CStringArray CGPSSetting_CommunicateDlg::LoadModels(const CString& programFolder) {
  CStringArray models;
  CMarkup xml;
  if (xml.Load(programFolder + _T("\\InstrumentList.xml")) && xml.FindElem(_T("HEAD")) && xml.IntoElem() &&
      xml.FindElem(_T("Instrument")) && xml.IntoElem()) {
    while (xml.FindElem(_T("Instrument_Item"))) {
      xml.IntoElem();
      if (xml.FindElem(_T("InstrumentName"))) models.Add(xml.GetData());
      xml.OutOfElem();
    }
    return models;
  }
  for (const char16_t* name : {u"R4", u"Hemisphere-S321", u"TX414K", u"TX424K", u"NMEA"}) models.Add(name);
  return models;
}

// An initial port of -1 matches any port. Bluetooth compares the port only, while serial also
// needs the same baud: COM5 at 57600 against COM5 at 115200 is a different receiver.
bool CGPSSetting_CommunicateDlg::SameReceiver(const Config_GPSParameter& par, const Config_GPSParameter& initial) {
  if (par.InstrumentType != initial.InstrumentType) return false;
  const Config_Communicate& a = par.CommunicatePar;
  const Config_Communicate& b = initial.CommunicatePar;
  if (a.Type != b.Type) return false;
  if (a.Type == kLinkBluetooth) return a.Bluetooth.Port == b.Bluetooth.Port || b.Bluetooth.Port == -1;
  return (a.SerialPort.Port == b.SerialPort.Port && a.SerialPort.Baud == b.SerialPort.Baud) ||
         b.SerialPort.Port == -1;
}

BOOL CGPSSetting_CommunicateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_CAPTION, 0x00010000);
  m_btnClose.SetIcon(209, g_ScreenMetrics[5], g_ScreenMetrics[6]);
  const CStringArray models = LoadModels(m_Context.programFolder);
  for (int i = 0; i < models.GetSize(); ++i) m_comboModel.AddString(models[i]);
  // The type is taken from the stored parameter, not derived from the model position.
  m_nInstrumentType = m_GPSParameter.InstrumentType;
  m_nModel = m_GPSParameter.InstrumentSelectType;
  UpdateLinkButtons();
  UpdateConnectState();
  // The snapshot is taken after the defaults and the caller's values are in place. OnConnect
  // compares against it.
  m_InitialParameter = m_GPSParameter;
  m_comboModel.SetCurSel(m_nModel);
  return TRUE;
}

void CGPSSetting_CommunicateDlg::UpdateLinkButtons() {
  const Config_Communicate& c = m_GPSParameter.CommunicatePar;
  const int size = g_ScreenMetrics[5], height = g_ScreenMetrics[6];
  m_btnCable.SetIcon(c.Type == kLinkSerial ? kIconChosen : kIconUnchosen, size, height);
  m_btnBluetooth.SetIcon(c.Type == kLinkBluetooth ? kIconChosen : kIconUnchosen, size, height);
  CString text;
  text.Format(_T("串口(COM%d, %d)"), c.SerialPort.Port, c.SerialPort.Baud);
  m_btnCable.SetWindowText(text);
  if (c.Bluetooth.Port < 0)
    text = _T("蓝牙(未选择)");
  else
    text.Format(_T("蓝牙(%s<COM%d>)"), c.Bluetooth.Address, c.Bluetooth.Port);
  m_btnBluetooth.SetWindowText(text);
  text.Format(_T("定位端口(COM%d, %d)"), c.SerialPort.Port, c.SerialPort.Baud);
  m_btnPosition.SetWindowText(text);
  text.Format(_T("差分端口(COM%d, %d)"), m_GPSParameter.DifferentialSerialPort.Port,
              m_GPSParameter.DifferentialSerialPort.Baud);
  m_btnDifferential.SetWindowText(text);
  // Types 0 and 12 show the cable and Bluetooth buttons. Every other type shows the position and
  // differential buttons, and the position button edits the same serial port as the cable.
  const bool ownLinks = m_nInstrumentType == 0 || m_nInstrumentType == 12;
  m_btnCable.ShowWindow(ownLinks ? SW_SHOW : SW_HIDE);
  m_btnBluetooth.ShowWindow(ownLinks ? SW_SHOW : SW_HIDE);
  m_btnPosition.ShowWindow(ownLinks ? SW_HIDE : SW_SHOW);
  m_btnDifferential.ShowWindow(ownLinks ? SW_HIDE : SW_SHOW);
}

void CGPSSetting_CommunicateDlg::UpdateConnectState() {
  const BOOL open = m_Context.manage && m_Context.manage->IsOpen();
  for (CWnd* w : {static_cast<CWnd*>(&m_comboModel), static_cast<CWnd*>(&m_btnCable),
                  static_cast<CWnd*>(&m_btnBluetooth), static_cast<CWnd*>(&m_btnPosition),
                  static_cast<CWnd*>(&m_btnDifferential)})
    w->EnableWindow(!open);
  m_btnTest.EnableWindow(open);
  m_btnConnect.SetWindowText(open ? _T("断开") : _T("连接"));
  m_btnConnect.SetIcon(open ? kIconConnected : kIconDisconnected, g_ScreenMetrics[5], g_ScreenMetrics[6]);
}

void CGPSSetting_CommunicateDlg::OnModelChange() {
  UpdateData(TRUE);
  m_nInstrumentType = ReceiverTypeOfModel(m_nModel);
  Config_Communicate& c = m_GPSParameter.CommunicatePar;
  // Positions 0 and 1 keep the chosen link type but move the serial port to 115200. Positions 2 to
  // 4 force serial at 57600 and reset the differential port. Anything else only forces serial.
  if (m_nModel == 0 || m_nModel == 1) {
    c.SerialPort = {5, kFastBaud};
    m_btnCable.EnableWindow(TRUE);
    m_btnBluetooth.EnableWindow(TRUE);
  } else if (m_nModel >= 2 && m_nModel <= 4) {
    c.Type = kLinkSerial;
    c.SerialPort = {5, 57600};
    m_GPSParameter.DifferentialSerialPort = {3, 57600};
  } else {
    c.Type = kLinkSerial;
  }
  UpdateLinkButtons();
}

// The page opens on the current values. Cancel leaves port untouched.
BOOL CGPSSetting_CommunicateDlg::EditSerialPort(Config_SerialPort& port) {
  CGPSSetting_CommunicateSerialPortDlg page(this);
  page.m_nPort = port.Port;
  page.m_nBaud = port.Baud;
  if (page.DoModal() != IDOK) return FALSE;
  port = {page.m_nPort, page.m_nBaud};
  return TRUE;
}

void CGPSSetting_CommunicateDlg::OnCable() {
  if (!EditSerialPort(m_GPSParameter.CommunicatePar.SerialPort)) return;
  m_GPSParameter.CommunicatePar.Type = kLinkSerial;
  UpdateLinkButtons();
}

void CGPSSetting_CommunicateDlg::OnBluetooth() {
  CGPSSetting_CommunicateBluetoothDlg page(this);
  page.m_strName = m_GPSParameter.CommunicatePar.Bluetooth.Address;
  page.m_nPort = m_GPSParameter.CommunicatePar.Bluetooth.Port;
  if (page.DoModal() != IDOK) return;
  // The device name is stored in the Address field.
  m_GPSParameter.CommunicatePar.Bluetooth = {page.m_strName, page.m_nPort};
  m_GPSParameter.CommunicatePar.Type = kLinkBluetooth;
  UpdateLinkButtons();
}

// The position port of a two-port receiver is its cable link.
void CGPSSetting_CommunicateDlg::OnPositionPort() { OnCable(); }

void CGPSSetting_CommunicateDlg::OnDifferentialPort() {
  if (EditSerialPort(m_GPSParameter.DifferentialSerialPort)) UpdateLinkButtons();
}

void CGPSSetting_CommunicateDlg::OnConnect() {
  UpdateData(TRUE);
  m_GPSParameter.InstrumentType = m_nInstrumentType;
  CGPSManage* manage = m_Context.manage;
  if (!manage) return;
  if (manage->IsOpen()) {
    // While open, the connect button disconnects.
    manage->Close(0, 0);
  } else {
    Config_Communicate& c = m_GPSParameter.CommunicatePar;
    // Type 8 scans COM0 to COM9 at 115200 and keeps the first port that opens. When none opens,
    // COM9 at 115200 is left in place.
    if (m_nInstrumentType == 8) {
      for (int port = 0; port <= 9; ++port) {
        c.SerialPort = {port, kFastBaud};
        manage->SetGPSPar(m_GPSParameter);
        if (manage->Open()) {
          manage->Close(0, 0);
          break;
        }
      }
    }
    const bool bluetooth = c.Type == kLinkBluetooth;
    const int port = bluetooth ? c.Bluetooth.Port : c.SerialPort.Port;
    // The Bluetooth baud is used only in the failure message.
    const int baud = bluetooth ? kFastBaud : c.SerialPort.Baud;
    if (port == -1) {
      ::MessageBox(GetSafeHwnd(), _T("通讯参数错误，请检查！"), _T("Warning"), MB_OK | MB_ICONWARNING);
      return;
    }
    manage->SetGPSPar(m_GPSParameter);
    // The initial parameter is handed to lastConfig before Open. It is stored even when the open
    // then fails.
    if (!SameReceiver(m_GPSParameter, m_InitialParameter) && m_Context.lastConfig)
      m_Context.lastConfig->SetGPSParameter(m_InitialParameter);
    if (!manage->Open()) {
      CString text;
      text.Format(_T("打开串口（COM%d,%d）失败，请检查！"), port, baud);
      ::MessageBox(GetSafeHwnd(), text, _T("Warning"), MB_OK | MB_ICONWARNING);
      return;
    }
    if (m_Context.resetStatusText) m_Context.resetStatusText();
    manage->m_ReplyParser.deviceInfo.rtkStatus = 0;
    // The read's result is ignored. A cancelled read has already closed the receiver, and
    // UpdateConnectState below shows it closed.
    if (manage->GetGPSCommand() && m_nInstrumentType == 0) ReadReceiverConfiguration(*manage, this);
  }
  UpdateConnectState();
  // The voice prompt plays only if the receiver is still open after the read, is type 0, and
  // reports no sensor.
  if (manage->IsOpen() && m_nInstrumentType == 0 && !manage->m_ReplyParser.deviceInfo.sensorPresent &&
      m_Context.config) {
    const Config_WorkingMode mode = m_Context.config->GetWorkingMode();
    CVoicePrompt().SpeakWorkMode(mode.Mode, mode.DataLink.Type, mode.DataLink.UHF.ChannelNumber);
  }
}

void CGPSSetting_CommunicateDlg::OnPortTest() {
  // The terminal shares this dialog's receiver context.
  CGPSTestDlg terminal(m_Context, this);
  terminal.DoModal();
}

// The link edits are already in m_GPSParameter, even after Cancel. OK adds the type and model
// position.
void CGPSSetting_CommunicateDlg::OnOK() {
  UpdateData(TRUE);
  m_GPSParameter.InstrumentType = m_nInstrumentType;
  m_GPSParameter.InstrumentSelectType = m_nModel;
  CDialog::OnOK();
}

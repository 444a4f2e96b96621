/*
 * A correction source on a serial or Bluetooth port. OpenConnect opens the port and sets PortOpen.
 * Received bytes arrive as a pointer and a count and go straight to the decoder. The timer runs
 * the base reconnect logic with no GGA, and PortClosed is the state it returns to.
 */
#include "satwire/GPSExtendSource_SerialPort.h"

CGPSExtendSource_SerialPort::CGPSExtendSource_SerialPort() { m_nState = ExtendSource_PortClosed; }

CGPSExtendSource_SerialPort::~CGPSExtendSource_SerialPort() = default;

int CGPSExtendSource_SerialPort::Start(int defer) {
  m_nStart = 1;
  m_nState = ExtendSource_PortClosed;
  m_nReconnectWait = 0;
  m_nIdle = 0;
  m_nReconnectCount = 0;
  if (!defer) return OpenConnect();
  return 1;
}

void CGPSExtendSource_SerialPort::Stop() {
  m_nStart = 0;
  m_nState = ExtendSource_PortClosed;
  CloseConnect();
}

int CGPSExtendSource_SerialPort::IsConnected() { return m_Port.IsOpen(); }

int CGPSExtendSource_SerialPort::SendString(CString text) { return m_Port.WritePort(text); }

int CGPSExtendSource_SerialPort::SendByte(BYTE* data, int length) {
  return m_Port.WritePort(static_cast<const BYTE*>(data), length);
}

int CGPSExtendSource_SerialPort::OpenConnect() {
  if (m_Port.IsOpen()) m_Port.ClosePort();
  const Config_Communicate& link = m_ExtendSource.CommunicatePar;
  // Any type other than 1 is treated as a cable; Bluetooth uses its own port number at a fixed
  // 57600 baud.
  bool bluetooth = link.Type == 1;
  UINT port = static_cast<UINT>(bluetooth ? link.Bluetooth.Port : link.SerialPort.Port);
  UINT baud = bluetooth ? 57600u : static_cast<UINT>(link.SerialPort.Baud);
  m_Port.SetMessagePar(m_hWnd, m_nMessage);
  if (!m_Port.OpenPort(port, baud, 0, 8, 0)) return 0;
  m_nState = ExtendSource_PortOpen;
  return 1;
}

void CGPSExtendSource_SerialPort::CloseConnect() {
  m_nState = ExtendSource_PortClosed;
  if (m_Port.IsOpen()) m_Port.ClosePort();
}

int CGPSExtendSource_SerialPort::Process_RevData(UINT_PTR wParam, LPARAM lParam) {
  // The port's form: bytes and their count. An event record is not ours.
  if (!wParam || lParam <= 0 || lParam > 0x7fffffff) return 0;
  FeedDecoder(reinterpret_cast<const BYTE*>(wParam), static_cast<int>(lParam));
  return 0;
}

// After each reconnect wait the state is set back to PortClosed; OpenConnect sets PortOpen again
// if it succeeds.
void CGPSExtendSource_SerialPort::Process_OnTimer() { Tick(false, ExtendSource_PortClosed); }
